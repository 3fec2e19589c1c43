#include "tools/MainProgramProcesses.h"

#include "core/platform/ProcessKiller.h"
#include "widgets/process/ProcsShellExecute.h"

namespace {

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

QString TaskKillParameters() {
    return QStringLiteral("/f /im \"") + Pattern() + QLatin1Char('"');
}

void EndAll(bool wait) {
    TProcsShellExecute::New()->ExecuteProgram(QStringLiteral("taskkill"), TaskKillParameters(),
                                              wait);
}

int CountRunning() {
    return ProcessKiller::CountProcessesByName(Pattern());
}

} // namespace Trelvane::MainProgramProcesses
