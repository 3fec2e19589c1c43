/*
 * Names the file at a path as "device:inode" from stat, or empty when stat fails.
 */
#include "core/platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace FileIdentity {

QString Of(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    return QString::number(static_cast<qulonglong>(info.st_dev)) + QLatin1Char(':') +
           QString::number(static_cast<qulonglong>(info.st_ino));
}

} // namespace FileIdentity
