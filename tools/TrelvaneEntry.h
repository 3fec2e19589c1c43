#pragma once

#include <QString>
#include <functional>

class QWidget;

// The tools program from its start to its end; main() only creates the application object.
// The command line is never read: every start opens the same window.
namespace TrelvaneEntry {

// Runs the message loop over the main window until the program ends; tests put their own.
using MessageLoop = std::function<int(QWidget& mainWindow)>;

// Settings that must be made before the application object exists.
void PrepareToolkit();

// No title is set, so the program goes by its executable's name (its log is "trelvane.log").
// Loads the toolkit's Portuguese texts (from programFolder's "translate" first), then shows the
// start window as the main window. Returns the exit code.
int Run(const QString& programFolder, const MessageLoop& loop = {});

} // namespace TrelvaneEntry
