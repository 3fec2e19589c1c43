#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "data/ModelVotacao.h"
#include "rules/BoothName.h"
#include "rules/BoothRegistry.h"
#include "rules/VoteRecorder.h"
#include "tests/rules/BoothRegistryElection.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QSettings>
#include <QtTest>

using namespace BoothRegistryTest;
using namespace ElectionSeed;

namespace {

struct SeededRow {
    QString nome;
    bool here = true;
    int silentFor = 0;
    QString heldRa;
};

} // namespace

Q_DECLARE_METATYPE(QList<SeededRow>)

class TestBoothRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which row a booth that starts takes: a silent row of this computer only (renamed or not,
    // with its voter); never a row of another computer, nor the row of a booth still running
    // here; and rows silent for a day go.
    void registerTakesBackOnlyThisComputersDeadRow_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QList<SeededRow>>("seeded");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QStringList>("rows");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "a booth of this computer died holding a voter")
                << QString() << QList<SeededRow>{{"Cabine 1", true, Silent, "1001"}} << "Cabine 1"
                << "1001" << QStringList{"Cabine 1/1001/aqui"};
            TestEngines::NewRow(engine, "renamed, and the name was changed since")
                << "Sala 12" << QList<SeededRow>{{"Sala 7", true, Silent, "1002"}} << "Sala 7"
                << "1002" << QStringList{"Sala 7/1002/aqui"};
            TestEngines::NewRow(engine, "of the dead rows here, the one with this booth's name")
                << "Sala 12"
                << QList<SeededRow>{{"Cabine 1", true, Silent, "1001"},
                                    {"Sala 12", true, Silent, "1002"}}
                << "Sala 12"
                << "1002" << QStringList{"Cabine 1/1001/aqui", "Sala 12/1002/aqui"};
            TestEngines::NewRow(engine, "a silent row of another computer stays its own")
                << QString() << QList<SeededRow>{{"Cabine 1", false, Silent, "1001"}} << "Cabine 2"
                << "1002" << QStringList{"Cabine 1/1001/outra", "Cabine 2/1002/aqui"};
            TestEngines::NewRow(engine, "a running booth of this computer keeps its row")
                << QString() << QList<SeededRow>{{"Cabine 1", true, 0, "1001"}} << "Cabine 2"
                << "1002" << QStringList{"Cabine 1/1001/aqui", "Cabine 2/1002/aqui"};
            TestEngines::NewRow(engine, "another computer's row named as this booth")
                << "Sala 12" << QList<SeededRow>{{"Sala 12", false, Silent, ""}} << "Cabine 1"
                << "1001" << QStringList{"Sala 12//outra", "Cabine 1/1001/aqui"};
            TestEngines::NewRow(engine, "rows silent for a day go, here and elsewhere")
                << QString()
                << QList<SeededRow>{{"Cabine 1", false, TwoDays, "1001"},
                                    {"Cabine 2", true, TwoDays, "1002"}}
                << "Cabine 1"
                << "1001" << QStringList{"Cabine 1/1001/aqui"};
        }
    }
    void registerTakesBackOnlyThisComputersDeadRow() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, preferred);
        QFETCH(QList<SeededRow>, seeded);
        QFETCH(QString, name);
        QFETCH(QString, shows);
        QFETCH(QStringList, rows);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        if (!preferred.isEmpty())
            TBoothRegistry::SetPreferredName(preferred);
        QList<qint32> seededIds;
        for (const SeededRow& row : seeded)
            seededIds << election.AddBoothRow(row.nome, row.here ? Here : Elsewhere, row.silentFor,
                                              row.heldRa);

        TBoothRegistry booth;
        booth.Register();
        QCOMPARE(booth.Name(), name);
        // A taken-back row comes under a new ID: the booth that left it cannot write to it.
        QVERIFY(!seededIds.contains(booth.Id()));
        const qint32 voter = booth.Poll();
        QCOMPARE(voter == 0 ? QString()
                            : election.db
                                  .Select(QStringLiteral("select RA from eleitores where ID = :ID"),
                                          {{QStringLiteral("ID"), voter}})
                                  .FieldByName(QStringLiteral("RA")),
                 shows);
        QCOMPARE(election.Rows(), rows);
    }

    // A booth restarted here before its old row fell silent made a row of its own; once the old
    // row is silent, the free booth takes its voter and clears the dead rows of this computer,
    // and only those.
    void freeBoothClearsThisComputersDeadRows_data() { TestEngines::AddEngineRows(); }
    void freeBoothClearsThisComputersDeadRows() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        const qint32 old =
            election.AddBoothRow(QStringLiteral("Cabine 1"), Here, 0, QStringLiteral("1001"));
        election.AddBoothRow(QStringLiteral("Cabine 5"), Elsewhere, Silent, QStringLiteral("1002"));
        TBoothRegistry booth;
        booth.Register();
        QCOMPARE(booth.Name(), QStringLiteral("Cabine 2"));
        // The old row still looks alive: its voter waits for it, and the free booth takes the
        // voter nobody holds.
        QCOMPARE(booth.Poll(), VoterId(election.db, QStringLiteral("1003")));
        SetVotou(election.db, QStringLiteral("1003"), QStringLiteral("SIM"));
        QCOMPARE(booth.Poll(), 0);

        election.MakeSilent(old, Silent);
        election.AddBoothRow(QStringLiteral("Cabine 3"), Here, Silent);
        QCOMPARE(booth.Poll(), VoterId(election.db, QStringLiteral("1001")));
        QCOMPARE(election.Rows(), (QStringList{"Cabine 5/1002/outra", "Cabine 2/1001/aqui"}));
        QCOMPARE(booth.Poll(), VoterId(election.db, QStringLiteral("1001")));
    }

    // A booth with nobody released, as it waits most of the day: its poll is one statement that
    // finds the released voters through the index on VOTOU (never reading through the voters),
    // and writes nothing; the only write of a waiting booth is its sign of life, from its own
    // thread and connection.
    void waitingPollSearchesTheIndexAndWritesNothing_data() { TestEngines::AddEngineRows(); }
    void waitingPollSearchesTheIndexAndWritesNothing() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        const bool sqlite = engine == DbEngine::SQLite;
        election.db.Exec(QStringLiteral("update eleitores set VOTOU = 'SIM'"));
        for (int voter = 0; voter < 300; ++voter)
            AddVoter(election.db, QStringLiteral("ELEITOR %1").arg(voter),
                     QString::number(5000 + voter),
                     voter % 2 ? QStringLiteral("SIM") : QStringLiteral("NAO"));
        if (sqlite)
            election.db.Exec(QStringLiteral("analyze"));
        TBoothRegistry booth;
        booth.Register();
        QCOMPARE(booth.Poll(), 0);

        const QSqlDatabase connection = TConnection::New()->GetConnection();
        const auto explain = [&] {
            return TQuery::New()
                ->SQL(
                    (sqlite ? QStringLiteral("explain query plan ") : QStringLiteral("explain ")) +
                    TBoothRegistry::PollStatement(connection))
                .SetParam(QStringLiteral("COMPUTADOR"), Here.toLower())
                .SetParam(QStringLiteral("LIBERADO"), QStringLiteral("LIBERADO"))
                .SetParamInt(QStringLiteral("ID"), booth.Id())
                .Open()
                .DataSet();
        };
        const DataSet plan = explain();
        QStringList steps;
        bool searchedByVotou = false;
        for (int row = 0; row < plan.RecordCount(); ++row) {
            if (sqlite) {
                const QString detail = plan.Value(row, QStringLiteral("detail")).toString();
                steps << detail;
                // e and w are the voters; d and o the few booth rows.
                QVERIFY2(
                    !QRegularExpression(QStringLiteral("^SCAN (e|w)\\b")).match(detail).hasMatch(),
                    qPrintable(detail));
                searchedByVotou =
                    searchedByVotou || (detail.startsWith(QStringLiteral("SEARCH w")) &&
                                        detail.contains(QStringLiteral("eleitores_votou")));
            } else {
                const QString table = plan.Value(row, QStringLiteral("table")).toString();
                const QString type = plan.Value(row, QStringLiteral("type")).toString();
                const QString key = plan.Value(row, QStringLiteral("key")).toString();
                steps << table + QLatin1Char('/') + type + QLatin1Char('/') + key;
                // "ALL" reads the whole table, "index" the whole index.
                if (table == QStringLiteral("e") || table == QStringLiteral("w"))
                    QVERIFY2(type != QStringLiteral("ALL") && type != QStringLiteral("index"),
                             qPrintable(steps.last()));
                searchedByVotou = searchedByVotou || (table == QStringLiteral("w") &&
                                                      key == QStringLiteral("eleitores_votou"));
            }
        }
        QVERIFY2(searchedByVotou, qPrintable(steps.join(QStringLiteral("; "))));

        // The booth's own connection: what it changed, and on MariaDB what it ran.
        const auto counters = [&] {
            QMap<QString, qint64> counts;
            if (sqlite) {
                counts[QStringLiteral("changes")] =
                    TQuery::New()
                        ->SQL(QStringLiteral("select total_changes() as N"))
                        .Open()
                        .DataSet()
                        .FieldValue(QStringLiteral("N"))
                        .toLongLong();
                return counts;
            }
            const DataSet status =
                TQuery::New()
                    ->SQL(QStringLiteral("show session status where Variable_name in "
                                         "('Com_select', 'Com_insert', 'Com_insert_select', "
                                         "'Com_update', 'Com_update_multi', 'Com_delete', "
                                         "'Com_delete_multi', 'Com_replace')"))
                    .Open()
                    .DataSet();
            for (int row = 0; row < status.RecordCount(); ++row) {
                const QString name = status.Value(row, QStringLiteral("Variable_name")).toString();
                counts[name == QStringLiteral("Com_select") ? name : QStringLiteral("changes")] +=
                    status.Value(row, QStringLiteral("Value")).toLongLong();
            }
            return counts;
        };
        constexpr int Polls = 5;
        const QMap<QString, qint64> before = counters();
        for (int poll = 0; poll < Polls; ++poll)
            QCOMPARE(booth.Poll(), 0);
        const QMap<QString, qint64> after = counters();
        QCOMPARE(after.value(QStringLiteral("changes")), before.value(QStringLiteral("changes")));
        if (!sqlite) {
            // One statement per poll; the reading of the counters is a "show", not a select.
            QCOMPARE(after.value(QStringLiteral("Com_select")) -
                         before.value(QStringLiteral("Com_select")),
                     qint64(Polls));
        }

        // A voter released meanwhile is still found by that one statement.
        SetVotou(election.db, QStringLiteral("1002"), QStringLiteral("LIBERADO"));
        QCOMPARE(booth.Poll(), VoterId(election.db, QStringLiteral("1002")));
    }

    // A booth whose row was taken back (it gave no sign, and came back) is a booth without a
    // row: it cannot vote for the voter it showed, and registers anew at its next poll.
    void boothWhoseRowWasTakenBackRegistersAnew_data() { TestEngines::AddEngineRows(); }
    void boothWhoseRowWasTakenBackRegistersAnew() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        const qint32 old =
            election.AddBoothRow(QStringLiteral("Cabine 1"), Here, Silent, QStringLiteral("1001"));
        TBoothRegistry booth;
        booth.Register();
        QCOMPARE(booth.Poll(), VoterId(election.db, QStringLiteral("1001")));

        // The booth that left the row: its sign reaches no row, and its vote is refused.
        QCOMPARE(election.db.Exec(QStringLiteral("update cabines set SINAL = SINAL where ID = :ID"),
                                  {{QStringLiteral("ID"), old}}),
                 0);
        auto vote = std::make_shared<TModelVotacao>();
        vote->VOTO = QStringLiteral("12");
        QCOMPARE(
            TVoteRecorder::New()->Record(VoterId(election.db, QStringLiteral("1001")), vote, old),
            VoteOutcome::VoterNotReleased);
        QCOMPARE(VotouOf(election.db, QStringLiteral("1001")), QStringLiteral("LIBERADO"));

        // Seen from the booth that came back: its row is gone, it registers anew and takes a
        // voter nobody holds.
        TBoothRegistry revived;
        revived.Register();
        election.db.Exec(QStringLiteral("delete from cabines where ID = :ID"),
                         {{QStringLiteral("ID"), revived.Id()}});
        QCOMPARE(revived.Poll(), VoterId(election.db, QStringLiteral("1002")));
        QCOMPARE(revived.Name(), QStringLiteral("Cabine 2"));
        QCOMPARE(TVoteRecorder::New()->Record(VoterId(election.db, QStringLiteral("1001")), vote,
                                              booth.Id()),
                 VoteOutcome::Stored);
    }

    // The name is kept per computer: a computer sharing the folder neither reads nor overwrites
    // it. The one name earlier versions kept for all goes to this computer unless a booth of
    // another computer carries it.
    void nameKeptPerComputer_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("otherComputersRow");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adopted");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "earlier name, nobody else has it")
                << QString() << "Sala Antiga" << true;
            TestEngines::NewRow(engine, "earlier name, a booth of another computer has it")
                << "Sala Antiga"
                << "Cabine 1" << false;
        }
    }
    void nameKeptPerComputer() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, otherComputersRow);
        QFETCH(QString, name);
        QFETCH(bool, adopted);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        const QString file = election.install.FilePath(QStringLiteral("config/cabine.ini"));
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Cabine/Nome"), QStringLiteral("Sala Antiga"));
            settings.setValue(QStringLiteral("Cabines/") + Elsewhere, QStringLiteral("Sala 3"));
        }
        if (!otherComputersRow.isEmpty())
            election.AddBoothRow(otherComputersRow, Elsewhere, 0);
        {
            TBoothRegistry booth;
            booth.Register();
            QCOMPARE(booth.Name(), name);
            booth.Unregister();
        }
        QCOMPARE(TBoothRegistry::PreferredName(), adopted ? name : QString());
        QSettings settings(file, QSettings::IniFormat);
        QCOMPARE(settings.contains(QStringLiteral("Cabine/Nome")), !adopted);

        // Renamed here: the other computer's name stays, and this booth's name is its own.
        TBoothRegistry::SetPreferredName(QStringLiteral("Sala 12"));
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("Cabines/") + Elsewhere).toString(),
                 QStringLiteral("Sala 3"));
        QCOMPARE(TBoothRegistry::PreferredName(), QStringLiteral("Sala 12"));
        TBoothRegistry booth;
        booth.Register();
        QCOMPARE(booth.Name(), QStringLiteral("Sala 12"));
    }
};

QTEST_MAIN(TestBoothRegistry)
#include "tst_boothregistry.moc"
