/*
 * Starts the admin program. The argv entries, read in the local 8-bit encoding, go to
 * RefusalWithoutScreen, and any message it returns is printed with exit code 2 before an
 * application object exists. Otherwise the application is built and the data folder entered, where
 * an error shows a dialog and exits with 1. Run then takes over.
 */
#include "admin/QuorvixEntry.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/config/DataFolder.h"
#include "widgets/DesktopFrontEnd.h"
#include "widgets/EventGuard.h"

#include <cstdio>

int main(int argc, char** argv) {
    QuorvixEntry::PrepareToolkit();
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    const QString refusal =
        QuorvixEntry::RefusalWithoutScreen(arguments, QProcessEnvironment::systemEnvironment());
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", refusal.toLocal8Bit().constData());
        return 2;
    }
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
