/*
 * Exercises TTransaction and DbDialect on a fresh TempInstallation and TestDatabase per test, made
 * current through QUORVIX_USE_DATABASE, and most tests repeat for each engine TestEngines
 * provides. Writes go through TQuery, and the open or closed state of a transaction is read
 * through IsOpen. The tests cover commit versus rollback at scope exit, a commit refused after a
 * swallowed error, a refused nested transaction, SQLite taking the write lock at begin, counter
 * resets, and the table names and VACUUM calls the dialect refuses. ErrorOf turns a thrown error
 * into text so expected messages compare as strings.
 */
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>
#include <optional>

namespace {

// Returns the ErrorText of any std::exception the action throws, or the fixed "(nenhum erro)" when
// it throws nothing. Exceptions not derived from std::exception are not caught here.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return ErrorText(error);
    }
    return QStringLiteral("(nenhum erro)");
}

// Inserts one voter with VOTOU set to 'NAO' and returns the id the database gave the row, which
// the counter tests compare.
qint64 AddVoterId(const QString& name) {
    return TQuery::New()
        ->SQL(QStringLiteral("insert into eleitores (NOME, VOTOU) values (:NOME, 'NAO')"))
        .SetParam(QStringLiteral("NOME"), name)
        .ExecSQL()
        .LastInsertId();
}

void AddVoter(const QString& name) {
    AddVoterId(name);
}

} // namespace

