/*
 * Exercises the election's rule services, such as shifts, voter release, vote recording and
 * closing the election, on a temporary installation and database. Tests run either on the engine
 * rows TestEngines adds or on one named engine. Each test seeds rows through ElectionSeed, points
 * the services at the database with QUORVIX_USE_DATABASE, calls a service, then reads the tables
 * back through TestDatabase. DialogRecorder checks that services report through results or
 * exceptions and show no dialog. Election events are votacao rows with a non-empty SITUACAO, so
 * vote checks filter on an empty one, and row counts of votacao include the event rows.
 */
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/Transaction.h"
#include "data/ModelTurno.h"
#include "data/ModelVotacao.h"
#include "rules/ElectionEvents.h"
#include "rules/ElectionGate.h"
#include "rules/ShiftService.h"
#include "rules/VoteRecorder.h"
#include "rules/VoterAudio.h"
#include "rules/VoterRelease.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/PageLayout.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using namespace ElectionSeed;

namespace {

// Builds the shift handed to the service: fixed president, clerk, period, opening and closing
// times, with only the status varying. Later checks compare stored columns against exactly these
// values, so changing one here means changing the expected strings in the shift tests.
std::shared_ptr<TModelTurno> Shift(const QString& status) {
    auto shift = std::make_shared<TModelTurno>();
    shift->PRESIDENTE = QStringLiteral("CARLA");
    shift->MESARIO = QStringLiteral("DANIEL");
    shift->TURNO = QStringLiteral("TARDE");
    shift->STATUS = status;
    shift->ABERTURA = QDateTime(QDate(2023, 3, 14), QTime(13, 0, 5));
    shift->FECHAMENTO = QDateTime(QDate(2023, 3, 14), QTime(18, 30, 15));
    return shift;
}

// Reads one column of the turno row with the given ID as text, through a bound parameter; the
// expected strings show date-times come back as "yyyy-MM-dd HH:mm:ss".
QString Field(TestDatabase& db, qint32 id, const QString& column) {
    return db
        .Select(QStringLiteral("select * from turno where ID = :ID"), {{QStringLiteral("ID"), id}})
        .FieldByName(column);
}

// Reads VOTOU from the first row eleitores returns, with no filter, so it is only meaningful in
// tests that seed a single voter.
QString Votou(TestDatabase& db) {
    return db.Select(QStringLiteral("select VOTOU from eleitores"))
        .FieldByName(QStringLiteral("VOTOU"));
}

// Returns the whole log as text, or an empty string when the file cannot be opened; a check that
// the log lacks a phrase therefore also passes when nothing was logged.
QString Log() {
    QFile file(TFilesLogsUtils::LogFileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The server's own number of each table's storage, new whenever a table is rebuilt.
QStringList StorageIds(TestDatabase& db) {
    // Rows are looked up by "database/table", the name form the InnoDB system table uses; the list
    // keeps votacao first and eleitores second, and an empty entry means that table was not found.
    QStringList ids;
    for (const QString& table : {QStringLiteral("votacao"), QStringLiteral("eleitores")})
        ids << db.Select(QStringLiteral("select TABLE_ID from information_schema.INNODB_SYS_TABLES "
                                        "where NAME = :NAME"),
                         {{QStringLiteral("NAME"), QString(db.Name() + QLatin1Char('/') + table)}})
                   .FieldByName(QStringLiteral("TABLE_ID"));
    return ids;
}

// Records the election's close event with an empty vote model at a fixed time and requires the
// Recorded result; the rebuild tests call it after seeding a started election.
void CloseTheElection() {
    QCOMPARE(TElectionEvents::Close(std::make_shared<TModelVotacao>(),
                                    QDateTime(QDate(2023, 3, 14), QTime(17, 0))),
             TElectionEvents::Result::Recorded);
}

} // namespace

// The election's rules without their windows. Shifts: one open at a time, and a shift that is not
// stored is an error, never a silent success. Release: only a voter who reads "NAO", only while
// the election takes votes.
class TestElectionServices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWhenNoOtherShiftIsOpen_data() { TestEngines::AddEngineRows(); }
    void opensWhenNoOtherShiftIsOpen() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The seeded closed shift takes ID 1, so the new shift is read back as ID 2; a closed
        // shift must not block opening another.
        AddShift(db, QStringLiteral("FECHADO"));
        DialogRecorder dialogs;
        QCOMPARE(TShiftService::New()->Open(Shift(QStringLiteral("ABERTO"))), ShiftOutcome::Stored);
        QCOMPARE(db.Count(QStringLiteral("turno")), 2);
        QCOMPARE(Field(db, 2, QStringLiteral("STATUS")), QStringLiteral("ABERTO"));
        QCOMPARE(Field(db, 2, QStringLiteral("PRESIDENTE")), QStringLiteral("CARLA"));
        QCOMPARE(Field(db, 2, QStringLiteral("MESARIO")), QStringLiteral("DANIEL"));
        QCOMPARE(Field(db, 2, QStringLiteral("TURNO")), QStringLiteral("TARDE"));
        QCOMPARE(Field(db, 2, QStringLiteral("ABERTURA")), QStringLiteral("2023-03-14 13:00:05"));
        QCOMPARE(Field(db, 2, QStringLiteral("FECHAMENTO")), QStringLiteral("2023-03-14 18:30:15"));
        // The service reports; showing is the window's part.
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void secondOpenShiftIsRefused_data() { TestEngines::AddEngineRows(); }
    void secondOpenShiftIsRefused() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("ABERTO"));
        DialogRecorder dialogs;
        // One service object is kept for both calls; the second Open succeeding after the raw
        // update shows the open-shift check reads turno on every call instead of keeping the
        // earlier refusal.
        const auto shifts = TShiftService::New();
        QCOMPARE(shifts->Open(Shift(QStringLiteral("ABERTO"))), ShiftOutcome::AnotherShiftOpen);
        // A refusal writes nothing: only the seeded row remains.
        QCOMPARE(db.Count(QStringLiteral("turno")), 1);
        // Once that shift is closed, the next one opens.
        db.Exec(QStringLiteral("update turno set STATUS = 'FECHADO'"));
        QCOMPARE(shifts->Open(Shift(QStringLiteral("ABERTO"))), ShiftOutcome::Stored);
        QCOMPARE(db.Count(QStringLiteral("turno")), 2);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void updateWritesThatShiftOnly_data() { TestEngines::AddEngineRows(); }
    void updateWritesThatShiftOnly() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("FECHADO"));
        AddShift(db, QStringLiteral("ABERTO"));
        // Update takes the row ID explicitly; row 2 receives the model's fields, and the checks on
        // row 1 confirm its seeded president and closing time are untouched, so the write is keyed
        // on that ID alone.
        TShiftService::New()->Update(2, Shift(QStringLiteral("FECHADO")));
        QCOMPARE(Field(db, 2, QStringLiteral("STATUS")), QStringLiteral("FECHADO"));
        QCOMPARE(Field(db, 2, QStringLiteral("FECHAMENTO")), QStringLiteral("2023-03-14 18:30:15"));
        QCOMPARE(Field(db, 2, QStringLiteral("PRESIDENTE")), QStringLiteral("CARLA"));
        QCOMPARE(Field(db, 1, QStringLiteral("PRESIDENTE")), QStringLiteral("ANA"));
        QCOMPARE(Field(db, 1, QStringLiteral("FECHAMENTO")), QStringLiteral("2023-03-14 07:30:00"));
    }

    // Closing a shift or the election leaves the SQLite file rebuilt: its pages no longer keep
    // the order of the votes or of the voters' marks.
    void closingRebuildsTheFile_data() {
        // The flag picks the closing path: false closes the seeded shift through Update, true
        // records the election's close.
        QTest::addColumn<bool>("election");
        QTest::newRow("fechar turno") << false;
        QTest::newRow("encerrar eleição") << true;
    }
    void closingRebuildsTheFile() {
        QFETCH(bool, election);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddEvent(db, QStringLiteral("INICIADA"));
        // The shift path needs an open shift so that Update performs a real close; the election
        // path starts from a closed shift.
        AddShift(db, election ? QStringLiteral("FECHADO") : QStringLiteral("ABERTO"));
        AddVotesOutOfOrder(db, 100);
        // Guards the test itself: had seeding left the pages in key order, the final empty
        // comparison would prove nothing.
        QVERIFY(!PageLayout::OutOfKeyOrder(db.Name()).isEmpty());

        if (election)
            CloseTheElection();
        else
            TShiftService::New()->Update(1, Shift(QStringLiteral("FECHADO")));

        QCOMPARE(PageLayout::OutOfKeyOrder(db.Name()), QStringList());
        // The start event row plus 100 votes gives 101; closing the election adds its own event
        // row, giving 102, while closing a shift adds none.
        QCOMPARE(db.Count(QStringLiteral("votacao")), election ? 102 : 101);
        QCOMPARE(Field(db, 1, QStringLiteral("STATUS")), QStringLiteral("FECHADO"));
        QVERIFY(!Log().contains(QStringLiteral("não foram reconstruídas")));
    }

    // On MariaDB the election's close recreates votacao and eleitores.
    void electionCloseRebuildsServerTables() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        AddEvent(db, QStringLiteral("INICIADA"));
        AddShift(db, QStringLiteral("FECHADO"));
        AddVotesOutOfOrder(db, 20);
        const QStringList before = StorageIds(db);
        // Both tables must be found, so the comparison after the close is between two real storage
        // numbers.
        QCOMPARE(before.size(), 2);
        QVERIFY(!before.contains(QString()));

        CloseTheElection();

        const QStringList after = StorageIds(db);
        QVERIFY(after.at(0) != before.at(0));
        QVERIFY(after.at(1) != before.at(1));
        // 20 votes plus the start and close event rows.
        QCOMPARE(db.Count(QStringLiteral("votacao")), 22);
        QVERIFY(!Log().contains(QStringLiteral("não foram reconstruídas")));
    }

    // A user without the right to rebuild a table still closes the election; the log says
    // that the table keeps its order, and the other table is rebuilt.
    void electionCloseWithoutTheRightToRebuild() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        AddEvent(db, QStringLiteral("INICIADA"));
        AddShift(db, QStringLiteral("FECHADO"));
        AddVotesOutOfOrder(db, 20);
        // The account name is built from the end of this test database's name, so it is tied to
        // this database.
        const QString user = QStringLiteral("r") + db.Name().right(12);
        // The '%' host part lets the account connect from any host.
        const QString account = QStringLiteral("'") + user + QStringLiteral("'@'%'");
        db.Exec(QStringLiteral("create user ") + account +
                QStringLiteral(" identified by 'senha'"));
        const QString on = QStringLiteral(" on `") + db.Name() + QStringLiteral("`.");
        // Full row rights on every table the close touches except eleitores.
        for (const QString& table :
             {QStringLiteral("votacao"), QStringLiteral("turno"), QStringLiteral("cabines"),
              QStringLiteral("liberacao_audio"), QStringLiteral("ocorrencias")})
            db.Exec(QStringLiteral("grant select, insert, update, delete") + on + table +
                    QStringLiteral(" to ") + account);
        // The booth only marks voters: no insert into eleitores, so no rebuild of it.
        db.Exec(QStringLiteral("grant select, update") + on + QStringLiteral("eleitores to ") +
                account);
        // WriteConfig points the installation's database settings at the restricted account, so
        // the close below runs as that user, while db keeps the rights it needs to read storage
        // numbers and drop the account.
        const TestMariaDBServer server = TestMariaDBServer::FromEnvironment();
        TestDatabase::WriteConfig(server.host, db.Name(), user, QStringLiteral("senha"),
                                  DbProtocol::MariaDB, QString::number(server.port),
                                  QStringLiteral("libmariadb.so.3"));
        const QStringList before = StorageIds(db);

        CloseTheElection();

        // The account is dropped before the checks, so a failing comparison does not leave it on
        // the server.
        db.Exec(QStringLiteral("drop user ") + account);
        QCOMPARE(db.Count(QStringLiteral("votacao")), 22);
        const QStringList after = StorageIds(db);
        // votacao, which the account may insert into, got new storage; eleitores kept its number.
        QVERIFY(after.at(0) != before.at(0));
        QCOMPARE(after.at(1), before.at(1));
        // The log must carry the close's heading, name eleitores as not rebuilt and not name
        // votacao; the whole log is printed when a check fails.
        const QString log = Log();
        QVERIFY2(log.contains(QStringLiteral("[ Encerrar eleição ]")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("não foram reconstruídas")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("eleitores: ")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("votacao: ")), qPrintable(log));
    }

    // The open shifts can be read, but the row cannot be written: an error with the reason, and
    // no row.
    void shiftNotStoredIsAnError_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<bool>("open");
        // Each engine gets one row for Open and one for Update, so both write paths meet the same
        // broken table.
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("open"))) << engine << true;
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("update")))
                << engine << false;
        }
    }
    void shiftNotStoredIsAnError() {
        QFETCH(DbEngine, engine);
        QFETCH(bool, open);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // turno is replaced by a table with only ID and STATUS: reading the shifts' status still
        // works, but writing the model's other columns fails in the engine.
        db.Exec(QStringLiteral("drop table turno"));
        db.Exec(QStringLiteral("create table turno (ID integer, STATUS varchar(20))"));
        db.Exec(QStringLiteral("insert into turno (ID, STATUS) values (1, 'FECHADO')"));
        DialogRecorder dialogs;
        QString message;
        // Open's result is ignored because an exception is expected; if none comes, message stays
        // empty and the prefix check fails.
        try {
            if (open)
                TShiftService::New()->Open(Shift(QStringLiteral("ABERTO")));
            else
                TShiftService::New()->Update(1, Shift(QStringLiteral("FECHADO")));
        } catch (const QuorvixError& error) {
            message = error.Text();
        }
        // The text is a fixed prefix ending in a line break, followed by the engine's reason; the
        // size check requires that reason to be non-empty.
        QVERIFY2(message.startsWith(QStringLiteral("Não foi possível salvar o registro\n")),
                 qPrintable(message));
        QVERIFY(message.size() > QStringLiteral("Não foi possível salvar o registro\n").size());
        // The failed write added no row and left the existing one as it was.
        QCOMPARE(db.Count(QStringLiteral("turno")), 1);
        QCOMPARE(Field(db, 1, QStringLiteral("STATUS")), QStringLiteral("FECHADO"));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void releaseWithAudio_data() { TestEngines::AddEngineRows(); }
    void releaseWithAudio() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddVoter(db, QStringLiteral("ANA"), QStringLiteral("123"), QStringLiteral("NAO"));
        AddShift(db, QStringLiteral("ABERTO"));
        AddEvent(db, QStringLiteral("INICIADA"));
        DialogRecorder dialogs;
        // Release takes the voter's ID, 1 for the single seeded voter, and whether audio is
        // wanted; on success VOTOU becomes "LIBERADO" and an audio request is stored for that
        // voter.
        const ReleaseResult result = TVoterRelease::New()->Release(1, true);
        QCOMPARE(result.outcome, ReleaseResult::Outcome::Released);
        QCOMPARE(Votou(db), QStringLiteral("LIBERADO"));
        QVERIFY(VoterAudio::IsRequested(1));
        // Released once: a second release finds "LIBERADO" and writes nothing.
        QCOMPARE(TVoterRelease::New()->Release(1, false).outcome,
                 ReleaseResult::Outcome::VoterChanged);
        QCOMPARE(Votou(db), QStringLiteral("LIBERADO"));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void releaseRefused_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("votou");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("refusal");
        // Outcomes and refusals go into the rows as ints and are compared as ints.
        const auto refused = int(ReleaseResult::Outcome::Refused);
        const auto changed = int(ReleaseResult::Outcome::VoterChanged);
        const QStringList started{QStringLiteral("INICIADA")};
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("not started")))
                << engine << QStringList() << QStringLiteral("ABERTO") << QStringLiteral("NAO")
                << refused << int(ElectionGate::Refusal::NotStarted);
            // This row has both a closed election and no open shift, and expects Finished, so the
            // election's state is reported ahead of the missing shift.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("finished")))
                << engine << QStringList{QStringLiteral("INICIADA"), QStringLiteral("ENCERRADA")}
                << QStringLiteral("FECHADO") << QStringLiteral("NAO") << refused
                << int(ElectionGate::Refusal::Finished);
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("no shift")))
                << engine << started << QStringLiteral("FECHADO") << QStringLiteral("NAO")
                << refused << int(ElectionGate::Refusal::NoOpenShift);
            // A voter already marked "SIM" or "LIBERADO" passes the gate (None) and gets
            // VoterChanged instead of Refused.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("voted")))
                << engine << started << QStringLiteral("ABERTO") << QStringLiteral("SIM") << changed
                << int(ElectionGate::Refusal::None);
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("released")))
                << engine << started << QStringLiteral("ABERTO") << QStringLiteral("LIBERADO")
                << changed << int(ElectionGate::Refusal::None);
        }
    }
    // Nothing is written, and the booth is not asked to speak to a voter it will not get.
    void releaseRefused() {
        QFETCH(DbEngine, engine);
        QFETCH(QStringList, events);
        QFETCH(QString, shift);
        QFETCH(QString, votou);
        QFETCH(int, outcome);
        QFETCH(int, refusal);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddVoter(db, QStringLiteral("ANA"), QStringLiteral("123"), votou);
        AddShift(db, shift);
        for (const QString& event : events)
            AddEvent(db, event);
        // Audio is asked for in every row, so the final check shows a refused release leaves no
        // request behind.
        const ReleaseResult result = TVoterRelease::New()->Release(1, true);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(int(result.refusal), refusal);
        // VOTOU must still read the seeded value.
        QCOMPARE(Votou(db), votou);
        QVERIFY(!VoterAudio::IsRequested(1));
    }

    // The vote row's ID is drawn at random: an ID already taken undoes the whole vote and draws
    // again, so the vote and its voter's mark are stored once; when no draw finds a free ID,
    // nothing is stored and the voter stays released.
    void takenVoteIdIsDrawnAgain_data() { TestEngines::AddEngineRows(); }
    void takenVoteIdIsDrawnAgain() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddRunningElection(db);
        AddVoter(db, QStringLiteral("ANA"), QStringLiteral("123"), QStringLiteral("LIBERADO"));
        AddVoter(db, QStringLiteral("BIA"), QStringLiteral("124"), QStringLiteral("LIBERADO"));
        // Taken is stored as an existing vote row; Free is the value the third draw returns.
        constexpr qint32 Taken = 1500000000;
        constexpr qint32 Free = 1600000000;
        db.Exec(QStringLiteral("insert into votacao (ID, DATA_HORA, RA, VOTO, SITUACAO) values "
                               "(:ID, '2024-03-05 00:00:00', '', '12', '')"),
                {{QStringLiteral("ID"), Taken}});
        // The stub hands out the three values in order: two collisions, then a free ID.
        QList<qint32> draws{Taken, Taken, Free};
        VoteRowId::SetDrawForTests([&draws] { return draws.takeFirst(); });
        auto vote = std::make_shared<TModelVotacao>();
        vote->VOTO = QStringLiteral("13");
        vote->DATA_HORA = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        QCOMPARE(int(TVoteRecorder::New()->Record(VoterId(db, QStringLiteral("123")), vote)),
                 int(VoteOutcome::Stored));
        // Exactly three draws were used, one per attempt and none after the vote was stored.
        QVERIFY(draws.isEmpty());
        // Lists vote rows as "ID VOTO" in ID order, leaving out event rows, which carry a
        // non-empty SITUACAO.
        const auto votes = [&db] {
            QStringList rows;
            const DataSet found = db.Select(
                QStringLiteral("select ID, VOTO from votacao where SITUACAO = '' order by ID"));
            for (int row = 0; row < found.RecordCount(); ++row)
                rows << found.Value(row, QStringLiteral("ID")).toString() + QLatin1Char(' ') +
                            found.Value(row, QStringLiteral("VOTO")).toString();
            return rows;
        };
        // The existing row and the new vote, each once: the collided attempts left no partial
        // rows.
        const QStringList stored{QStringLiteral("1500000000 12"), QStringLiteral("1600000000 13")};
        QCOMPARE(votes(), stored);
        QCOMPARE(VotouOf(db, QStringLiteral("123")), QStringLiteral("SIM"));

        int drawn = 0;
        // Every draw now collides, so the recorder runs until it gives up.
        VoteRowId::SetDrawForTests([&drawn] {
            ++drawn;
            return Taken;
        });
        QString error;
        try {
            TVoteRecorder::New()->Record(VoterId(db, QStringLiteral("124")), vote);
        } catch (const std::exception& failure) {
            error = ErrorText(failure);
        }
        // The draw hook is cleared before the checks, so later tests draw normally even if a check
        // fails.
        VoteRowId::SetDrawForTests({});
        QCOMPARE(error, QStringLiteral("O voto não foi gravado: nenhum número livre para ele."));
        // The recorder gave up after 20 draws and reported its fixed message.
        QCOMPARE(drawn, 20);
        QCOMPARE(votes(), stored);
        // Nothing was added to votacao and the second voter is still released, so the vote can be
        // cast again.
        QCOMPARE(VotouOf(db, QStringLiteral("124")), QStringLiteral("LIBERADO"));
    }

    // Every vote row carries the day the election started, read inside the vote's transaction:
    // neither the clock of the booth (wrong by days, or past midnight) nor the day the caller puts
    // in the record reaches the row.
    void voteDayIsTheElectionsStartDay_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QDateTime>("boothClock");
        QTest::addColumn<QString>("stored");
        // Each row pairs a start time, a booth clock and the stored value, which is the start day
        // at midnight in all three: booth a day ahead, booth years behind, and an evening start
        // with the booth just past the next midnight.
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "booth a day ahead")
                << "2024-03-05 07:31:00" << QDateTime(QDate(2024, 3, 6), QTime(10, 0))
                << "2024-03-05 00:00:00";
            TestEngines::NewRow(engine, "booth years behind")
                << "2024-03-05 07:31:00" << QDateTime(QDate(2019, 1, 1), QTime(0, 0))
                << "2024-03-05 00:00:00";
            TestEngines::NewRow(engine, "after midnight")
                << "2024-03-05 23:58:00" << QDateTime(QDate(2024, 3, 6), QTime(0, 4))
                << "2024-03-05 00:00:00";
        }
    }
    void voteDayIsTheElectionsStartDay() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, started);
        QFETCH(QDateTime, boothClock);
        QFETCH(QString, stored);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("ABERTO"));
        // The start event carries the row's time; the recorder takes the vote's day from it.
        AddEvent(db, QStringLiteral("INICIADA"), started);
        AddVoter(db, QStringLiteral("ANA"), QStringLiteral("123"), QStringLiteral("LIBERADO"));
        AddVoter(db, QStringLiteral("BIA"), QStringLiteral("124"), QStringLiteral("LIBERADO"));
        // The booth clock is fixed through Clock and the vote carries the same time, so neither
        // may be the value that is stored.
        Clock::SetNowForTests([boothClock] { return boothClock; });
        for (const QString& ra : {QStringLiteral("123"), QStringLiteral("124")}) {
            auto vote = std::make_shared<TModelVotacao>();
            vote->VOTO = QStringLiteral("12");
            vote->DATA_HORA = boothClock;
            QCOMPARE(int(TVoteRecorder::New()->Record(VoterId(db, ra), vote)),
                     int(VoteOutcome::Stored));
            // Record overwrites the model's DATA_HORA with the value it stored, so the caller sees
            // the start day.
            QCOMPARE(vote->DATA_HORA.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), stored);
        }
        // Clearing the clock hook lets later tests read the real time.
        Clock::SetNowForTests({});
        const DataSet days = db.Select(
            QStringLiteral("select DATA_HORA from votacao where SITUACAO = '' order by ID"));
        // Only the two votes; event rows are filtered out by SITUACAO.
        QCOMPARE(days.RecordCount(), 2);
        for (int row = 0; row < days.RecordCount(); ++row)
            QCOMPARE(days.Value(row, QStringLiteral("DATA_HORA")).toString(), stored);
    }

    // The release's request for audio goes with the vote, in its transaction: nothing of it is
    // left once the vote is stored, and a request that cannot be removed stores no vote.
    void audioRequestGoesWithTheVote_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("keep");
        // An empty keep means a normal vote; the other rows hold SQL that creates a trigger, in
        // each engine's dialect, aborting every delete from liberacao_audio with the message
        // "pedido preso".
        for (DbEngine engine : TestEngines::All())
            TestEngines::NewRow(engine, "stored") << QString();
        TestEngines::NewRow(DbEngine::SQLite, "request kept by the engine")
            << "create trigger guarda before delete on liberacao_audio begin select "
               "raise(abort, 'pedido preso'); end";
        TestEngines::NewRow(DbEngine::MariaDB, "request kept by the engine")
            << "create trigger guarda before delete on liberacao_audio for each row signal "
               "sqlstate '45000' set message_text = 'pedido preso'";
    }
    void audioRequestGoesWithTheVote() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, keep);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddRunningElection(db);
        AddVoter(db, QStringLiteral("ANA"), QStringLiteral("123"));
        AddVoter(db, QStringLiteral("BIA"), QStringLiteral("124"));
        const qint32 ana = VoterId(db, QStringLiteral("123"));
        const qint32 bia = VoterId(db, QStringLiteral("124"));
        // Both voters are released with audio, so two requests exist before the vote.
        QCOMPARE(TVoterRelease::New()->Release(ana, true).outcome,
                 ReleaseResult::Outcome::Released);
        QCOMPARE(TVoterRelease::New()->Release(bia, true).outcome,
                 ReleaseResult::Outcome::Released);
        QCOMPARE(db.Count(QStringLiteral("liberacao_audio")), 2);
        // The trigger is made after the releases, so only the vote's removal of the request is
        // blocked.
        if (!keep.isEmpty())
            db.Exec(keep);
        auto vote = std::make_shared<TModelVotacao>();
        vote->VOTO = QStringLiteral("BR");
        QString error;
        // If Record throws, the comparison inside is skipped and the error text is kept for the
        // checks below.
        try {
            QCOMPARE(int(TVoteRecorder::New()->Record(ana, vote)), int(VoteOutcome::Stored));
        } catch (const std::exception& failure) {
            error = ErrorText(failure);
        }
        if (keep.isEmpty()) {
            QCOMPARE(error, QString());
            QVERIFY(!VoterAudio::IsRequested(ana));
            QCOMPARE(VotouOf(db, QStringLiteral("123")), QStringLiteral("SIM"));
            // One votacao row more than in the blocked case: the vote was added.
            QCOMPARE(db.Count(QStringLiteral("votacao")), 2);
        } else {
            // The engine's message reaches the caller, and the request, the voter's "LIBERADO" and
            // votacao's count are as before the vote, so vote, mark and removal were undone
            // together.
            QVERIFY2(error.contains(QStringLiteral("pedido preso")), qPrintable(error));
            QVERIFY(VoterAudio::IsRequested(ana));
            QCOMPARE(VotouOf(db, QStringLiteral("123")), QStringLiteral("LIBERADO"));
            QCOMPARE(db.Count(QStringLiteral("votacao")), 1);
        }
        // The other voter's request is untouched.
        QVERIFY(VoterAudio::IsRequested(bia));
        // Only the first voter's request goes, and only when its vote was stored.
        QCOMPARE(db.Count(QStringLiteral("liberacao_audio")), keep.isEmpty() ? 1 : 2);
    }

    // A database without the audio table (made before it, or emptied by hand) still takes
    // votes, and once a request makes the table the next votes remove their voter's request.
    void votesWithoutTheAudioTable_data() { TestEngines::AddEngineRows(); }
    void votesWithoutTheAudioTable() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("ABERTO"));
        AddEvent(db, QStringLiteral("INICIADA"), QStringLiteral("2024-03-05 07:31:00"));
        for (const QString& ra :
             {QStringLiteral("123"), QStringLiteral("124"), QStringLiteral("125")})
            AddVoter(db, QStringLiteral("ALUNO ") + ra, ra, QStringLiteral("NAO"));
        // The audio table is dropped after seeding, so the first release and vote meet a database
        // without it.
        db.Exec(QStringLiteral("drop table liberacao_audio"));
        // Releases one voter, with or without audio, records a vote without setting DATA_HORA, and
        // checks the vote got the start day, the voter "SIM" and no request left.
        const auto voteFor = [&](const QString& ra, bool audio) {
            const qint32 voter = VoterId(db, ra);
            QCOMPARE(TVoterRelease::New()->Release(voter, audio).outcome,
                     ReleaseResult::Outcome::Released);
            QCOMPARE(VoterAudio::IsRequested(voter), audio);
            auto vote = std::make_shared<TModelVotacao>();
            vote->VOTO = QStringLiteral("BR");
            QCOMPARE(int(TVoteRecorder::New()->Record(voter, vote)), int(VoteOutcome::Stored));
            QCOMPARE(vote->DATA_HORA.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     QStringLiteral("2024-03-05 00:00:00"));
            QCOMPARE(VotouOf(db, ra), QStringLiteral("SIM"));
            QVERIFY(!VoterAudio::IsRequested(voter));
        };
        voteFor(QStringLiteral("123"), false);
        // After a release and a vote without audio the table still does not exist: neither step
        // creates it.
        QVERIFY(!TConnection::New()->GetConnection().tables().contains(
            QStringLiteral("liberacao_audio"), Qt::CaseInsensitive));
        // This release asks for audio and so makes the table; its vote then removes the request.
        voteFor(QStringLiteral("124"), true);
        voteFor(QStringLiteral("125"), false);
        // No request remains, and all three votes carry the start day at midnight.
        QCOMPARE(db.Count(QStringLiteral("liberacao_audio")), 0);
        QCOMPARE(db.Select(QStringLiteral("select count(*) as N from votacao where SITUACAO = '' "
                                          "and DATA_HORA = '2024-03-05 00:00:00'"))
                     .FieldValue(QStringLiteral("N"))
                     .toInt(),
                 3);
    }

    // On MariaDB the check inside a release or a vote keeps the open shift locked until the
    // transaction ends, so the shift cannot be closed under it, and locks nothing of the votes
    // or the events, so booths do not wait on each other's checks.
    void checkLocksTheShiftOnly() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        AddRunningElection(db);
        // The transaction holds its own connection; db's statements below run on another one, as a
        // second booth would.
        TTransaction transaction;
        // The check passes with a running election, and its locks are held from here until
        // Rollback.
        QCOMPARE(int(ElectionGate::Check(transaction.Connection())),
                 int(ElectionGate::Refusal::None));
        // One second on db's session, so a blocked statement fails quickly instead of waiting the
        // server's default.
        db.Exec(QStringLiteral("set innodb_lock_wait_timeout = 1"));
        // Runs a statement on db and returns the error text, or an empty string when it succeeded.
        const auto run = [&db](const QString& sql) {
            try {
                db.Exec(sql);
            } catch (const std::exception& error) {
                return ErrorText(error);
            }
            return QString();
        };
        // Updating the open shift, even to the same status, waits on the check's lock and times
        // out.
        QVERIFY(run(QStringLiteral("update turno set STATUS = 'ABERTO' where STATUS = 'ABERTO'"))
                    .contains(QStringLiteral("Lock wait timeout")));
        // A vote row with a fixed ID and an event row insert without waiting: the check locked
        // nothing in votacao.
        QCOMPARE(run(QStringLiteral("insert into votacao (ID, DATA_HORA, RA, VOTO, SITUACAO) "
                                    "values (1900000000, '2024-03-05 00:00:00', '', '12', '')")),
                 QString());
        QCOMPARE(run(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                                    "('2024-03-05 17:00:00', '', '', 'ENCERRADA')")),
                 QString());
        // Rolling back ends the transaction and frees the shift's lock.
        transaction.Rollback();
    }
};

QTEST_MAIN(TestElectionServices)
#include "tst_services.moc"
