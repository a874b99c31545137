/*
 * Lists one folder without descending into it, filtering by suffix and by where links lead, then
 * sorts the names so the order does not depend on the file system.
 */
#include "platform/FileList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QStringList ListFiles(const QString& folder, const QString& suffix, Qt::CaseSensitivity suffixCase)
{
    QStringList names;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return names;
    // Resolved once, because link targets below are resolved too and the two are compared as text.
    const QString root = dir.canonicalPath();
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.isEmpty() || name.contains(QLatin1Char('/'))) continue;
        if (!suffix.isEmpty() && !name.endsWith(suffix, suffixCase)) continue;
        if (entry.isSymLink()) {
            const QFileInfo target(entry.canonicalFilePath());
            if (target.filePath().isEmpty() || target.absolutePath() != root) continue;
        }
        names.append(name);
    }
    // Names that differ only in case, such as "A.txt" and "a.txt", fall back to an exact
    // comparison, which fixes their order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
