/*
 * Runs the tools program. It installs the desktop front end and loads the toolkit's translations,
 * then creates the start window on the stack. It passes that window either to a test's loop or to
 * the real event loop. An exception escaping the window becomes exit code 1, with a message shown
 * unless it is a SilentAbort.
 */
#include "tools/TrelvaneEntry.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/ToolkitTranslation.h"
#include "tools/FormInicial.h"
#include "widgets/DesktopFrontEnd.h"

#include <QApplication>

namespace {

int ShowAndRun(QWidget& mainWindow) {
    // Only a QDialog gets this connection: its finished signal quits the event loop, so closing
    // the start window ends exec.
    if (auto* dialog = qobject_cast<QDialog*>(&mainWindow))
        QObject::connect(dialog, &QDialog::finished, qApp, &QCoreApplication::quit);
    mainWindow.show();
    return QApplication::exec();
}

} // namespace

namespace TrelvaneEntry {

void PrepareToolkit() {
    // Qt 6 always scales for high-resolution screens; fractional factors are kept as they are.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

int Run(const QString& programFolder, const MessageLoop& loop) {
    DesktopFrontEnd::Install();
    ToolkitTranslation::Load(programFolder);
    try {
        Trelvane::TFormInicial window;
        // The window is local, so it is destroyed once the loop returns and before Run does.
        return loop ? loop(window) : ShowAndRun(window);
    } catch (const SilentAbort&) {
        return 1;
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
        return 1;
    }
}

} // namespace TrelvaneEntry
