// The voter import end to end (confirmation, clearing, reading and checking the file, inserting
// on the worker thread, the progress bar) on SQLite, without the three status pauses, against the
// floor: the same file loaded into the same table by the sqlite3 tool's ".import".
//
//     quorvix_bench_voter_import [voters=10000] [runs=5] [folder=current folder]
//
// Each commit costs what the folder's disk takes to flush; a folder in memory (/dev/shm) shows
// the cost of the work itself.
#include "TestDatabase.h"
#include "db/DatabaseConfig.h"
#include "db/DbConnections.h"
#include "import/FormImportacao.h"
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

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

struct ImportTimes {
    double total = 0;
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
    timer.start();
    form.BitBtnIniciarClick();
    if (form.IsImporting())
        loop.exec();
    times.total = timer.nsecsElapsed() / 1e6;
    return times;
}

double SqliteTool(const QString& script) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("sqlite3"), {QStringLiteral("database.sqlite")});
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        qFatal("sqlite3 failed: %s", process.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e6;
}

double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int voters = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::currentPath();

    QTemporaryDir work(QDir(folder).filePath(QStringLiteral("bench-import-XXXXXX")));
    if (!work.isValid())
        qFatal("cannot create a folder in %s", qPrintable(folder));
    QDir::setCurrent(work.path());
    if (!QFile::copy(
            QDir(QStringLiteral(QUORVIX_BENCH_APP_DIR)).filePath(QStringLiteral("void.sqlite")),
            QStringLiteral("database.sqlite")))
        qFatal("void.sqlite not found in %s", QUORVIX_BENCH_APP_DIR);
    QFile::setPermissions(QStringLiteral("database.sqlite"), QFile::ReadOwner | QFile::WriteOwner);
    TestDatabase::WriteConfig(QString(), QStringLiteral("database.sqlite"), QString(), QString(),
                              DbProtocol::SQLite, QStringLiteral("0"),
                              QStringLiteral("sqlite3_64.dll"));
    const QString file = work.filePath(QStringLiteral("eleitores.csv"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(Generate(voters)) < 0)
            qFatal("cannot write the file");
    }

    SetMessageDialogBackend(std::make_shared<AnswerYes>());
    TFormImportacao::SetStatusPauseMs(0);

    QList<double> imports;
    QList<double> beforeWorker;
    QList<double> floors;
    QList<double> startups;
    const QString floorScript =
        QStringLiteral("DELETE FROM eleitores;\nDELETE FROM sqlite_sequence WHERE name = "
                       "'eleitores';\n"
                       "CREATE TEMP TABLE lista (SERIE TEXT, NOME TEXT, RA TEXT, DIGITO TEXT);\n"
                       ".mode csv\n.separator \";\"\n.import --skip 1 \"") +
        file +
        QStringLiteral("\" lista\n"
                       "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) SELECT SERIE, "
                       "NOME, RA, DIGITO, 'NAO' FROM lista;\n");
    for (int run = 0; run < runs; ++run) {
        const ImportTimes times = ImportOnce(file);
        imports << times.total;
        beforeWorker << times.beforeWorker;
        if (CountVoters() != voters)
            qFatal("import stored %d voters instead of %d", CountVoters(), voters);
        floors << SqliteTool(floorScript);
        if (CountVoters() != voters)
            qFatal(".import stored %d voters instead of %d", CountVoters(), voters);
        startups << SqliteTool(QStringLiteral("SELECT 1;\n"));
    }
    DbConnections::ReleaseThisThread();

    const double import = Median(imports);
    const double floor = Median(floors);
    const double startup = Median(startups);
    std::printf("voters: %d, runs: %d (medians), folder: %s\n", voters, runs, qPrintable(folder));
    std::printf("import window, end to end, no pauses: %8.1f ms\n", import);
    std::printf("  of which file check and clearing:   %8.1f ms\n", Median(beforeWorker));
    std::printf("sqlite3 .import (whole process):      %8.1f ms\n", floor);
    std::printf("sqlite3 start and stop alone:         %8.1f ms\n", startup);
    std::printf("ratio to the floor: %.2fx (%.2fx without the tool's start)\n", import / floor,
                import / std::max(0.001, floor - startup));
    return 0;
}
