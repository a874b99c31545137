#pragma once
// The editor's entry in the desktop's menus and in "Open with" for its projects: a desktop
// entry under the user's data folder, its icon beside it in the user's icons, and a type for
// "*.kdf" projects. No type is made the default for any program.
#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr const char* kProjectMimeType = "application/x-quarn-document";

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
QString XdgDataHome();

// Where each file goes under `dataHome`.
QString DesktopEntryPath(const QString& dataHome);
QString IconPath(const QString& dataHome);
QString MimePackagePath(const QString& dataHome);

// The entry's text for `executable`, with the icon at `iconPath`; empty when the executable's
// path cannot be written in an Exec line (not absolute, a control character, "%" with "=").
QByteArray DesktopEntryText(const QString& executable, const QString& iconPath);
QByteArray MimePackageText();
// Resource 128 as a PNG file.
QByteArray IconFileBytes();

// Writes each of the three files that is missing or differs (the entry for `executable`),
// refreshes the desktop's type and application caches, and returns the paths written; `ok`
// false when one could not be written. When `executable` names no program file or no entry can
// start it, nothing is written.
QStringList RegisterShellFileTypes(const QString& dataHome, const QString& executable, bool* ok = nullptr);
