// One vote (the voter marked and the vote stored in one transaction) with 10,000 voters, against
// its floor, the engine alone: the same update and insert in one transaction through the sqlite3
// C API with prepared statements (or one MariaDB client session). The two take turns, one vote
// each, on voters released beforehand. SQLite on the given folder's disk and on /dev/shm (the
// cost of the work itself, without the disk's flush), and MariaDB when the test server's
// variables are set.
//
//     quorvix_bench_vote [votes=300] [folder=current folder]
#include "bench/support/MariaDbFloor.h"
#include "bench/support/SideBySide.h"
#include "bench/support/SqliteFloor.h"
#include "core/Clock.h"
#include "core/db/DbConnections.h"
#include "data/ModelVotacao.h"
#include "election/VoteRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

constexpr int VoterCount = 10000;
constexpr int SlateCount = 20;

const char* const FloorMark =
    "update eleitores set VOTOU = 'SIM' where ID = ? and VOTOU = 'LIBERADO'";
const char* const FloorStore =
    "insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values (?, ?, ?, ?)";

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
    Fill(db, 2 * votes + 2);
    int next = VoterCount - 2 * votes - 1;
    auto vote = std::make_shared<TModelVotacao>();
    const auto project = [&](int voter) {
        vote->RA = QString::number(100000 + voter);
        vote->VOTO = QString::number(10 + voter % SlateCount);
        vote->DATA_HORA = Clock::Now();
        if (TVoteRecorder::New()->Record(voter, vote) != VoteOutcome::Stored)
            qFatal("vote refused");
    };
    project(next++); // connections opened

    SideBySide times;
    if (engine == DbEngine::SQLite) {
        SqliteFloor floor(db.Name());
        sqlite3_stmt* begin = floor.Prepare("BEGIN IMMEDIATE");
        sqlite3_stmt* mark = floor.Prepare(FloorMark);
        sqlite3_stmt* store = floor.Prepare(FloorStore);
        sqlite3_stmt* commit = floor.Prepare("COMMIT");
        const auto engineOnly = [&](int voter) {
            const QByteArray ra = QByteArray::number(100000 + voter);
            const QByteArray voto = QByteArray::number(10 + voter % SlateCount);
            const QByteArray now =
                Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            floor.Run(begin);
            sqlite3_bind_int(mark, 1, voter);
            floor.Run(mark);
            if (sqlite3_changes(floor.Handle()) != 1)
                qFatal("floor vote refused");
            sqlite3_bind_text(store, 1, now.constData(), now.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(store, 2, ra.constData(), ra.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(store, 3, voto.constData(), voto.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(store, 4, "", 0, SQLITE_STATIC);
            floor.Run(store);
            floor.Run(commit);
        };
        engineOnly(next++);
        for (int i = 0; i < votes; ++i, next += 2) {
            const int voter = next;
            times.Add(SideBySide::Time([&] { project(voter); }),
                      SideBySide::Time([&] { engineOnly(voter + 1); }));
        }
    } else {
        MariaDbFloor floor(db.Name());
        QSqlQuery& mark = floor.Prepare(QString::fromLatin1(FloorMark));
        QSqlQuery& store = floor.Prepare(QString::fromLatin1(FloorStore));
        const auto engineOnly = [&](int voter) {
            floor.Db().transaction();
            mark.bindValue(0, voter);
            if (floor.Run(mark) != 1)
                qFatal("floor vote refused");
            store.bindValue(0, Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            store.bindValue(1, QString::number(100000 + voter));
            store.bindValue(2, QString::number(10 + voter % SlateCount));
            store.bindValue(3, QString());
            floor.Run(store);
            floor.Db().commit();
        };
        engineOnly(next++);
        for (int i = 0; i < votes; ++i, next += 2) {
            const int voter = next;
            times.Add(SideBySide::Time([&] { project(voter); }),
                      SideBySide::Time([&] { engineOnly(voter + 1); }));
        }
    }
    DbConnections::ReleaseThisThread();
    times.Print(label);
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
