/*
 * Starts and ends the administration program. Run sets up the desktop front end, the title and the
 * toolkit's translated texts, then reads the first argument. "-clear" clears the database and goes
 * on to the normal start. "-db-backup" ends with the outcome of the backup. "-remove" and "-tools"
 * launch another program and end. Anything else opens the login window over a database that is
 * first ensured. RefusalWithoutScreen is meant to run before the application object exists, so a
 * switch that needs a window can be refused in text alone.
 */
#include "admin/QuorvixEntry.h"

#include "admin/DatabaseFileActions.h"
#include "admin/FormLogin.h"
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/ToolkitTranslation.h"
#include "widgets/DesktopFrontEnd.h"
#include "widgets/platform/ScreenPresence.h"
#include "widgets/process/ProcsShellExecute.h"

#include <QApplication>

namespace {

// The default message loop, used when Run gets no loop. The finished signal is connected only when
// the main window is a dialog.
int ShowAndRun(QWidget& mainWindow) {
    // Closing the login window ends the program, whatever other window is still open.
    if (auto* dialog = qobject_cast<QDialog*>(&mainWindow))
        QObject::connect(dialog, &QDialog::finished, qApp, &QCoreApplication::quit);
    mainWindow.show();
    return QApplication::exec();
}

// Any exception from ensuring the database or building the login window becomes exit code 1. A
// SilentAbort ends with 1 and shows no dialog of its own. The login window lives on this stack
// frame, so the loop must return before it is destroyed.
int NormalStart(const QuorvixEntry::MessageLoop& loop) {
    try {
        DatabaseFileActions::EnsureDatabase();
        TFormLogin login;
        // A loop passed in by the caller takes the place of ShowAndRun and decides the exit code.
        return loop ? loop(login) : ShowAndRun(login);
    } catch (const SilentAbort&) {
        return 1;
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
        return 1;
    }
}

} // namespace

namespace QuorvixEntry {

void PrepareToolkit() {
    // Qt 6 always scales for high-resolution screens; fractional factors are kept as they are.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QString RefusalWithoutScreen(const QStringList& arguments, const QProcessEnvironment& environment) {
    // value(1) gives an empty string when no argument follows the program name, so no switch
    // matches and the text is refused nowhere.
    const QString first = arguments.value(1);
    if (first != QLatin1String("-clear") && first != QLatin1String("-db-backup"))
        return {};
    if (ScreenPresence::Available(arguments, environment))
        return {};
    // For example, "-clear" with no display gives "quorvix -clear: nada foi alterado, …".
    return QStringLiteral("quorvix ") + first +
           QStringLiteral(": nada foi alterado, pois sem tela gráfica não há como pedir a senha "
                          "do administrador.");
}

int Run(const QStringList& arguments, const QString& programFolder, const MessageLoop& loop) {
    DesktopFrontEnd::Install();
    // The configuration file is named after the title: it comes before anything else.
    AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    ToolkitTranslation::Load(programFolder);

    const QString first = arguments.value(1);
    // No return here: the program goes on to NormalStart once Clear comes back.
    if (first == QLatin1String("-clear")) {
        DatabaseFileActions::Clear(programFolder);
    } else if (first == QLatin1String("-db-backup")) {
        // The login window never opens on this path. A true result is exit code 0, and false is 1.
        return DatabaseFileActions::BackupAndReset(programFolder) ? 0 : 1;
    } else if (first == QLatin1String("-remove")) {
        // The other program is launched and this one ends at once with 0. Nothing here waits for
        // the launched program.
        TProcsShellExecute::New()->ExecuteProgram(QStringLiteral("sarvolt.exe"),
                                                  QStringLiteral("-remove"), false);
        return 0;
    } else if (first == QLatin1String("-tools")) {
        TProcsShellExecute::New()->ExecuteProgram(QStringLiteral("trelvane.exe"),
                                                  QStringLiteral("-tools"), false);
        return 0;
    }
    return NormalStart(loop);
}

} // namespace QuorvixEntry
