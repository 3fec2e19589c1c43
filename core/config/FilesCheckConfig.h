#pragma once

#include <QString>
#include <functional>
#include <memory>

class IFilesCheckConfig {
public:
    virtual ~IFilesCheckConfig() = default;
    // Asks for the database settings when the working folder's "config" folder holds no file of
    // that name (the desktop's settings dialog cannot be closed before they are saved).
    virtual IFilesCheckConfig& CheckConfig(const QString& fileName) = 0;
};

class TFilesCheckConfig final : public IFilesCheckConfig {
public:
    static std::shared_ptr<IFilesCheckConfig> New();
    // What asks for missing settings; without one, the connection reports the missing file.
    static void SetSettingsPrompt(std::function<void()> prompt);
    IFilesCheckConfig& CheckConfig(const QString& fileName) override;
};
