#include "admin/QuorvixEntry.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/config/DataFolder.h"
#include "widgets/DesktopFrontEnd.h"
#include "widgets/EventGuard.h"

int main(int argc, char** argv) {
    QuorvixEntry::PrepareToolkit();
    DesktopFrontEnd::Install();
    GuardedApplication app(argc, argv);
    QString workingFolder;
    try {
        workingFolder = DataFolder::Enter(QCoreApplication::applicationDirPath());
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
        return 1;
    }
    // The working folder stands in for the program's folder: installed programs are read-only.
    return QuorvixEntry::Run(QCoreApplication::arguments(), workingFolder);
}
