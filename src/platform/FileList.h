#pragma once
// Listing the files of one folder, as the device and protocol folders are read.
#include <QString>
#include <QStringList>

// Names (not paths) of the files directly in `folder` whose name ends in `suffix`
// (every file when `suffix` is empty). Folders are left out, and so are links that lead
// out of `folder`. Sorted case-insensitively, as the folders were listed where the
// files come from. An absent or unreadable folder gives an empty list.
QStringList ListFiles(const QString& folder, const QString& suffix = QString(),
                      Qt::CaseSensitivity suffixCase = Qt::CaseSensitive);
