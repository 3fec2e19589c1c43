// A booth as a process of its own on a real display, with the toolkit's screen reader bridge
// on, for the bridge test. Prints "BUS <name>" (its name on the accessibility bus) once the
// bridge is up and, with "protegido", guarded; then runs until ended.
//   quorvix_booth_a11y_driver protegido|sem-protecao   (working folder: the installation)
#include "election/FormTolvek.h"
#include "tests/support/DialogRecorder.h"
#include "widgets/EventGuard.h"
#include "widgets/platform/AccessibilityBridgeGuard.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QTextStream>
#include <QThread>
#include <memory>

int main(int argc, char** argv) {
    const bool guarded = argc > 1 && QByteArray(argv[1]) == "protegido";
    // The program's own application guards the bridge; a plain one shows what it guards against.
    std::unique_ptr<QApplication> app = guarded ? std::make_unique<GuardedApplication>(argc, argv)
                                                : std::make_unique<QApplication>(argc, argv);
    DialogRecorder dialogs;
    TFormTolvek booth;
    booth.show();
    QTextStream out(stdout);
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QDBusConnection bridge(QStringLiteral("a11y"));
        const bool up = bridge.isConnected() &&
                        bridge.objectRegisteredAt(QStringLiteral("/org/a11y/atspi/accessible"));
        if (up && (!guarded || AccessibilityBridgeGuard::IsGuarding())) {
            out << "BUS " << bridge.baseService() << Qt::endl;
            return app->exec();
        }
        QThread::msleep(20);
    }
    out << "SEM PONTE" << Qt::endl;
    return 2;
}
