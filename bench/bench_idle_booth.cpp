// A booth waiting with nobody released, as it does most of the day, at its real cadence (a poll
// every 3 s, its sign of life from its own thread): for 1k, 10k and 100k voters, the CPU it takes
// per minute, and the statements and flushes to disk (fsync, fdatasync) it causes per minute, on
// SQLite and, with the test server's variables set, on MariaDB (statements and flushes counted by
// the server; its CPU too when the server's pid file can be read). Then the cost of one vote on
// SQLite, 10k voters, while 10 waiting booths poll the same file, against the same vote with none.
// The figures of a window are scaled to one minute.
//
//     quorvix_bench_idle_booth [seconds per case=30] [votes=100] [folder=current folder]
#include "core/Clock.h"
#include "core/db/DbConnections.h"
#include "core/db/Query.h"
#include "data/ModelVotacao.h"
#include "rules/BoothHeartbeat.h"
#include "rules/BoothRegistry.h"
#include "rules/VoteRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <numeric>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<qint64> flushes{0};
std::atomic<qint64> sqliteStatements{0};

constexpr int PollMs = 3000;
constexpr int VoteVoters = 10000;
constexpr int IdleBooths = 10;

} // namespace

// Every flush of this process passes here (SQLite calls them through the C library), counted,
// then handed to the C library's own.
extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++flushes;
    return real(fd);
}
extern "C" int fdatasync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    ++flushes;
    return real(fd);
}

namespace {

int CountStatement(unsigned, void*, void*, void*) {
    ++sqliteStatements;
    return 0;
}

// Every SQLite connection opened from now on counts the statements it starts.
int TraceConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountStatement, nullptr);
    return SQLITE_OK;
}

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void Fill(TestDatabase& db, int voters) {
    db.Begin();
    ElectionSeed::AddRunningElection(db);
    ElectionSeed::AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
    QStringList rows;
    for (int voter = 1; voter <= voters; ++voter) {
        // Half have voted; nobody is released.
        rows << QStringLiteral("('1A', 'ELEITOR %1', '%2', '0', '%3')")
                    .arg(voter)
                    .arg(100000 + voter)
                    .arg(voter % 2 ? QStringLiteral("SIM") : QStringLiteral("NAO"));
        if (rows.size() == 1000 || voter == voters) {
            db.Exec(
                QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values ") +
                rows.join(QStringLiteral(", ")));
            rows.clear();
        }
    }
    db.Commit();
}

// The server's own counters (MariaDB): statements, flushes, and its CPU when its pid is known.
struct ServerCounters {
    qint64 questions = 0;
    qint64 flushes = 0;
    double cpuMs = -1;
};

ServerCounters ReadServer() {
    ServerCounters counters;
    const DataSet status =
        TQuery::New()
            ->SQL(QStringLiteral("show global status where Variable_name in ('Questions', "
                                 "'Innodb_data_fsyncs')"))
            .Open()
            .DataSet();
    for (int row = 0; row < status.RecordCount(); ++row) {
        const QString name = status.Value(row, QStringLiteral("Variable_name")).toString();
        const qint64 value = status.Value(row, QStringLiteral("Value")).toLongLong();
        (name == QStringLiteral("Questions") ? counters.questions : counters.flushes) = value;
    }
    QFile pidFile(TQuery::New()
                      ->SQL(QStringLiteral("select @@pid_file as F"))
                      .Open()
                      .DataSet()
                      .FieldByName(QStringLiteral("F")));
    if (pidFile.open(QIODevice::ReadOnly)) {
        QFile stat(
            QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pidFile.readAll()).trimmed()));
        if (stat.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromLatin1(stat.readAll());
            const QStringList fields =
                text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
            // utime and stime, the 14th and 15th fields, in clock ticks.
            if (fields.size() > 13)
                counters.cpuMs = (fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 /
                                 sysconf(_SC_CLK_TCK);
        }
    }
    return counters;
}

int IdleBooth(DbEngine engine, const QString& folder, int voters, int seconds) {
    TempInstallation install(folder);
    TestDatabase db(install, engine);
    if (!db.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.Problem()));
        return 1;
    }
    Fill(db, voters);
    const bool sqlite = engine == DbEngine::SQLite;
    int polls = 0;
    double cpu = 0;
    qint64 statements = 0;
    qint64 synced = 0;
    double serverCpu = -1;
    {
        TBoothRegistry booth;
        booth.Register();
        booth.Poll();
        // The sign's thread opens its connection at its first beat: not part of a minute.
        QThread::msleep(TBoothHeartbeat::IntervalMs + 500);
        const ServerCounters serverBefore = sqlite ? ServerCounters() : ReadServer();
        const qint64 statementsBefore = sqliteStatements;
        const qint64 flushesBefore = flushes;
        const double cpuBefore = CpuMs();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000LL) {
            if (booth.Poll() != 0)
                qFatal("a voter was found");
            ++polls;
            QThread::msleep(PollMs);
        }
        cpu = CpuMs() - cpuBefore;
        if (sqlite) {
            statements = sqliteStatements - statementsBefore;
            synced = flushes - flushesBefore;
        } else {
            const ServerCounters serverAfter = ReadServer();
            // Of the two reads of the counters, two statements fall between the snapshots.
            statements = serverAfter.questions - serverBefore.questions - 2;
            synced = serverAfter.flushes - serverBefore.flushes;
            if (serverBefore.cpuMs >= 0 && serverAfter.cpuMs >= 0)
                serverCpu = serverAfter.cpuMs - serverBefore.cpuMs;
        }
        booth.Unregister();
    }
    DbConnections::ReleaseThisThread();
    const double perMinute = 60.0 / seconds;
    std::printf("%-8s %7d voters: CPU %7.1f ms/min", sqlite ? "sqlite" : "mariadb", voters,
                cpu * perMinute);
    if (serverCpu >= 0)
        std::printf(" (server %7.1f ms/min)", serverCpu * perMinute);
    std::printf("   statements %5.1f/min   fsyncs %5.1f/min   (%d polls in %d s)\n",
                statements * perMinute, synced * perMinute, polls, seconds);
    std::fflush(stdout);
    return 0;
}

