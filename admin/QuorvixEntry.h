#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The main program from its start to its end; main() only creates the application object.
namespace QuorvixEntry {

// Runs the message loop over the main window until the program ends; tests put their own.
using MessageLoop = std::function<int(QWidget& mainWindow)>;

// Settings that must be made before the application object exists.
void PrepareToolkit();

// "-clear" and "-db-backup" ask for the administrator in a window: where no screen can show it,
// the one line (for the standard error) that refuses them; empty otherwise. Read before the
// application object exists, which could not start without a display server.
QString RefusalWithoutScreen(const QStringList& arguments, const QProcessEnvironment& environment);

// Title "Tolvek", the toolkit's Portuguese texts (from programFolder's "translate" first), the
// first argument's switch ("-clear", "-db-backup", "-remove", "-tools"; any other text is none),
// then the normal start: the database ensured from its template and the login window as the
// main window. "-clear" goes on to the normal start whatever its outcome; "-db-backup" ends with
// 1 when it was refused or failed. The working folder holds the database; programFolder holds
// "backup" and "translate". Returns the exit code.
int Run(const QStringList& arguments, const QString& programFolder, const MessageLoop& loop = {});

} // namespace QuorvixEntry