class TestTransaction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Test mode keeps QStandardPaths locations apart from the user's real ones for the whole
        // run. The title is set once here because every test uses it.
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    void commitKeepsAndScopeExitRollsBack_data() { TestEngines::AddEngineRows(); }
    void commitKeepsAndScopeExitRollsBack() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        {
            // Commit closes the transaction, so leaving this scope must not undo the insert.
            TTransaction transaction;
            AddVoter(QStringLiteral("MANTIDO"));
            transaction.Commit();
            QVERIFY(!transaction.IsOpen());
        }
        // Leaving the lambda through the exception rolls back the second insert. The error still
        // reaches ErrorOf with its own text unchanged.
        QCOMPARE(ErrorOf([] {
                     TTransaction transaction;
                     AddVoter(QStringLiteral("DESFEITO"));
                     throw QuorvixError(QStringLiteral("falha no meio"));
                 }),
                 QStringLiteral("falha no meio"));
        // Exactly one row, "MANTIDO", proves both halves: the committed row stayed and the
        // rolled-back row is gone.
        const DataSet rows = db.Select(QStringLiteral("select NOME from eleitores"));
        QCOMPARE(rows.RecordCount(), 1);
        QCOMPARE(rows.FieldByName(QStringLiteral("NOME")), QStringLiteral("MANTIDO"));
    }

    // A step whose error somebody swallowed must not let the other steps be kept.
    void swallowedFailureStopsTheCommit_data() { TestEngines::AddEngineRows(); }
    void swallowedFailureStopsTheCommit() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        TTransaction transaction;
        AddVoter(QStringLiteral("PRIMEIRO"));
        // The insert into a missing table fails and its error is dropped here, yet the open
        // transaction must still refuse to commit afterwards.
        try {
            TQuery::New()->SQL(QStringLiteral("insert into naoexiste values (1)")).ExecSQL();
        } catch (const QuorvixError&) {
        }
        // Commit rolls everything back, throws with "A operação foi desfeita: " before the text,
        // and closes the transaction. The count of 0 shows the earlier good insert was undone too.
        const QString error = ErrorOf([&] { transaction.Commit(); });
        QVERIFY2(error.startsWith(QStringLiteral("A operação foi desfeita: ")), qPrintable(error));
        QVERIFY(!transaction.IsOpen());
        QCOMPARE(db.Count(QStringLiteral("eleitores")), 0);
        // The connection is usable again.
        AddVoter(QStringLiteral("DEPOIS"));
        QCOMPARE(db.Count(QStringLiteral("eleitores")), 1);
    }

    void nestedTransactionIsRefused() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        TTransaction outer;
        // A second TTransaction on the same connection throws from its constructor, and the outer
        // one stays open afterwards.
        QCOMPARE(ErrorOf([] { TTransaction inner; }),
                 QStringLiteral("Já existe uma transação em andamento nesta conexão"));
        QVERIFY(outer.IsOpen());
    }

    // Another process must wait at its own begin, not fail between a read and a write.
    void sqliteTakesTheWriteLockAtBegin() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        TTransaction transaction;
        {
            // A separately named connection to the same file plays the other process. A busy
            // timeout of 0 makes it fail at once instead of waiting.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                           QStringLiteral("other-process"));
            other.setDatabaseName(db.Name());
            other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QVERIFY(other.open());
            QSqlQuery begin(other);
            // BEGIN IMMEDIATE needs the write lock. Its "locked" failure shows the open
            // TTransaction already holds that lock before any write.
            QVERIFY(!begin.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY2(begin.lastError().text().contains(QStringLiteral("locked")),
                     qPrintable(begin.lastError().text()));
            other.close();
        }
        // Called only after the QSqlDatabase copy has left its scope, since Qt warns when a
        // connection is removed while a handle still refers to it.
        QSqlDatabase::removeDatabase(QStringLiteral("other-process"));
        transaction.Rollback();
    }

    // Crosses every engine with a reset done alone and one done inside a transaction that is then
    // committed.
    void counterStartsAgainAtOne_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<bool>("inTransaction");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, "alone")) << engine << false;
            QTest::newRow(TestEngines::RowName(engine, "in a transaction")) << engine << true;
        }
    }

    void counterStartsAgainAtOne() {
        QFETCH(DbEngine, engine);
        QFETCH(bool, inTransaction);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        for (const char* name : {"A", "B", "C"})
            AddVoter(QString::fromLatin1(name));
        // std::optional lets one body run with or without a transaction, and emplace begins one
        // only on the "in a transaction" rows.
        std::optional<TTransaction> transaction;
        if (inTransaction)
            transaction.emplace();
        TQuery::New()->SQL(QStringLiteral("delete from eleitores")).ExecSQL();
        DbDialect::ResetCounter(TConnection::New()->GetConnection(), QStringLiteral("eleitores"));
        if (transaction)
            transaction->Commit();
        // The new row must get id 1 whether the reset ran alone or was committed together with the
        // delete.
        QCOMPARE(AddVoterId(QStringLiteral("NOVO")), qint64(1));
    }

    void rolledBackResetKeepsTheCounter_data() { TestEngines::AddEngineRows(); }
    void rolledBackResetKeepsTheCounter() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        for (const char* name : {"A", "B", "C"})
            AddVoter(QString::fromLatin1(name));
        {
            // The transaction is destroyed without Commit, so the delete and the counter reset
            // both roll back.
            TTransaction transaction;
            TQuery::New()->SQL(QStringLiteral("delete from eleitores")).ExecSQL();
            DbDialect::ResetCounter(transaction.Connection(), QStringLiteral("eleitores"));
        }
        QCOMPARE(db.Count(QStringLiteral("eleitores")), 3);
        // Three rows remain and the next id is 4, continuing after A, B and C at 1 to 3, so the
        // reset was undone along with the delete.
        QCOMPARE(AddVoterId(QStringLiteral("D")), qint64(4));
    }

    void dialectRefusals_data() { TestEngines::AddEngineRows(); }
    void dialectRefusals() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QSqlDatabase connection = TConnection::New()->GetConnection();
        // The whole given string is echoed back as a missing table's name, including one that
        // carries a second statement after a semicolon.
        QCOMPARE(ErrorOf([&] { DbDialect::ResetCounter(connection, QStringLiteral("naoexiste")); }),
                 QStringLiteral("Tabela inexistente: naoexiste"));
        QCOMPARE(ErrorOf([&] {
                     DbDialect::ResetCounter(connection, QStringLiteral("eleitores; drop table x"));
                 }),
                 QStringLiteral("Tabela inexistente: eleitores; drop table x"));
        // VACUUM outside a transaction must pass on every engine. Inside the open transaction
        // below, SQLite refuses with its own message, while the other engines report no error.
        DbDialect::Vacuum(connection);
        TTransaction transaction;
        const QString vacuum = ErrorOf([&] { DbDialect::Vacuum(connection); });
        if (engine == DbEngine::SQLite)
            QCOMPARE(vacuum,
                     QStringLiteral("VACUUM não pode ser executado dentro de uma transação"));
        else
            QCOMPARE(vacuum, QStringLiteral("(nenhum erro)"));
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
