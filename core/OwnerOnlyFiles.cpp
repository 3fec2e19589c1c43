#include "core/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>

namespace OwnerOnlyFiles {

bool Restrict(const QString& file) {
    return QFile::setPermissions(file, kFile);
}

bool MakeFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, kFolder);
    return true;
}

bool CreateEmpty(const QString& destination, QString* error) {
    QFile file(destination);
    // Created with these permissions: the file is never readable by others, not even for a moment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile)) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool Copy(const QString& source, const QString& destination, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile)) {
        *error = out.errorString();
        return false;
    }
    QByteArray chunk;
    bool ok = true;
    while (ok && !(chunk = in.read(1 << 20)).isEmpty())
        ok = out.write(chunk) == chunk.size();
    ok = ok && in.error() == QFileDevice::NoError && out.flush();
    if (!ok) {
        *error = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
        out.remove();
        return false;
    }
    out.close();
    return true;
}

} // namespace OwnerOnlyFiles
