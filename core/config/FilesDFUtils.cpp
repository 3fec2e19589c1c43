/*
 * Names and manages the working folder's "config" folder, where the running program's
 * configuration file lives. Every path follows the process's current folder at the moment of each
 * call, so it changes if the current folder changes.
 */
#include "core/config/FilesDFUtils.h"

#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/OwnerOnlyFiles.h"

#include <QDir>
#include <QFileInfo>

std::shared_ptr<IFilesDFUtils> TFilesDFUtils::New() {
    return std::make_shared<TFilesDFUtils>();
}

QString TFilesDFUtils::GetExeName() {
    return AppInfo::ApplicationName();
}

QString TFilesDFUtils::GetExeNameConfig() {
    return GetExeName() + QStringLiteral(".config");
}

QString TFilesDFUtils::GetPathConfig() {
    return QDir::current().absoluteFilePath(QStringLiteral("config")) + QLatin1Char('/');
}

IFilesDFUtils& TFilesDFUtils::EnsureConfigFolder() {
    // A failure throws, so a caller chaining on the returned reference can rely on the folder
    // existing.
    if (!OwnerOnlyFiles::MakeFolder(GetPathConfig()))
        throw QuorvixError(QStringLiteral("Não foi possivel criar o diretorio"));
    return *this;
}

bool TFilesDFUtils::DeleteFiles(const QString& folder) {
    // Hidden and system files are listed too and removed with the rest; subfolders and their
    // contents are left alone.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!QFile::remove(file.absoluteFilePath()))
            return false;
    }
    return true;
}

QString TFilesDFUtils::ConfigFilePath() {
    TFilesDFUtils paths;
    return paths.GetPathConfig() + paths.GetExeNameConfig();
}
