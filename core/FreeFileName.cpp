/*
 * Tries head + tail first, then numbered names from 2 upward, until one is free.
 */
#include "core/FreeFileName.h"

#include <QDir>
#include <QFileInfo>

QString FreeFileName(const QString& folder, const QString& head, const QString& tail) {
    const QDir dir(folder);
    QString path = dir.filePath(head + tail);
    // A dangling symlink counts as taken: exists follows the link and says false, and isSymLink
    // catches it.
    for (int number = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++number)
        path = dir.filePath(head + QLatin1Char('-') + QString::number(number) + tail);
    return path;
}
