/*
 * Opens the database settings dialog when the named file is absent from the configuration folder,
 * then returns itself for chaining.
 */
#include "config/FilesCheckConfig.h"

#include "config/FilesDFUtils.h"
#include "ui/FrmsConfigDB.h"

#include <QFile>

std::shared_ptr<IFilesCheckConfig> TFilesCheckConfig::New() {
    return std::make_shared<TFilesCheckConfig>();
}

IFilesCheckConfig& TFilesCheckConfig::CheckConfig(const QString& fileName) {
    if (!QFile::exists(TFilesDFUtils::New()->GetPathConfig() + fileName))
        TFrmsConfigDB::New()->Exibir();
    return *this;
}
