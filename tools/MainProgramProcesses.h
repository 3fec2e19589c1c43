#pragma once

#include <QString>

// The main program's running processes on this computer, recognised by their image name.
namespace Trelvane::MainProgramProcesses {

// "quorvix*", or the pattern a test put in its place.
QString Pattern();
// Tests use a pattern that matches only processes they started; an empty one restores the real.
void SetPatternForTests(const QString& pattern);

// Ends every one of them by force through the platform layer; with wait, returns once they are
// gone. A failure is shown by the launcher.
void EndAll(bool wait);

// How many are still running.
int CountRunning();

} // namespace Trelvane::MainProgramProcesses
