// The start of the main program up to its login window on screen, and its floor: a bare Qt
// window in a program of its own kind. Each run is one whole process that ends as soon as its
// window has been painted, so a tool that times whole commands compares the two, for example
// in the installation folder (with its config/Tolvek.config):
//
//     /usr/bin/time -f %e quorvix_bench_startup            the login window
//     /usr/bin/time -f %e quorvix_bench_startup bare       a bare window
#include "admin/QuorvixEntry.h"
#include "tests/support/TempInstallation.h"
#include "widgets/EventGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

namespace {

// Until the window has been shown and painted once.
int ShowOnce(QWidget& window) {
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    return window.isVisible() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "bare") {
        QApplication app(argc, argv);
        QWidget window;
        window.resize(640, 480);
        return ShowOnce(window);
    }
    QuorvixEntry::PrepareToolkit();
    GuardedApplication app(argc, argv);
    // The translation comes from the build's installation folder, as the program's own does.
    return QuorvixEntry::Run({QCoreApplication::applicationFilePath()}, TempInstallation::AppDir(),
                             ShowOnce);
}
