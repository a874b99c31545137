#pragma once
// The program's profile under $HOME: the recent-file list of four, most recent first.
#include <QString>
#include <QStringList>

constexpr const char* kProfileOrganisation = "Local AppWizard-Generated Applications";
constexpr const char* kProfileApplication = "KelmText";
constexpr int kRecentFileCount = 4;

// $HOME/.config/<organisation>/<application>.conf
QString ProfilePath();

// The stored paths, most recent first; at most four, no duplicates, no empty entries.
QStringList RecentFiles();
// Puts the absolute form of `path` first; an entry already in the list moves up,
// the oldest falls off a full list. An empty path is ignored.
void AddRecentFile(const QString& path);
// Takes `path` (or its absolute form) out of the list.
void RemoveRecentFile(const QString& path);
