// The voter import end to end (confirmation, clearing, reading and checking the file, inserting
// on the worker thread, the progress bar) on SQLite, without the three status pauses, against the
// floor: the same file loaded into the same table by the sqlite3 tool's ".import" (the whole
// process, started from here). The two take turns, each into an emptied voter table. Each size
// (1,000, 10,000 and 100,000 voters) runs in a fresh process of its own, since a school imports
// once: the first run (the process's first import) apart from the median of the runs after it,
// each as time on the clock and, below it, CPU time (the project's process against the tool's).
//
//     quorvix_bench_voter_import [runs=7] [folder=current folder] [voters=all three sizes]
//
// Each commit costs what the folder's disk takes to flush; a folder in memory (/dev/shm) shows
// the cost of the work itself. Needs the sqlite3 tool on the PATH.
#include "admin/import/FormImportacao.h"
#include "bench/support/SideBySide.h"
#include "core/MessageDialog.h"
#include "core/db/DbConnections.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

class AnswerYes final : public IMessageDialogBackend {
public:
    int Show(DialogKind kind, const QString&, const QString& text) override {
        if (kind != DialogKind::Question)
            std::fprintf(stderr, "dialog: %s\n", qPrintable(text));
        return ModalResult::Yes;
    }
};

QByteArray Generate(int count) {
    static const char* const Classes[] = {"1A", "1B", "2A", "2B", "3A", "3B", "PF", "FU"};
    QByteArray bytes("\xEF\xBB\xBFSERIE;NOME;RA;DIGITO\r\n");
    bytes.reserve(count * 48);
    for (int i = 1; i <= count; ++i) {
        bytes += Classes[i % 8];
        bytes += ";ALUNO DE TESTE NÚMERO " + QByteArray::number(i) + " DA SILVA;" +
                 QByteArray::number(100000000 + i) + ";" + QByteArray::number(i % 10) + "\r\n";
    }
    return bytes;
}

int CountVoters() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
    db.setDatabaseName(QStringLiteral("database.sqlite"));
    int count = -1;
    if (db.open()) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("select count(*) from eleitores")) && query.next())
            count = query.value(0).toInt();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return count;
}

// CPU time of this process (every thread) or of its finished children, in ms: on a busy machine
// the time on the clock says more about the other programs than about the work.
double CpuMs(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct ImportTimes {
    double total = 0;
    double cpu = 0;
    double beforeWorker = 0; // reading and checking the file, confirming, clearing the table
};

ImportTimes ImportOnce(const QString& file) {
    TFormImportacao form;
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(file);
    QEventLoop loop;
    QObject::connect(&form, &TFormImportacao::ImportEnded, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    ImportTimes times;
    QObject::connect(&form, &TFormImportacao::ImportStarting, &form,
                     [&] { times.beforeWorker = timer.nsecsElapsed() / 1e6; });
    const double cpuBefore = CpuMs(RUSAGE_SELF);
    timer.start();
    form.StartImport();
    if (form.IsImporting())
        loop.exec();
    times.total = timer.nsecsElapsed() / 1e6;
    times.cpu = CpuMs(RUSAGE_SELF) - cpuBefore;
    return times;
}

double lastToolCpu = 0;

double SqliteTool(const QString& script) {
    const double cpuBefore = CpuMs(RUSAGE_CHILDREN);
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("sqlite3"), {QStringLiteral("database.sqlite")});
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        qFatal("sqlite3 failed: %s", process.readAllStandardError().constData());
    const double wall = timer.nsecsElapsed() / 1e6;
    lastToolCpu = CpuMs(RUSAGE_CHILDREN) - cpuBefore;
    return wall;
}

// Empties the voter table, as a fresh installation has it, outside the time measured.
void EmptyVoters() {
    SqliteTool(QStringLiteral("DELETE FROM eleitores;\nDELETE FROM sqlite_sequence WHERE name = "
                              "'eleitores';\nVACUUM;\n"));
}

int Measure(const QString& folder, int voters, int runs) {
    TempInstallation install(folder);
    TestDatabase db(install, DbEngine::SQLite);
    if (!db.IsReady())
        qFatal("%s", qPrintable(db.Problem()));
    const QString file = install.FilePath(QStringLiteral("eleitores.csv"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(Generate(voters)) < 0)
            qFatal("cannot write the file");
    }
    const QString floorScript =
        QStringLiteral("DELETE FROM eleitores;\nDELETE FROM sqlite_sequence WHERE name = "
                       "'eleitores';\n"
                       "CREATE TEMP TABLE lista (SERIE TEXT, NOME TEXT, RA TEXT, DIGITO TEXT);\n"
                       ".mode csv\n.separator \";\"\n.import --skip 1 \"") +
        file +
        QStringLiteral("\" lista\n"
                       "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) SELECT SERIE, "
                       "NOME, RA, DIGITO, 'NAO' FROM lista;\n");
    SideBySide first;
    SideBySide times;
    SideBySide firstCpu;
    SideBySide cpu;
    for (int run = 0; run < runs; ++run) {
        EmptyVoters();
        const ImportTimes import = ImportOnce(file);
        if (CountVoters() != voters)
            qFatal("import stored %d voters instead of %d", CountVoters(), voters);
        EmptyVoters();
        const double floor = SqliteTool(floorScript);
        if (CountVoters() != voters)
            qFatal(".import stored %d voters instead of %d", CountVoters(), voters);
        (run == 0 ? first : times).Add(import.total, floor);
        (run == 0 ? firstCpu : cpu).Add(import.cpu, lastToolCpu);
    }
    DbConnections::ReleaseThisThread();
    first.Print(QStringLiteral("voter import, %1 voters, first").arg(voters));
    firstCpu.Print(QStringLiteral("  the same, CPU"));
    if (runs > 1) {
        times.Print(QStringLiteral("voter import, %1 voters").arg(voters));
        cpu.Print(QStringLiteral("  the same, CPU"));
    }
    return 0;
}

// Each size in a process of its own, so that its first run is a first import.
int MeasureApart(const QString& runs, const QString& folder) {
    for (int voters : {1000, 10000, 100000}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {runs, folder, QString::number(voters)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    if (argc < 4)
        return MeasureApart(QString::number(runs), folder);
    SetMessageDialogBackend(std::make_shared<AnswerYes>());
    TFormImportacao::SetStatusPauseMs(0);
    return Measure(folder, std::max(1, std::atoi(argv[3])), runs);
}
