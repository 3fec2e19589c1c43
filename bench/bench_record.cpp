// The record of acts: what an act and a vote cost in statements and in time. On SQLite every
// statement the record connection runs is counted through the engine's own trace hook:
// - a vote (TVoteRecorder) with the record in place, which must run no statement on
//   `ocorrencias` and as many statements as without the record;
// - an act recorded in a transaction (a shift closed, say), which adds the lock read of the
//   chain's head and the row itself;
// then the time of an act's row against a bare one-row insert in its own transaction.
//
//     quorvix_bench_record [acts=300] [folder=current folder]
#include "core/Clock.h"
#include "core/db/Connection.h"
#include "core/db/SqlStatement.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"
#include "data/ModelVotacao.h"
#include "rules/VoteRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <cstdio>
#include <sqlite3.h>

namespace {

struct Counter {
    int statements = 0;
    int onRecord = 0;
};
Counter counter;

int CountStatement(unsigned, void*, void* statement, void*) {
    ++counter.statements;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql && QByteArray(sql).contains("ocorrencias"))
        ++counter.onRecord;
    return 0;
}

void Trace(const QSqlDatabase& db, bool on) {
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().data());
    sqlite3_trace_v2(handle, on ? SQLITE_TRACE_STMT : 0, on ? CountStatement : nullptr, nullptr);
}

Counter Counted(const QSqlDatabase& db, const std::function<void()>& work) {
    counter = Counter();
    Trace(db, true);
    work();
    Trace(db, false);
    return counter;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int acts = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 300;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    TempInstallation install(folder);
    TestDatabase db(install, DbEngine::SQLite);
    if (!db.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.Problem()));
        return 1;
    }
    ElectionSeed::AddRunningElection(db);
    ElectionSeed::AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
    for (int voter = 1; voter <= 3; ++voter)
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "('1A', 'ELEITOR %1', '%2', '0', 'LIBERADO')")
                    .arg(voter)
                    .arg(100000 + voter));
    const QSqlDatabase connection = TConnection::New()->GetConnection();
    const auto vote = [](int voter) {
        auto record = std::make_shared<TModelVotacao>();
        record->RA = QString::number(100000 + voter);
        record->VOTO = QStringLiteral("12");
        record->DATA_HORA = Clock::Now();
        if (TVoteRecorder::New()->Record(voter, record) != VoteOutcome::Stored)
            qFatal("vote refused");
    };
    vote(1); // connections opened, statements prepared
    const Counter withoutRecord = Counted(connection, [&] { vote(2); });
    ActRecord::Prepare(connection);
    const Counter withRecord = Counted(connection, [&] { vote(3); });
    std::printf("vote: %d statements before the record, %d with it, %d on ocorrencias\n",
                withoutRecord.statements, withRecord.statements, withRecord.onRecord);

    const Counter act = Counted(connection, [&] {
        TTransaction transaction;
        ActRecord::Append(transaction.Connection(), ActRecord::Act::TurnoFechado, QString());
        transaction.Commit();
    });
    std::printf("act in its transaction: %d statements on ocorrencias (the head's lock read and "
                "the row)\n",
                act.onRecord);

    db.Exec(
        QStringLiteral("create table bench_floor (ID integer primary key, TEXTO varchar(255))"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < acts; ++i)
        ActRecord::Record(QStringLiteral("Bench"), QString::number(i));
    const double actMs = timer.nsecsElapsed() / 1e6 / acts;
    timer.restart();
    for (int i = 0; i < acts; ++i) {
        TTransaction transaction;
        SqlParams params;
        params.Set(QStringLiteral("TEXTO"), QString::number(i));
        SqlStatement::Run(transaction.Connection(),
                          QStringLiteral("insert into bench_floor (TEXTO) values (:TEXTO)"),
                          params);
        transaction.Commit();
    }
    const double floorMs = timer.nsecsElapsed() / 1e6 / acts;
    std::printf("act recorded alone: %.3f ms; one-row insert in a transaction: %.3f ms (%d each)\n",
                actMs, floorMs, acts);
    return withRecord.onRecord == 0 && withRecord.statements == withoutRecord.statements ? 0 : 1;
}
