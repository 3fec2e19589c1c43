#include "core/platform/ProcessKiller.h"

#include "core/Errors.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <vector>

#include <windows.h>

#include <tlhelp32.h>

namespace {

// A killed process is given this long to disappear before the caller goes on regardless.
constexpr int kWaitLimitMs = 10000;

// Calls `visit` with the id of every process of this session, other than this one, whose image
// name matches.
template <typename Visit> void ForEachMatching(const QString& pattern, Visit visit) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        throw QuorvixError(QStringLiteral("Não foi possível ler a lista de processos"));
    // Image names are matched as the system's task killer does: without regard to case.
    const QRegularExpression matcher =
        QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    const DWORD self = GetCurrentProcessId();
    DWORD mySession = 0;
    ProcessIdToSessionId(self, &mySession);

    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        DWORD session = 0;
        if (entry.th32ProcessID == self || !ProcessIdToSessionId(entry.th32ProcessID, &session) ||
            session != mySession)
            continue;
        if (matcher.match(QString::fromWCharArray(entry.szExeFile)).hasMatch())
            visit(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
}

} // namespace

namespace ProcessKiller {

int EndProcessesByName(const QString& pattern, bool waitUntilGone) {
    std::vector<HANDLE> ended;
    ForEachMatching(pattern, [&ended](DWORD id) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (!process)
            return;
        if (TerminateProcess(process, 1))
            ended.push_back(process);
        else
            CloseHandle(process);
    });

    const QDeadlineTimer deadline(kWaitLimitMs);
    for (HANDLE process : ended) {
        if (waitUntilGone)
            WaitForSingleObject(process, static_cast<DWORD>(deadline.remainingTime()));
        CloseHandle(process);
    }
    return static_cast<int>(ended.size());
}

int CountProcessesByName(const QString& pattern) {
    int running = 0;
    ForEachMatching(pattern, [&running](DWORD id) {
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
        if (!process)
            return;
        // A terminated process can stay in the list while handles to it are open.
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
            ++running;
        CloseHandle(process);
    });
    return running;
}

} // namespace ProcessKiller
