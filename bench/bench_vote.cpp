// One vote (the voter marked and the vote stored in one transaction) with 10,000 voters, against
// two floors, the engine alone through the sqlite3 C API with prepared statements (or one
// MariaDB client session): the update and the insert of a row whose ID is drawn at random, as
// the project's are (no autoincrement counter written), in one transaction, and the same with
// the election's checks a vote makes first (the open shift, locked on MariaDB, and the
// election's events). The three take turns, one vote each, on voters released beforehand, each
// on a connection (MariaDB: a session) of its own; one line per floor.
// SQLite on the given folder's disk and on /dev/shm (the cost of the work itself, without the
// disk's flush), and MariaDB when the test server's variables are set.
//
//     quorvix_bench_vote [votes=300] [folder=current folder]
#include "bench/support/MariaDbFloor.h"
#include "bench/support/SideBySide.h"
#include "bench/support/SqliteFloor.h"
#include "core/Clock.h"
#include "core/db/DbConnections.h"
#include "data/ModelVotacao.h"
#include "rules/VoteRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>

namespace {

constexpr int VoterCount = 10000;
constexpr int SlateCount = 20;

const char* const FloorMark =
    "update eleitores set VOTOU = 'SIM' where ID = ? and VOTOU = 'LIBERADO'";
const char* const FloorShift = "select ID from turno where STATUS = 'ABERTO'";
const char* const FloorEvents = "select SITUACAO, count(*) from votacao where SITUACAO in "
                                "('INICIADA', 'ENCERRADA') group by SITUACAO";
const char* const FloorStoreDrawn =
    "insert into votacao (ID, DATA_HORA, RA, VOTO, SITUACAO) values (?, ?, '', ?, '')";

qint32 DrawnId() {
    return qint32(
        QRandomGenerator::global()->bounded(qint64(VoteRowId::First), qint64(VoteRowId::Last) + 1));
}

void Fill(TestDatabase& db, int waiting) {
    db.Begin();
    // Votes are stored only while the election runs with a shift open.
    ElectionSeed::AddRunningElection(db);
    for (int slate = 0; slate < SlateCount; ++slate)
        ElectionSeed::AddSlate(db, QStringLiteral("CHAPA %1").arg(slate + 10),
                               QString::number(slate + 10));
    // Everyone but the voters measured has voted already: the tables are as full as they get.
    const int voted = VoterCount - waiting;
    QStringList voters;
    QStringList votes;
    for (int voter = 1; voter <= VoterCount; ++voter) {
        // The voters measured are released beforehand: the release is not part of a vote.
        voters << QStringLiteral("('1A', 'ELEITOR %1', '%2', '0', '%3')")
                      .arg(voter)
                      .arg(100000 + voter)
                      .arg(voter <= voted ? QStringLiteral("SIM") : QStringLiteral("LIBERADO"));
        if (voter <= voted)
            votes << QStringLiteral("('2024-03-05 09:00:00', '%1', '%2', '')")
                         .arg(100000 + voter)
                         .arg(10 + voter % SlateCount);
        if (voters.size() == 500 || voter == VoterCount) {
            db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) "
                                   "values ") +
                    voters.join(QStringLiteral(", ")));
            voters.clear();
        }
        if (votes.size() == 500 || (voter == VoterCount && !votes.isEmpty())) {
            db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values ") +
                    votes.join(QStringLiteral(", ")));
            votes.clear();
        }
    }
    db.Commit();
}

