// The tally printout (the school row, every count, the composed lines; the file itself is not
// written) against its floor, the engine alone: the same tables read through the sqlite3 C API
// (or one MariaDB client session) with the fewest statements that give every figure: the
// school row, the slates, the votes grouped by their text and one pass over the voters.
// The two run in turns in this process; one line per size.
//
//     quorvix_bench_tally [runs at 1k voters=40] [folder=current folder]
//
// With QUORVIX_TEST_MARIADB_HOST/PORT/USER/PASSWORD set, the same on that MariaDB server.
#include "bench/support/MariaDbFloor.h"
#include "bench/support/SideBySide.h"
#include "bench/support/SqliteFloor.h"
#include "core/Clock.h"
#include "core/db/DbConnections.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "rules/Apuracao.h"
#include "rules/ElectionPrintout.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

constexpr int SlateCount = 20;

const char* const FloorSchool = "select CIDADE, UF, RESPONSAVEL from instituicao";
const char* const FloorSlates = "select DESCRICAO, NUMERO from chapas";
const char* const FloorVotes = "select VOTO, count(*) from votacao group by VOTO";
const char* const FloorVoters = "select count(case when NOME <> '' then 1 end), "
                                "count(case when VOTOU = 'SIM' then 1 end) from eleitores";

// Many rows per statement: filling 100,000 rows one by one would take longer than the runs.
void InsertRows(TestDatabase& db, const QString& head, const QStringList& rows) {
    for (int first = 0; first < rows.size(); first += 500)
        db.Exec(head + rows.mid(first, 500).join(QStringLiteral(", ")));
}

void Fill(TestDatabase& db, int voters) {
    db.Begin();
    db.Exec(QStringLiteral("insert into instituicao (ID, NOME, TITULO, CIDADE, UF, RESPONSAVEL) "
                           "values (1, 'ESCOLA', 'ELEIÇÃO', 'CAMPINAS', 'SP', 'DIRETORA')"));
    QStringList slates;
    for (int slate = 0; slate < SlateCount; ++slate)
        slates << QStringLiteral("('CHAPA %1', '%1')").arg(slate + 10);
    InsertRows(db, QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values "), slates);
    QStringList rows;
    for (int voter = 0; voter < voters; ++voter)
        rows << QStringLiteral("('1A', 'ELEITOR %1', '%2', '1', 'SIM')")
                    .arg(voter)
                    .arg(100000 + voter);
    InsertRows(db, QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "),
               rows);
    rows.clear();
    rows << QStringLiteral("('2024-03-05 07:31:00', '', '', 'INICIADA')");
    // Mostly slate votes, spread unevenly, with some blank and null ones.
    for (int vote = 0; vote < voters; ++vote) {
        QString voto = QString::number(10 + (vote * 7 + vote / 13) % SlateCount);
        if (vote % 17 == 0)
            voto = QStringLiteral("BR");
        else if (vote % 23 == 0)
            voto = QStringLiteral("NL");
        rows << QStringLiteral("('2024-03-05 10:00:00', '', '%1', '')").arg(voto);
    }
    rows << QStringLiteral("('2024-03-05 17:00:00', '', '', 'ENCERRADA')");
    InsertRows(db, QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "),
               rows);
    db.Commit();
}

QStringList ProjectTally(TQueryComponent& query) {
    const TElectionPrintout printout = TElectionPrintout::Tally();
    const auto school = TElectionPrintout::ReadSchool(*TQuery::New());
    const auto engine = TApuracao::New(&query);
    return printout.Compose(school, *engine, Clock::Now());
}

int Measure(DbEngine engine, const QString& folder, int size, int runs) {
    TempInstallation install(folder);
    TestDatabase db(install, engine);
    if (!db.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.Problem()));
        return 1;
    }
    Fill(db, size);
    TQueryComponent query;
    const QStringList first = ProjectTally(query); // connections opened, caches warm
    SideBySide times;
    if (engine == DbEngine::SQLite) {
        SqliteFloor floor(db.Name());
        sqlite3_stmt* statements[] = {floor.Prepare(FloorSchool), floor.Prepare(FloorSlates),
                                      floor.Prepare(FloorVotes), floor.Prepare(FloorVoters)};
        long long sink = 0;
        for (int run = 0; run < runs; ++run) {
            QStringList lines;
            const double project = SideBySide::Time([&] { lines = ProjectTally(query); });
            const double engineOnly = SideBySide::Time([&] {
                for (sqlite3_stmt* statement : statements)
                    floor.Run(statement, [&](sqlite3_stmt* row) {
                        sink += sqlite3_column_int64(row, 1) + sqlite3_column_bytes(row, 0);
                    });
            });
            if (lines != first)
                qFatal("the tally changed between runs");
            times.Add(project, engineOnly);
        }
        if (sink < 0)
            std::printf("%lld\n", sink);
    } else {
        MariaDbFloor floor(db.Name());
        QSqlQuery* statements[] = {&floor.Prepare(QString::fromLatin1(FloorSchool)),
                                   &floor.Prepare(QString::fromLatin1(FloorSlates)),
                                   &floor.Prepare(QString::fromLatin1(FloorVotes)),
                                   &floor.Prepare(QString::fromLatin1(FloorVoters))};
        for (int run = 0; run < runs; ++run) {
            QStringList lines;
            const double project = SideBySide::Time([&] { lines = ProjectTally(query); });
            const double engineOnly = SideBySide::Time([&] {
                for (QSqlQuery* statement : statements)
                    floor.Run(*statement);
            });
            if (lines != first)
                qFatal("the tally changed between runs");
            times.Add(project, engineOnly);
        }
    }
    DbConnections::ReleaseThisThread();
    times.Print(
        QStringLiteral("tally %1, %2 voters")
            .arg(engine == DbEngine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("MariaDB"))
            .arg(size));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt()) : 40;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    // The same date line on every run, so runs compare whole.
    const QDateTime now = QDateTime::currentDateTime();
    Clock::SetNowForTests([now] { return now; });

    QList<DbEngine> engines{DbEngine::SQLite};
    if (TestMariaDBServer::FromEnvironment().IsConfigured())
        engines << DbEngine::MariaDB;
    for (DbEngine engine : engines) {
        for (int size : {1000, 10000, 100000}) {
            // Fewer turns for the larger sizes: each takes longer.
            const int turns =
                size == 1000 ? runs : std::max(5, size == 10000 ? runs / 2 : runs / 5);
            if (Measure(engine, folder, size, turns) != 0)
                return 1;
        }
    }
    return 0;
}
