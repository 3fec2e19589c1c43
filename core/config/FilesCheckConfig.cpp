#include "core/config/FilesCheckConfig.h"

#include <QFile>

namespace {

std::function<void()>& SettingsPrompt() {
    static std::function<void()> prompt;
    return prompt;
}

} // namespace

void TFilesCheckConfig::SetSettingsPrompt(std::function<void()> prompt) {
    SettingsPrompt() = std::move(prompt);
}

std::shared_ptr<IFilesCheckConfig> TFilesCheckConfig::New() {
    return std::make_shared<TFilesCheckConfig>();
}

IFilesCheckConfig& TFilesCheckConfig::CheckConfig(const QString& fileName) {
    // Relative to the working folder, as the settings folder is: asked before every window
    // statement, it needs no absolute path.
    if (!QFile::exists(QStringLiteral("config/") + fileName) && SettingsPrompt())
        SettingsPrompt()();
    return *this;
}
