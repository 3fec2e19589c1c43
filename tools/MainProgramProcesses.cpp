/*
 * Chooses the image-name pattern for the main program's processes: "quorvix*", or whatever a test
 * set. That same pattern drives both ending the processes through the launcher and counting those
 * still running.
 */
#include "tools/MainProgramProcesses.h"

#include "core/platform/ProcessKiller.h"
#include "widgets/process/ProcsShellExecute.h"

namespace {

// A function-local static, created on first use. An empty value means no test override.
QString& TestPattern() {
    static QString pattern;
    return pattern;
}

} // namespace

namespace Trelvane::MainProgramProcesses {

QString Pattern() {
    return TestPattern().isEmpty() ? QStringLiteral("quorvix*") : TestPattern();
}

void SetPatternForTests(const QString& pattern) {
    TestPattern() = pattern;
}

void EndAll(bool wait) {
    TProcsShellExecute::New()->EndProcesses(Pattern(), wait);
}

int CountRunning() {
    return ProcessKiller::CountProcessesByName(Pattern());
}

} // namespace Trelvane::MainProgramProcesses
