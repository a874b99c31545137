#pragma once
// The folders the program reads its tables from: the program's own folder, where Device/,
// Protocol/, PreSetDText/ and PreSetReg/ are shipped, and the user's data folder, where every
// table the program writes goes, so that no build or reinstall replaces it.
#include <QStringList>

#include <string>

// The program's folder with a trailing '/'. Set once at start-up; tests may set it.
const std::string& AppDir();
void SetAppDir(const std::string& dir);

// The user's data folder with a trailing '/': $XDG_DATA_HOME/quarn/, or $HOME/.local/share/quarn/
// when XDG_DATA_HOME is unset or not absolute. Tests may set it (an empty text goes back to the
// environment); the setter returns what was set before.
std::string UserDataDir();
std::string SetUserDataDir(const std::string& dir);

// A table by its path below either folder ("Device/XCommunication.add"): the user's when it
// exists, else the shipped one (which need not exist). Every reader of a table opens this.
std::string FindTable(const std::string& relative);
// Where a table is written: below the user's data folder, whose subfolders are made (0700) as
// needed; "" when they cannot be. Nothing is ever written into the program's folder.
std::string TableWritePath(const std::string& relative);
// The file names of `folder` ("Device") in both folders, each name once, sorted as ListFiles sorts.
QStringList ListTables(const QString& folder);
