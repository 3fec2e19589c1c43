#include "QuorvixEntry.h"
#include "config/DataFolder.h"
#include "core/Errors.h"
#include "ui/EventGuard.h"
#include "ui/MessageDialog.h"

int main(int argc, char** argv) {
    QuorvixEntry::PrepareToolkit();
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
