/*
 * Installs the message-box backend for message dialogs and makes the missing-settings prompt show
 * the TFrmsConfigDB window through Exibir.
 */
#include "widgets/DesktopFrontEnd.h"

#include "core/MessageDialog.h"
#include "core/config/FilesCheckConfig.h"
#include "widgets/FrmsConfigDB.h"
#include "widgets/MessageBoxBackend.h"

namespace DesktopFrontEnd {

void Install() {
    SetDefaultMessageDialogBackend(std::make_shared<TMessageBoxBackend>());
    TFilesCheckConfig::SetSettingsPrompt([] { TFrmsConfigDB::New()->Exibir(); });
}

} // namespace DesktopFrontEnd