int Measure(DbEngine engine, const QString& folder, const QString& label, int votes) {
    TempInstallation install(folder);
    TestDatabase db(install, engine);
    if (!db.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.Problem()));
        return 1;
    }
    Fill(db, 3 * votes + 3);
    int next = VoterCount - 3 * votes - 2;
    auto vote = std::make_shared<TModelVotacao>();
    const auto project = [&](int voter) {
        vote->RA = QString::number(100000 + voter);
        vote->VOTO = QString::number(10 + voter % SlateCount);
        vote->DATA_HORA = Clock::Now();
        if (TVoteRecorder::New()->Record(voter, vote) != VoteOutcome::Stored)
            qFatal("vote refused");
    };
    project(next++); // connections opened

    SideBySide plain;
    SideBySide checked;
    // Turns of three: the project, the bare floor, the floor with the checks, each turn starting
    // with the next of them, so that none always comes first or always follows the same one.
    const auto run = [&](const auto& engineOnly, const auto& engineWithChecks) {
        engineOnly(next++);
        engineWithChecks(next++);
        for (int i = 0; i < votes; ++i, next += 3) {
            const int voter = next;
            double times[3] = {};
            const std::function<void()> contenders[3] = {[&] { project(voter); },
                                                         [&] { engineOnly(voter + 1); },
                                                         [&] { engineWithChecks(voter + 2); }};
            for (int k = 0; k < 3; ++k) {
                const int who = (i + k) % 3;
                times[who] = SideBySide::Time(contenders[who]);
            }
            plain.Add(times[0], times[1]);
            checked.Add(times[0], times[2]);
        }
    };
    if (engine == DbEngine::SQLite) {
        // Each floor on a connection of its own, as the project's: every vote of the three then
        // starts from a page cache the other two have made stale, as a booth's does among
        // others. On one shared connection the floor with the checks found the pages its twin
        // had just read.
        SqliteFloor plainFloor(db.Name());
        SqliteFloor checkedFloor(db.Name());
        struct Statements {
            sqlite3_stmt* begin;
            sqlite3_stmt* shift;
            sqlite3_stmt* events;
            sqlite3_stmt* mark;
            sqlite3_stmt* storeDrawn;
            sqlite3_stmt* commit;
        };
        const auto prepare = [](SqliteFloor& floor) {
            return Statements{floor.Prepare("BEGIN IMMEDIATE"), floor.Prepare(FloorShift),
                              floor.Prepare(FloorEvents),       floor.Prepare(FloorMark),
                              floor.Prepare(FloorStoreDrawn),   floor.Prepare("COMMIT")};
        };
        const Statements plain = prepare(plainFloor);
        const Statements checks = prepare(checkedFloor);
        const auto markVoter = [](SqliteFloor& floor, sqlite3_stmt* mark, int voter) {
            sqlite3_bind_int(mark, 1, voter);
            floor.Run(mark);
            if (sqlite3_changes(floor.Handle()) != 1)
                qFatal("floor vote refused");
        };
        const auto storeVote = [](SqliteFloor& floor, sqlite3_stmt* storeDrawn, int voter) {
            const QByteArray voto = QByteArray::number(10 + voter % SlateCount);
            const QByteArray day =
                Clock::Now().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
            sqlite3_bind_int(storeDrawn, 1, DrawnId());
            sqlite3_bind_text(storeDrawn, 2, day.constData(), day.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(storeDrawn, 3, voto.constData(), voto.size(), SQLITE_TRANSIENT);
            floor.Run(storeDrawn);
        };
        const auto engineOnly = [&](int voter) {
            plainFloor.Run(plain.begin);
            markVoter(plainFloor, plain.mark, voter);
            storeVote(plainFloor, plain.storeDrawn, voter);
            plainFloor.Run(plain.commit);
        };
        const auto engineWithChecks = [&](int voter) {
            checkedFloor.Run(checks.begin);
            checkedFloor.Run(checks.shift);
            checkedFloor.Run(checks.events);
            markVoter(checkedFloor, checks.mark, voter);
            storeVote(checkedFloor, checks.storeDrawn, voter);
            checkedFloor.Run(checks.commit);
        };
        run(engineOnly, engineWithChecks);
    } else {
        // Each floor on a session of its own, as the project's: a session that ran the last
        // transaction finds its server thread still warm.
        MariaDbFloor plainFloor(db.Name(), QStringLiteral("quorvix-bench-floor"));
        MariaDbFloor checkedFloor(db.Name(), QStringLiteral("quorvix-bench-floor-checks"));
        struct Statements {
            QSqlQuery* shift;
            QSqlQuery* events;
            QSqlQuery* mark;
            QSqlQuery* storeDrawn;
        };
        const auto prepare = [](MariaDbFloor& floor) {
            return Statements{
                &floor.Prepare(QString::fromLatin1(FloorShift) + QStringLiteral(" for update")),
                &floor.Prepare(QString::fromLatin1(FloorEvents)),
                &floor.Prepare(QString::fromLatin1(FloorMark)),
                &floor.Prepare(QString::fromLatin1(FloorStoreDrawn))};
        };
        const Statements plain = prepare(plainFloor);
        const Statements checks = prepare(checkedFloor);
        const auto markVoter = [](MariaDbFloor& floor, QSqlQuery& mark, int voter) {
            mark.bindValue(0, voter);
            if (floor.Run(mark) != 1)
                qFatal("floor vote refused");
        };
        const auto storeVote = [](MariaDbFloor& floor, QSqlQuery& storeDrawn, int voter) {
            storeDrawn.bindValue(0, DrawnId());
            storeDrawn.bindValue(1, Clock::Now().toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            storeDrawn.bindValue(2, QString::number(10 + voter % SlateCount));
            floor.Run(storeDrawn);
        };
        const auto engineOnly = [&](int voter) {
            plainFloor.Db().transaction();
            markVoter(plainFloor, *plain.mark, voter);
            storeVote(plainFloor, *plain.storeDrawn, voter);
            plainFloor.Db().commit();
        };
        const auto engineWithChecks = [&](int voter) {
            checkedFloor.Db().transaction();
            checkedFloor.Run(*checks.shift);
            checkedFloor.Run(*checks.events);
            markVoter(checkedFloor, *checks.mark, voter);
            storeVote(checkedFloor, *checks.storeDrawn, voter);
            checkedFloor.Db().commit();
        };
        run(engineOnly, engineWithChecks);
    }
    DbConnections::ReleaseThisThread();
    plain.Print(label);
    checked.Print(label + QStringLiteral(", checks"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int votes = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 300;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    if (Measure(DbEngine::SQLite, folder, QStringLiteral("vote, SQLite, disk"), votes) != 0)
        return 1;
    if (QDir(QStringLiteral("/dev/shm")).exists() &&
        Measure(DbEngine::SQLite, QStringLiteral("/dev/shm"),
                QStringLiteral("vote, SQLite, /dev/shm"), votes) != 0)
        return 1;
    if (TestMariaDBServer::FromEnvironment().IsConfigured() &&
        Measure(DbEngine::MariaDB, folder, QStringLiteral("vote, MariaDB"), votes) != 0)
        return 1;
    return 0;
}