// A booth on a thread of its own, polling at its cadence until told to stop.
class BoothThread final : public QThread {
public:
    explicit BoothThread(int delayMs) : delayMs_(delayMs) {}
    void Stop() {
        QMutexLocker lock(&mutex_);
        stopping_ = true;
        wake_.wakeAll();
    }

protected:
    void run() override {
        DbConnections::ThreadScope connections;
        TBoothRegistry booth;
        QMutexLocker lock(&mutex_);
        // Spread over the cadence, as booths started one after another are.
        wake_.wait(&mutex_, delayMs_);
        while (!stopping_) {
            lock.unlock();
            try {
                booth.Poll();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "booth: %s\n", error.what());
            }
            lock.relock();
            wake_.wait(&mutex_, PollMs);
        }
        lock.unlock();
        booth.Unregister();
    }

private:
    const int delayMs_;
    QMutex mutex_;
    QWaitCondition wake_;
    bool stopping_ = false;
};

struct Figures {
    double median = 0;
    double mean = 0;
    double p90 = 0;
};

Figures Of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    Figures figures;
    figures.median = values[values.size() / 2];
    figures.mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    figures.p90 = values[values.size() * 9 / 10];
    return figures;
}

int VoteAmongBooths(const QString& folder, int votes) {
    TempInstallation install(folder);
    TestDatabase db(install, DbEngine::SQLite);
    if (!db.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.Problem()));
        return 1;
    }
    Fill(db, VoteVoters);
    // Voters who have not voted: the even IDs.
    int next = 2;
    auto vote = std::make_shared<TModelVotacao>();
    const auto oneVote = [&] {
        const int voter = next;
        next += 2;
        // Released just before: the release is the release station's work, not the vote's.
        db.Exec(QStringLiteral("update eleitores set VOTOU = 'LIBERADO' where ID = :ID"),
                {{QStringLiteral("ID"), voter}});
        vote->RA = QString::number(100000 + voter);
        vote->VOTO = QStringLiteral("12");
        vote->DATA_HORA = Clock::Now();
        QElapsedTimer timer;
        timer.start();
        const VoteOutcome outcome = TVoteRecorder::New()->Record(voter, vote);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (outcome != VoteOutcome::Stored)
            qFatal("vote refused");
        // Votes some way apart, so the booths' work falls between and during them.
        QThread::msleep(50);
        return ms;
    };
    oneVote(); // connections opened
    // Turns: votes alone, votes among the booths, votes alone again.
    std::vector<double> alone;
    std::vector<double> among;
    for (int i = 0; i < votes / 2; ++i)
        alone.push_back(oneVote());
    std::vector<std::unique_ptr<BoothThread>> booths;
    for (int booth = 0; booth < IdleBooths; ++booth) {
        booths.push_back(std::make_unique<BoothThread>(booth * PollMs / IdleBooths));
        booths.back()->start();
    }
    QThread::msleep(PollMs + 500);
    for (int i = 0; i < votes; ++i)
        among.push_back(oneVote());
    for (auto& booth : booths)
        booth->Stop();
    for (auto& booth : booths)
        booth->wait();
    for (int i = 0; i < votes - votes / 2; ++i)
        alone.push_back(oneVote());
    DbConnections::ReleaseThisThread();
    const Figures none = Of(alone);
    const Figures ten = Of(among);
    std::printf("sqlite vote, %d voters, no booth:       median %7.3f ms  mean %7.3f ms  p90 "
                "%7.3f ms\n",
                VoteVoters, none.median, none.mean, none.p90);
    std::printf("sqlite vote, %d voters, %d idle booths: median %7.3f ms  mean %7.3f ms  p90 "
                "%7.3f ms   ratio median %.2f, mean %.2f\n",
                VoteVoters, IdleBooths, ten.median, ten.mean, ten.p90, ten.median / none.median,
                ten.mean / none.mean);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceConnection));
    const int seconds = argc > 1 ? std::max(6, QString::fromLocal8Bit(argv[1]).toInt()) : 30;
    const int votes = argc > 2 ? std::max(10, QString::fromLocal8Bit(argv[2]).toInt()) : 100;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::currentPath();
    int failures = 0;
    QList<DbEngine> engines{DbEngine::SQLite};
    if (TestMariaDBServer::FromEnvironment().IsConfigured())
        engines << DbEngine::MariaDB;
    for (DbEngine engine : engines)
        for (int voters : {1000, 10000, 100000})
            failures += IdleBooth(engine, folder, voters, seconds);
    failures += VoteAmongBooths(folder, votes);
    return failures == 0 ? 0 : 1;
}
