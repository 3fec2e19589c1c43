/*
 * Stamps a regular file from stat: device, inode, size, and modification and status-change times
 * to the nanosecond, as the raw bytes of seven numbers. Paths that are not regular files, or that
 * stat cannot read, give an empty stamp.
 */
#include "core/platform/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

namespace FileStamp {

QByteArray Of(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return QByteArray();
    // The change time moves with every write and every replacement, in nanoseconds.
    const long long fields[] = {static_cast<long long>(status.st_dev),
                                static_cast<long long>(status.st_ino),
                                static_cast<long long>(status.st_size),
                                static_cast<long long>(status.st_mtim.tv_sec),
                                static_cast<long long>(status.st_mtim.tv_nsec),
                                static_cast<long long>(status.st_ctim.tv_sec),
                                static_cast<long long>(status.st_ctim.tv_nsec)};
    // The array's memory in the machine's byte order: good for telling stamps apart, not for
    // reading back as numbers.
    return QByteArray(reinterpret_cast<const char*>(fields), sizeof fields);
}

} // namespace FileStamp
