#include "core/platform/ProcessKiller.h"

#include "core/Errors.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A killed process is given this long to disappear before the caller goes on regardless.
constexpr int kWaitLimitMs = 10000;

struct EndedProcess {
    pid_t pid;
    QByteArray startTime;
};

QByteArray ProcPath(pid_t pid, const char* entry) {
    return QByteArrayLiteral("/proc/") + QByteArray::number(pid) + '/' + entry;
}

// "state" and "starttime" of /proc/PID/stat; the name in parentheses may hold anything.
bool ReadStat(pid_t pid, char* state, QByteArray* startTime) {
    QFile file(QString::fromLatin1(ProcPath(pid, "stat")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Fields after the name start with the third, the state; the start time is the 22nd.
    if (fields.size() < 20 || fields.first().isEmpty())
        return false;
    *state = fields.first().at(0);
    *startTime = fields.at(19);
    return true;
}

QString ExecutableName(pid_t pid) {
    char target[4096];
    const ssize_t length = ::readlink(ProcPath(pid, "exe").constData(), target, sizeof target - 1);
    if (length > 0) {
        QString path = QFile::decodeName(QByteArray(target, static_cast<int>(length)));
        const QLatin1String replaced(" (deleted)");
        if (path.endsWith(replaced))
            path.chop(replaced.size());
        return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    QFile comm(QString::fromLatin1(ProcPath(pid, "comm")));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

bool OwnedByMe(pid_t pid) {
    struct stat info {};
    return ::stat(ProcPath(pid, "").constData(), &info) == 0 && info.st_uid == ::geteuid();
}

// Gone means no process with that start time, or only its zombie, which holds no file any more.
bool IsGone(const EndedProcess& process) {
    char state = 0;
    QByteArray startTime;
    if (!ReadStat(process.pid, &state, &startTime))
        return true;
    return startTime != process.startTime || state == 'Z' || state == 'X';
}

void WaitUntilGone(QList<EndedProcess> processes) {
    const QDeadlineTimer deadline(kWaitLimitMs);
    while (!processes.isEmpty() && !deadline.hasExpired()) {
        processes.removeIf(IsGone);
        if (!processes.isEmpty())
            QThread::msleep(5);
    }
}

// The user's running processes, other than this one, whose executable name matches.
QList<EndedProcess> MatchingProcesses(const QString& pattern) {
    const QDir proc(QStringLiteral("/proc"));
    if (!QFile::exists(QStringLiteral("/proc/self/stat")))
        throw QuorvixError(QStringLiteral("Não foi possível ler a lista de processos"));
    const QRegularExpression matcher = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
    const pid_t self = ::getpid();

    QList<EndedProcess> found;
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&numeric));
        if (!numeric || pid <= 0 || pid == self || !OwnedByMe(pid))
            continue;
        if (!matcher.match(ExecutableName(pid)).hasMatch())
            continue;
        EndedProcess process{pid, {}};
        char state = 0;
        if (!ReadStat(pid, &state, &process.startTime) || state == 'Z' || state == 'X')
            continue; // ended on its own meanwhile
        found << process;
    }
    return found;
}

} // namespace

namespace ProcessKiller {

int EndProcessesByName(const QString& pattern, bool waitUntilGone) {
    QList<EndedProcess> ended;
    for (const EndedProcess& process : MatchingProcesses(pattern)) {
        if (::kill(process.pid, SIGKILL) == 0)
            ended << process;
    }
    if (waitUntilGone)
        WaitUntilGone(ended);
    return static_cast<int>(ended.size());
}

int CountProcessesByName(const QString& pattern) {
    return static_cast<int>(MatchingProcesses(pattern).size());
}

} // namespace ProcessKiller
