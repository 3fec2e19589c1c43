#pragma once

#include <QString>
#include <memory>

class IFilesDFUtils {
public:
    virtual ~IFilesDFUtils() = default;
    virtual QString GetExeName() = 0;
    virtual QString GetExeNameConfig() = 0;
    // The working folder's "config" folder, with a closing separator.
    virtual QString GetPathConfig() = 0;
    virtual IFilesDFUtils& EnsureConfigFolder() = 0;
    // Deletes the plain files directly inside the folder; false at the first that resists.
    virtual bool DeleteFiles(const QString& folder) = 0;
};

class TFilesDFUtils final : public IFilesDFUtils {
public:
    static std::shared_ptr<IFilesDFUtils> New();

    QString GetExeName() override;
    QString GetExeNameConfig() override;
    QString GetPathConfig() override;
    IFilesDFUtils& EnsureConfigFolder() override;
    bool DeleteFiles(const QString& folder) override;

    // The running program's configuration file: GetPathConfig() + GetExeNameConfig().
    static QString ConfigFilePath();
};
