#include "core/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OwnerOnlyFiles {

bool Restrict(const QString& file) {
    return QFile::setPermissions(file, kFile);
}

bool MakeMissingFolders(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    for (QString current = path; !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    // Made with the mode at once: QDir::mkpath would make each one as the umask says.
    for (const QString& each : missing) {
        if (!QDir().mkdir(each, kFolder) && !QFileInfo(each).isDir())
            return false;
    }
    return QFileInfo(path).isDir();
}

bool MakeFolder(const QString& folder) {
    if (!MakeMissingFolders(folder))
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

bool Prepare(const QString& file, QString* error) {
    if (!QFileInfo::exists(file))
        return CreateEmpty(file, error);
    if (!Restrict(file)) {
        *error = QStringLiteral("não foi possível restringir o acesso ao arquivo");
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

bool Replace(const QString& file, const QByteArray& bytes, QString* error) {
    SaveFile save(file);
    if (!save.Open(error))
        return false;
    if (save.Device()->write(bytes) != bytes.size()) {
        *error = save.Device()->errorString();
        return false;
    }
    return save.Commit(error);
}

SaveFile::SaveFile(const QString& file) : path_(file), file_(file) {}

SaveFile::~SaveFile() {
    if (committed_)
        return;
    file_.cancelWriting();
    if (placeholder_)
        QFile::remove(path_);
}

bool SaveFile::Open(QString* error) {
    // QSaveFile writes aside in a file with the mode of the one it replaces, or the umask's when
    // there is none: an owner-only file in place first makes both owner-only from the start.
    if (QFileInfo::exists(path_)) {
        Restrict(path_); // another user's file: the narrowing below still holds for ours
    } else {
        if (!CreateEmpty(path_, error))
            return false;
        placeholder_ = true;
    }
    if (!file_.open(QIODevice::WriteOnly) || !file_.setPermissions(kFile)) {
        *error = file_.errorString();
        return false;
    }
    return true;
}

bool SaveFile::Commit(QString* error) {
    if (!file_.commit()) {
        *error = file_.errorString();
        return false;
    }
    committed_ = true;
    return true;
}

} // namespace OwnerOnlyFiles
