#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/SqlStatement.h"
#include "data/RegistryPhase.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QStandardPaths>
#include <QtTest>

using RegistryPhase::Change;
using RegistryPhase::Refusal;
using RegistryPhase::Registry;

namespace {

void AddEvents(TestDatabase& db, const QStringList& events) {
    for (const QString& event : events)
        db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) "
                               "values ('2024-05-10 08:00:00', '', '', :S)"),
                {{QStringLiteral("S"), event}});
}

// One letter per registry and change, in the order of the enums: '-' allowed, 'R' refused while
// running, 'F' refused once finished.
char Letter(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return '-';
    case Refusal::Running:
        return 'R';
    case Refusal::Finished:
        return 'F';
    }
    return '?';
}

void AddVoterThroughProgram(const QString& name) {
    TQuery::New()
        ->SQL(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) "
                             "values ('1A', :NOME, '1', '1', 'NAO')"))
        .SetParam(QStringLiteral("NOME"), name)
        .ExecSQL();
}

// The election start's own write, from another program, on the fixture's connection: it must
// not get through while a change holds the phase (a lock wait is cut short to a refusal).
QString StartFromElsewhere(TestDatabase& db) {
    try {
        if (db.Engine() == DbEngine::MariaDB)
            db.Exec(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        else
            db.Exec(QStringLiteral("pragma busy_timeout = 0"));
        db.Begin();
        AddEvents(db, {QStringLiteral("INICIADA")});
        db.Commit();
        return QString();
    } catch (const std::exception& error) {
        try {
            db.Exec(QStringLiteral("rollback"));
        } catch (const std::exception&) {
        }
        return ErrorText(error);
    }
}

} // namespace

class TestRegistryPhase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // Registries as the start form and the lists offer them: voters and slates only before the
    // start; poll workers and the school may still be added while it runs; nothing after the
    // close. The import from the start until the events are cleared ("Nova Eleição").
    void rules_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QStringList>("events");
        // Voters, slates, poll workers, school; each insert, update, delete.
        QTest::addColumn<QString>("registries");
        QTest::addColumn<QChar>("import");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "not started")
                << QStringList() << QStringLiteral("--- --- --- ---") << QChar('-');
            TestEngines::NewRow(engine, "running")
                << QStringList{"INICIADA"} << QStringLiteral("RRR RRR -RR -RR") << QChar('R');
            TestEngines::NewRow(engine, "closed")
                << QStringList{"INICIADA", "ENCERRADA"} << QStringLiteral("FFF FFF FFF FFF")
                << QChar('F');
            // Neither running nor finished for every window, yet an election was started.
            TestEngines::NewRow(engine, "two starts")
                << QStringList{"INICIADA", "INICIADA"} << QStringLiteral("--- --- --- ---")
                << QChar('R');
        }
    }

    void rules() {
        QFETCH(DbEngine, engine);
        QFETCH(QStringList, events);
        QFETCH(QString, registries);
        QFETCH(QChar, import);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddEvents(db, events);
        QSqlDatabase program = TConnection::New()->GetConnection();
        QString found;
        for (Registry registry :
             {Registry::Voters, Registry::Slates, Registry::PollWorkers, Registry::School}) {
            if (!found.isEmpty())
                found += QLatin1Char(' ');
            for (Change change : {Change::Insert, Change::Update, Change::Delete})
                found += QLatin1Char(Letter(RegistryPhase::Check(program, registry, change)));
        }
        QCOMPARE(found, registries);
        QCOMPARE(QChar(QLatin1Char(Letter(RegistryPhase::CheckImport(program)))), import);
    }

    // The write runs and is committed only when the phase allows it; a failing write is undone.
    void writeStandsWithItsCheck_data() { TestEngines::AddEngineRows(); }

    void writeStandsWithItsCheck() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QString voters = QStringLiteral("eleitores");

        QCOMPARE(RegistryPhase::Write(Registry::Voters, Change::Insert,
                                      [] { AddVoterThroughProgram(QStringLiteral("ANA")); }),
                 Refusal::None);
        QCOMPARE(db.Count(voters), 1);
        QVERIFY_THROWS_EXCEPTION(QuorvixError,
                                 RegistryPhase::Write(Registry::Voters, Change::Insert, [] {
                                     AddVoterThroughProgram(QStringLiteral("BIA"));
                                     throw QuorvixError(QStringLiteral("falhou"));
                                 }));
        QCOMPARE(db.Count(voters), 1);

        AddEvents(db, {QStringLiteral("INICIADA")});
        bool ran = false;
        QCOMPARE(RegistryPhase::Write(Registry::Voters, Change::Insert, [&ran] { ran = true; }),
                 Refusal::Running);
        QVERIFY(!ran);
        // Refused, the transaction is gone: the next one begins on the same connection.
        QCOMPARE(RegistryPhase::Write(Registry::PollWorkers, Change::Insert,
                                      [] { AddVoterThroughProgram(QStringLiteral("CAIO")); }),
                 Refusal::None);
        QCOMPARE(db.Count(voters), 2);
    }

    // A change holds the phase it read until its commit: a start from another program meanwhile
    // waits (here: gives up), and once the change is committed it gets through.
    void startWaitsForChange_data() { TestEngines::AddEngineRows(); }

    void startWaitsForChange() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        QString duringChange = QStringLiteral("não tentou");
        QCOMPARE(RegistryPhase::Write(Registry::Slates, Change::Insert,
                                      [&db, &duringChange] {
                                          AddVoterThroughProgram(QStringLiteral("ANA"));
                                          duringChange = StartFromElsewhere(db);
                                      }),
                 Refusal::None);
        QVERIFY2(!duringChange.isEmpty(), "the start got through while a change was open");
        QCOMPARE(db.Count(QStringLiteral("votacao")), 0);
        QCOMPARE(StartFromElsewhere(db), QString());
        QCOMPARE(db.Count(QStringLiteral("votacao")), 1);
    }

    // A start in progress elsewhere (its row written, not yet committed) is waited for, never
    // read past: the change does not go ahead on the phase before the start.
    void changeWaitsForStart_data() { TestEngines::AddEngineRows(); }

    void changeWaitsForStart() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        QSqlDatabase program = TConnection::New()->GetConnection();
        // Cut the program's wait short, as the start stays open for the whole test.
        SqlStatement::Run(program,
                          engine == DbEngine::MariaDB
                              ? QStringLiteral("set session innodb_lock_wait_timeout = 1")
                              : QStringLiteral("pragma busy_timeout = 0"),
                          SqlParams());
        db.Begin();
        AddEvents(db, {QStringLiteral("INICIADA")});
        bool ran = false;
        QVERIFY_THROWS_EXCEPTION(
            QuorvixError,
            RegistryPhase::Write(Registry::Voters, Change::Insert, [&ran] { ran = true; }));
        QVERIFY(!ran);
        db.Commit();
        QCOMPARE(RegistryPhase::Write(Registry::Voters, Change::Insert, [&ran] { ran = true; }),
                 Refusal::Running);
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestRegistryPhase)
#include "tst_registryphase.moc"
