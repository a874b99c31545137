/*
 * Keeps the recent-file list in an INI file that is opened anew for each call, so no list stays in
 * memory between calls. Adding and removing both read the whole list, change it and write it back
 * through the two helpers.
 */
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("Recent File List");

QString EntryKey(int i)
{
    // Keys count from one: index 0 is "File1", index 3 is "File4".
    return QStringLiteral("File%1").arg(i + 1);
}

QString AbsolutePath(const QString& path)
{
    // Works on the text of the path, so a file that no longer exists still gets a usable entry;
    // "/a/../b.txt" becomes "/b.txt".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList Read(QSettings& settings)
{
    QStringList files;
    settings.beginGroup(kGroup);
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString file = settings.value(EntryKey(i)).toString();
        // Of two equal entries the first, more recent one stays.
        if (!file.isEmpty() && !files.contains(file)) files.append(file);
    }
    settings.endGroup();
    return files;
}

void Write(QSettings& settings, const QStringList& files)
{
    settings.beginGroup(kGroup);
    // An empty key removes the whole group; without this a list shrunk from four to three would
    // leave a stale "File4".
    settings.remove(QString());
    for (int i = 0; i < files.size() && i < kRecentFileCount; ++i) settings.setValue(EntryKey(i), files[i]);
    settings.endGroup();
    settings.sync();
}

} // namespace

QString ProfilePath()
{
    return QDir::homePath() + QStringLiteral("/.config/") + QLatin1String(kProfileOrganisation) + QLatin1Char('/') +
           QLatin1String(kProfileApplication) + QStringLiteral(".conf");
}

QStringList RecentFiles()
{
    QSettings settings(ProfilePath(), QSettings::IniFormat);
    return Read(settings);
}

void AddRecentFile(const QString& path)
{
    if (path.isEmpty()) return;
    const QString file = AbsolutePath(path);
    QSettings settings(ProfilePath(), QSettings::IniFormat);
    QStringList files = Read(settings);
    // Removing before prepending is what moves a known file up instead of duplicating it.
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kRecentFileCount) files.removeLast();
    Write(settings, files);
}

void RemoveRecentFile(const QString& path)
{
    if (path.isEmpty()) return;
    QSettings settings(ProfilePath(), QSettings::IniFormat);
    QStringList files = Read(settings);
    const qsizetype before = files.size();
    files.removeAll(path);
    files.removeAll(AbsolutePath(path));
    if (files.size() != before) Write(settings, files);
}
