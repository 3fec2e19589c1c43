/*
 * Prepares the toolkit and creates the guarded application, then enters the data folder found from
 * the executable's folder. That data folder is handed to TrelvaneEntry::Run. If the folder cannot
 * be entered, the error is shown and the program exits with 1.
 */
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/config/DataFolder.h"
#include "tools/TrelvaneEntry.h"
#include "widgets/DesktopFrontEnd.h"
#include "widgets/EventGuard.h"

int main(int argc, char** argv) {
    // The scale-rounding policy must be set before the application object is created, so this call
    // comes first.
    TrelvaneEntry::PrepareToolkit();
    DesktopFrontEnd::Install();
    GuardedApplication app(argc, argv);
    QString workingFolder;
    try {
        workingFolder = DataFolder::Enter(QCoreApplication::applicationDirPath());
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
        return 1;
    }
    return TrelvaneEntry::Run(workingFolder);
}
