#pragma once

#include <QString>
#include <memory>

class IFilesCheckConfig {
public:
    virtual ~IFilesCheckConfig() = default;
    // Shows the database settings dialog modally when the working folder's "config" folder
    // holds no file of that name; it cannot be closed before its settings are saved.
    virtual IFilesCheckConfig& CheckConfig(const QString& fileName) = 0;
};

class TFilesCheckConfig final : public IFilesCheckConfig {
public:
    static std::shared_ptr<IFilesCheckConfig> New();
    IFilesCheckConfig& CheckConfig(const QString& fileName) override;
};
