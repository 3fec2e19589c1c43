#include "core/config/FilesCheckConfig.h"

#include "core/config/FilesDFUtils.h"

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
    if (!QFile::exists(TFilesDFUtils::New()->GetPathConfig() + fileName) && SettingsPrompt())
        SettingsPrompt()();
    return *this;
}
