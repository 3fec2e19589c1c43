#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/DataBaseMySQLConnector.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"
#include "core/db/Query.h"
#include "core/db/SqlStatement.h"
#include "core/db/Transaction.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <thread>

namespace {

// Runs the action and returns the text ErrorText gives for any std::exception it throws, or the
// fixed "(nenhum erro)" sentinel when it returns normally. Many tests compare against that
// sentinel, so a change to it has to be made everywhere. Exceptions not derived from
// std::exception are not caught and escape to the test.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return ErrorText(error);
    }
    return QStringLiteral("(nenhum erro)");
}

// Asks the server for CONNECTION_ID(), so the id is that of the session the record connection uses
// at this moment. It only makes sense on MariaDB, and a reconnect shows up as a different number.
qint64 SessionId() {
    return TQuery::New()
        ->SQL(QStringLiteral("select CONNECTION_ID() as N"))
        .Open()
        .DataSet()
        .FieldValue(QStringLiteral("N"))
        .toLongLong();
}

// KILL returns before the session is gone.
bool KillSession(TestDatabase& db, qint64 id) {
    // The KILL is issued through the test database's own connection, not through the record
    // connection being killed.
    db.Exec(QStringLiteral("KILL ") + QString::number(id));
    const QString alive =
        QStringLiteral("select ID from information_schema.PROCESSLIST where ID = ") +
        QString::number(id);
    // Polls PROCESSLIST until the session's row is gone, using qWaitFor's default five-second
    // limit; false means the session outlived that wait.
    return QTest::qWaitFor([&] { return db.Select(alive).RecordCount() == 0; });
}

// The optional from text is appended after the select list. With none, the select has no table and
// inserts exactly one row. With " from (select sleep(2)) as pause" the same insert takes about two
// seconds, which gives another thread time to kill the session mid-statement.
QString InsertSlate(const QString& number, const QString& from = QString()) {
    return ErrorOf([&] {
        TQuery::New()
            ->SQL(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) select 'X', :NUMERO") +
                  from)
            .SetParam(QStringLiteral("NUMERO"), number)
            .ExecSQL();
    });
}

// The slates stored in a SQLite file, read by a connection of its own.
int SlatesIn(const QString& file) {
    // Stays -1 when the file cannot be opened or the count query fails, so a caller can tell a
    // failure from an empty table.
    int count = -1;
    {
        // The block scope destroys the QSqlDatabase handle and its query before removeDatabase. If
        // the handle were still alive, Qt would report the connection as still in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("slates-in-file"));
        db.setDatabaseName(file);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("select count(*) from chapas")) && query.next())
            count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("slates-in-file"));
    return count;
}

QVariant Pragma(const QString& name) {
    QSqlQuery query(TConnection::New()->GetConnection());
    if (!query.exec(QStringLiteral("PRAGMA ") + name) || !query.next())
        return {};
    return query.value(0);
}

// The SQLite file's descriptors this process holds open.
int OpenDescriptorsOf(const QString& file) {
    // Compares canonical paths, because the links in /proc/self/fd point at resolved paths; this
    // only works on Linux.
    const QString target = QFileInfo(file).canonicalFilePath();
    int count = 0;
    const QFileInfoList links =
        QDir(QStringLiteral("/proc/self/fd"))
            .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& link : links)
        count += link.symLinkTarget() == target ? 1 : 0;
    return count;
}

// Every row, column and value as a comparable text: name, column type, table, and each value's
// type, nullness and text.
QStringList Described(const DataSet& rows) {
    // The first entry is the comma-joined column list, so differing column names or order fail the
    // comparison before any value is looked at.
    QStringList out{rows.FieldNames().join(u',')};
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const QSqlRecord& row = rows.Row(r);
        for (int c = 0; c < row.count(); ++c) {
            const QSqlField field = row.field(c);
            const QVariant value = field.value();
            // One line per cell holds the field name, the field's declared type, its table, the
            // value's runtime type, whether it is null and its text. Two result sets compare equal
            // only if all of these agree cell by cell.
            out << QStringLiteral("%1 %2 %3 | %4 %5 %6")
                       .arg(field.name(), QString::fromLatin1(field.metaType().name()),
                            field.tableName(), QString::fromLatin1(value.metaType().name()),
                            value.isNull() ? QStringLiteral("null") : QStringLiteral("set"),
                            value.toString());
        }
    }
    return out;
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Test mode makes QStandardPaths return test locations, so nothing the tests write lands
        // in the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    void thousandRequestsLeaveEachParameterOnce() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        const auto connection = TConnection::New();
        // Each of the thousand calls goes through the same connection object; the checks below
        // show that reusing it does not append its parameters again.
        for (int i = 0; i < 1000; ++i)
            QVERIFY(connection->GetConnection().isOpen());
        const QStringList parameters = connection->Parameters();
        // Exactly two parameters, each present once, means repeated requests neither duplicate nor
        // add options.
        QCOMPARE(parameters.count(QStringLiteral("foreign_keys=TRUE")), 1);
        QCOMPARE(parameters.count(QStringLiteral("codepage=UTF8")), 1);
        QCOMPARE(parameters.size(), 2);
    }

    void sqliteConnectionSettings() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        QCOMPARE(Pragma(QStringLiteral("foreign_keys")).toInt(), 1);
        QCOMPARE(Pragma(QStringLiteral("journal_mode")).toString(), QStringLiteral("delete"));
        // A lower bound rather than an exact value: the connection must wait at least five seconds
        // for a locked file before giving up.
        QVERIFY(Pragma(QStringLiteral("busy_timeout")).toInt() >= 5000);
        QCOMPARE(TConnection::New()->GetConnection().databaseName(), db.Name());
    }

    void mariaDBConfigurationAppliesServerSettings() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        const QSqlDatabase connection = TConnection::New()->GetConnection();
        QCOMPARE(connection.driverName(), QStringLiteral("QMYSQL"));
        QCOMPARE(connection.databaseName(), db.Name());
        // Host and port must come from the test environment variables, which shows the connection
        // takes them from the written configuration and not from defaults.
        QCOMPARE(connection.hostName(), qEnvironmentVariable("QUORVIX_TEST_MARIADB_HOST"));
        QCOMPARE(connection.port(), qEnvironmentVariable("QUORVIX_TEST_MARIADB_PORT").toInt());
        // The MariaDB connection carries none of the SQLite-style parameters checked in the first
        // test.
        QVERIFY(TConnection::New()->Parameters().isEmpty());
        const DataSet rows =
            TQuery::New()->SQL(QStringLiteral("select USUARIO from usuarios")).Open().DataSet();
        QCOMPARE(rows.FieldByName(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
    }

    // With TLS set the connection is encrypted; with a CA file the server's certificate must be
    // signed by it, or the connection is refused.
    void mariaDBOverTls_data() {
        // The refusal column holds a substring the error must contain; when it is empty the
        // connection must succeed.
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("sem TLS") << false << ""
                                 << "";
        QTest::newRow("TLS sem CA") << true << ""
                                    << "";
        QTest::newRow("TLS com a CA do servidor") << true << "ca.pem"
                                                  << "";
        QTest::newRow("TLS com outra CA") << true << "other-ca.pem"
                                          << "certificate";
        QTest::newRow("CA inexistente") << true << "nenhuma.pem"
                                        << "Certificado da autoridade (CA) não encontrado";
    }
    void mariaDBOverTls() {
        QFETCH(bool, tls);
        QFETCH(QString, ca);
        QFETCH(QString, refusal);
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        const QString folder = qEnvironmentVariable("QUORVIX_TEST_MARIADB_TLS_DIR");
        // Skips before the configuration is rewritten, so a run without the TLS folder leaves the
        // test database as it was.
        if (folder.isEmpty())
            QSKIP("QUORVIX_TEST_MARIADB_TLS_DIR não informado (scripts/test.sh o define)");
        DatabaseSettings settings = DatabaseConfig::ReadMariaDBNow(DatabaseConfig::FilePath());
        settings.tls = tls;
        // An empty CA name clears the CA file, so the TLS-without-CA row encrypts without checking
        // the server's certificate against a given authority.
        settings.tlsCaFile = ca.isEmpty() ? QString() : QDir(folder).filePath(ca);
        DatabaseConfig::Write(settings);

        // The first GetConnection is made after the rewritten configuration, so it picks up the
        // TLS settings just written.
        const QString error = ErrorOf([] { TConnection::New()->GetConnection(); });
        if (!refusal.isEmpty()) {
            QVERIFY2(error.contains(refusal), qPrintable(error));
            return;
        }
        QCOMPARE(error, QStringLiteral("(nenhum erro)"));
        QSqlQuery query(TConnection::New()->GetConnection());
        QVERIFY(query.exec(QStringLiteral("show status like 'Ssl_cipher'")) && query.next());
        // SHOW STATUS returns Variable_name and Value columns. The cipher in column 1 is empty
        // exactly when the session is not encrypted, which must be the case only for the row
        // without TLS.
        QCOMPARE(query.value(1).toString().isEmpty(), !tls);
    }

    // The server ends the session (restart, idle timeout): the next request connects again,
    // and a transaction that was open cannot be committed as if nothing happened.
    void droppedMariaDBSessionIsReopened() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        // Killing the session the record connection holds and asking again must reach a new
        // session with a different id, without any error from the caller's side.
        const qint64 first = SessionId();
        QVERIFY(KillSession(db, first));
        const qint64 second = SessionId();
        QVERIFY(second != first);

        TTransaction transaction;
        // This insert runs inside the open transaction on the second session and disappears with
        // it when that session is killed.
        TQuery::New()
            ->SQL(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('A', '1')"))
            .ExecSQL();
        QVERIFY(KillSession(db, second));
        // Run on the new session, this step would be kept on its own.
        QCOMPARE(ErrorOf([] {
                     // If this insert were sent to a fresh session it would be committed alone,
                     // without row A. The layer must refuse it with the lost-transaction message
                     // instead.
                     TQuery::New()
                         ->SQL(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values "
                                              "('B', '2')"))
                         .ExecSQL();
                 }),
                 QStringLiteral("Problemas ao acessar a tabela\nA transação foi perdida: a "
                                "conexão com o banco de dados foi reiniciada"));
        // Commit after the lost session must also fail, reporting the work as undone, and the
        // table must stay empty.
        const QString error = ErrorOf([&] { transaction.Commit(); });
        QVERIFY2(error.startsWith(QStringLiteral("A operação foi desfeita: ")), qPrintable(error));
        QCOMPARE(db.Count(QStringLiteral("chapas")), 0);
        // After the failed commit this insert is no longer part of the dead transaction; db.Count
        // sees its row, so it was committed on a working session.
        TQuery::New()
            ->SQL(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('C', '3')"))
            .ExecSQL();
        QCOMPARE(db.Count(QStringLiteral("chapas")), 1);
    }

    // Outside a transaction, a write the server never received goes to a new session: one
    // being prepared, one whose kept statement failed at its reset, and a transaction's start.
    // One the server may have run when the session ended is reported and never sent twice.
    void writesAfterADroppedSession() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        const QString none = QStringLiteral("(nenhum erro)");
        // Each kill here is followed by a write outside any transaction. Such a write never
        // reached the server, so sending it on a new session cannot run it twice, and it must
        // succeed.
        QVERIFY(KillSession(db, SessionId()));
        QCOMPARE(InsertSlate(QStringLiteral("1")), none);
        QVERIFY(KillSession(db, SessionId()));
        QCOMPARE(InsertSlate(QStringLiteral("2")), none);
        QVERIFY(KillSession(db, SessionId()));
        QString inside;
        // The third case: starting a transaction on the dead session must also reconnect, and both
        // the insert inside it and the commit must report no error.
        QCOMPARE(ErrorOf([&inside] {
                     TTransaction transaction;
                     inside = InsertSlate(QStringLiteral("3"));
                     transaction.Commit();
                 }),
                 none);
        QCOMPARE(inside, none);
        const auto numbers = [&db] {
            QStringList numbers;
            const DataSet rows = db.Select(QStringLiteral("select NUMERO from chapas order by 1"));
            for (int row = 0; row < rows.RecordCount(); ++row)
                numbers << rows.Value(row, QStringLiteral("NUMERO")).toString();
            return numbers;
        };
        // All three writes must be stored exactly once, in order "1", "2", "3".
        QCOMPARE(numbers(), (QStringList{"1", "2", "3"}));

        // Killed from another connection while it runs.
        const qint64 running = SessionId();
        // The killer thread builds its own QMYSQL connection from the server details. A
        // QSqlDatabase must be used only in the thread that created it, so the connection is
        // added, used and removed inside the lambda.
        const TestMariaDBServer server = TestMariaDBServer::FromEnvironment();
        std::thread killer([&server, running] {
            {
                QSqlDatabase other =
                    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("killer"));
                other.setHostName(server.host);
                other.setPort(server.port);
                other.setUserName(server.user);
                other.setPassword(server.password);
                if (other.open()) {
                    // The 300 ms pause lets the insert start its two-second sleep before the KILL
                    // arrives, so the session dies while the statement runs. If the connection
                    // fails to open, no kill is sent and the error check below fails.
                    QThread::msleep(300);
                    QSqlQuery(other).exec(QStringLiteral("KILL ") + QString::number(running));
                }
            }
            // Placed after the inner block so the handle named other is already destroyed when the
            // connection is removed.
            QSqlDatabase::removeDatabase(QStringLiteral("killer"));
        });
        const QString error =
            InsertSlate(QStringLiteral("4"), QStringLiteral(" from (select sleep(2)) as pause"));
        killer.join();
        QVERIFY2(error.startsWith(QStringLiteral("Problemas ao acessar a tabela\n")),
                 qPrintable(error));
        // The server may or may not have stored row 4 before the session ended, so zero or one
        // copy is accepted. Two copies would mean the write was sent again on the new session.
        QVERIFY(numbers().count(QStringLiteral("4")) <= 1);
        // A following write must work on a new session and be stored exactly once.
        QCOMPARE(InsertSlate(QStringLiteral("5")), none);
        QCOMPARE(numbers().count(QStringLiteral("5")), 1);
    }

    // The settings are read once and again whenever the file changes, also when another file
    // of the same size and times takes its place (a save through a temporary file).
    void changedConfigurationIsReadAgain() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // The copy gives the configuration a second, valid database file to switch to.
        QVERIFY(QFile::copy(db.Name(), install.FilePath(QStringLiteral("outrosbd.sqlite"))));
        const auto fileOf = [] {
            return QFileInfo(TConnection::New()->GetConnection().databaseName()).fileName();
        };
        QCOMPARE(fileOf(), QStringLiteral("database.sqlite"));
        const QString config = DatabaseConfig::FilePath();
        const QDateTime written = QFileInfo(config).lastModified();
        const qint64 size = QFileInfo(config).size();
        // "database.sqlite" and "outrosbd.sqlite" both have 15 characters, so the rewritten file
        // keeps the same size, as the next line checks.
        TestDatabase::WriteConfig(QString(), QStringLiteral("outrosbd.sqlite"), QString(),
                                  QString(), DbProtocol::SQLite, QStringLiteral("0"),
                                  QStringLiteral("sqlite3_64.dll"));
        QCOMPARE(QFileInfo(config).size(), size);
        QFile replaced(config);
        QVERIFY(replaced.open(QIODevice::ReadWrite));
        // Restoring the old modification time leaves size and time as before. The change must
        // therefore be noticed without relying on those two values.
        QVERIFY(replaced.setFileTime(written, QFileDevice::FileModificationTime));
        replaced.close();
        QCOMPARE(fileOf(), QStringLiteral("outrosbd.sqlite"));
        // A removed file is noticed at once.
        QVERIFY(QFile::remove(config));
        QCOMPARE(ErrorOf([] { TConnection::New()->GetConnection(); }),
                 QStringLiteral("Arquivo não encontrado"));
    }

    // The settings and the database file are looked at when a transaction begins and not by its
    // statements: a configuration changed halfway leaves the transaction whole on its own file,
    // and the next request follows it. A file put in the database's place between two
    // transactions is the one the second uses.
    void transactionChecksOnceAtItsStart() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        const QString other = install.FilePath(QStringLiteral("outrosbd.sqlite"));
        // The second file starts as a copy of the first, with the same tables and rows.
        QVERIFY(QFile::copy(db.Name(), other));
        const auto fileOf = [] {
            return QFileInfo(TConnection::New()->GetConnection().databaseName()).fileName();
        };
        {
            TTransaction transaction;
            QCOMPARE(InsertSlate(QStringLiteral("1")), QStringLiteral("(nenhum erro)"));
            // The configuration switches to the other file halfway through the transaction, while
            // insert 1 is still uncommitted on the first file.
            TestDatabase::WriteConfig(QString(), QStringLiteral("outrosbd.sqlite"), QString(),
                                      QString(), DbProtocol::SQLite, QStringLiteral("0"),
                                      QStringLiteral("sqlite3_64.dll"));
            // Insert 2 must still go to the first file on the transaction's connection, so both
            // rows commit together there.
            QCOMPARE(InsertSlate(QStringLiteral("2")), QStringLiteral("(nenhum erro)"));
            QCOMPARE(ErrorOf([&] { transaction.Commit(); }), QStringLiteral("(nenhum erro)"));
        }
        // Two rows in the original file and none in the other show that nothing in the transaction
        // followed the new configuration.
        QCOMPARE(db.Count(QStringLiteral("chapas")), 2);
        // The first request after the transaction follows the configuration and opens the other
        // file.
        QCOMPARE(fileOf(), QStringLiteral("outrosbd.sqlite"));
        QCOMPARE(SlatesIn(other), 0);

        // A copy with one slate renamed over the file between two transactions.
        {
            TTransaction transaction;
            // Row 3 lands in the other file, which the configuration now names.
            QCOMPARE(InsertSlate(QStringLiteral("3")), QStringLiteral("(nenhum erro)"));
            transaction.Commit();
        }
        const QString copy = install.FilePath(QStringLiteral("copia.sqlite"));
        // The copy is of the original file, holding rows 1 and 2. Renaming it over the other file
        // drops row 3 and replaces the file while the connection may still hold the old one.
        QVERIFY(QFile::copy(db.Name(), copy));
        QVERIFY(std::rename(qPrintable(copy), qPrintable(other)) == 0);
        {
            TTransaction transaction;
            QCOMPARE(InsertSlate(QStringLiteral("4")), QStringLiteral("(nenhum erro)"));
            transaction.Commit();
        }
        const auto slatesNumbered = [](const QString& number) {
            return TQuery::New()
                ->SQL(QStringLiteral("select count(*) as N from chapas where NUMERO = :NUMERO"))
                .SetParam(QStringLiteral("NUMERO"), number)
                .Open()
                .DataSet()
                .FieldValue(QStringLiteral("N"))
                .toInt();
        };
        // The second transaction must have opened the replaced file. Row 3 is gone, row 4 is
        // there, and the file counted on its own holds 1, 2 and 4, three rows.
        QCOMPARE(slatesNumbered(QStringLiteral("3")), 0);
        QCOMPARE(slatesNumbered(QStringLiteral("4")), 1);
        QCOMPARE(SlatesIn(other), 3);
    }

    // Statements stay prepared per connection: they keep working after the connection is
    // closed and opened again and after their table is dropped and made again.
    void keptStatementsFollowTheConnection_data() { TestEngines::AddEngineRows(); }
    void keptStatementsFollowTheConnection() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The same text and parameter each time, so every call after the first can reuse the
        // statement kept for this SQL.
        const auto count = [] {
            return TQuery::New()
                ->SQL(QStringLiteral("select count(*) as N from chapas where NUMERO = :NUMERO"))
                .SetParam(QStringLiteral("NUMERO"), QStringLiteral("12"))
                .Open()
                .DataSet()
                .FieldValue(QStringLiteral("N"))
                .toInt();
        };
        QCOMPARE(count(), 0);
        // The row goes in through the test database's own connection, yet the kept statement sees
        // it at once.
        db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('A', '12')"));
        QCOMPARE(count(), 1);
        // After Disconnect the next count has to open the connection again; the kept statement
        // must either come along or be prepared again without error.
        TConnection::Disconnect();
        QCOMPARE(count(), 1);
        // A statement the engine refuses leaves the others usable.
        QVERIFY(ErrorOf([] {
                    // A statement the engine rejects must fail wrapped and must not spoil the kept
                    // count statement, as the next comparison checks.
                    TQuery::New()->SQL(QStringLiteral("select * from semtabela")).Open();
                }).startsWith(QStringLiteral("Problemas ao acessar a tabela")));
        QCOMPARE(count(), 1);
        // After the thread's connections are released, the count must still run and see the
        // deletion made through the other connection.
        DbConnections::ReleaseThisThread();
        db.Exec(QStringLiteral("delete from chapas"));
        QCOMPARE(count(), 0);
    }

    void configurationErrors_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("expected");
        // An empty protocol writes no configuration file at all, giving the missing-file case.
        QTest::newRow("no configuration file")
            << QString() << QString() << QStringLiteral("Arquivo não encontrado");
        QTest::newRow("unknown protocol")
            << QStringLiteral("oracle-9") << QStringLiteral("database.sqlite")
            << QStringLiteral("Protocolo de banco de dados desconhecido: oracle-9");
        // The {file} placeholder is replaced by the test with the native path of the configuration
        // file.
        QTest::newRow("empty database element")
            << DbProtocol::SQLite << QString()
            << QStringLiteral("Não foi possível ler um ou mais elementos de {file}: o elemento "
                              "<DataBase> (\"Nome do banco\") está vazio");
    }

    void configurationErrors() {
        QFETCH(QString, protocol);
        QFETCH(QString, database);
        QFETCH(QString, expected);
        TempInstallation install;
        expected.replace(QStringLiteral("{file}"),
                         QDir::toNativeSeparators(DatabaseConfig::FilePath()));
        // The database file itself exists in every row, so each error comes only from the
        // configuration.
        QVERIFY(QFile::copy(install.FilePath(QStringLiteral("void.sqlite")),
                            install.FilePath(QStringLiteral("database.sqlite"))));
        if (!protocol.isEmpty())
            TestDatabase::WriteConfig(QString(), database, QString(), QString(), protocol,
                                      QStringLiteral("0"), QStringLiteral("sqlite3_64.dll"));
        QCOMPARE(ErrorOf([] { TConnection::New()->GetConnection(); }), expected);
        // The record layer's query wraps it.
        QCOMPARE(ErrorOf([] { TQuery::New()->SQL(QStringLiteral("select 1")); }),
                 QStringLiteral("Problema na conexão com banco de dados.\n\n") + expected);
    }

    void missingSQLiteFileIsNotCreated() {
        TempInstallation install;
        TestDatabase::WriteConfig(QString(), QStringLiteral("database.sqlite"), QString(),
                                  QString(), DbProtocol::SQLite, QStringLiteral("0"),
                                  QStringLiteral("sqlite3_64.dll"));
        // The configuration names a file that is absent. Opening must fail and, unlike a plain
        // SQLite open, must not leave an empty database behind, as the next check confirms.
        const QString error = ErrorOf([] { TConnection::New()->GetConnection(); });
        QVERIFY2(error.startsWith(QStringLiteral("Arquivo do banco de dados não encontrado: ")),
                 qPrintable(error));
        QVERIFY(!QFile::exists(install.FilePath(QStringLiteral("database.sqlite"))));
    }

    // Each test folder has its own file: the shared connection follows the configuration.
    void connectionFollowsTheConfiguredDatabase() {
        TempInstallation first;
        TestDatabase firstDb(first, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(firstDb);
        TQuery::New()
            ->SQL(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('A', '1')"))
            .ExecSQL();
        QCOMPARE(firstDb.Count(QStringLiteral("chapas")), 1);
        {
            // The nested installation's database becomes current within this block. Its empty
            // table shows the shared connection moved to the second file.
            TempInstallation second;
            TestDatabase secondDb(second, DbEngine::SQLite);
            QUORVIX_USE_DATABASE(secondDb);
            const DataSet rows =
                TQuery::New()->SQL(QStringLiteral("select * from chapas")).Open().DataSet();
            QCOMPARE(rows.RecordCount(), 0);
        }
        // Once the inner block ends, the first database still holds exactly its own row, untouched
        // by the second.
        QCOMPARE(firstDb.Count(QStringLiteral("chapas")), 1);
    }

    void queryErrorsAreWrapped_data() { TestEngines::AddEngineRows(); }
    void queryErrorsAreWrapped() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QString error =
            ErrorOf([] { TQuery::New()->SQL(QStringLiteral("select * from naoexiste")).Open(); });
        QVERIFY2(error.startsWith(QStringLiteral("Problemas ao acessar a tabela\n")),
                 qPrintable(error));
        // The engine's message must come through inside the wrapped error, so the missing table
        // name is still visible.
        QVERIFY2(error.contains(QStringLiteral("naoexiste")), qPrintable(error));
        const QString missing = ErrorOf([] {
            // The :ID placeholder is never given a value, so the query must fail before execution
            // with the parameter named.
            TQuery::New()->SQL(QStringLiteral("select * from chapas where ID = :ID")).Open();
        });
        QCOMPARE(missing, QStringLiteral("Problemas ao acessar a tabela\nParâmetro sem valor: ID"));
    }

    void parametersAreBoundByNameWithoutCase_data() { TestEngines::AddEngineRows(); }
    void parametersAreBoundByNameWithoutCase() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // One query object is reused for the insert and the select, so SQL must reset the
        // parameters between statements.
        const auto query = TQuery::New();
        // A quote inside the value stays a value; a colon inside a literal is no parameter.
        query
            ->SQL(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values (:DESCRICAO, "
                                 ":NUMERO)"))
            .SetParam(QStringLiteral("descricao"), QStringLiteral("D'ÁVILA; drop table chapas"))
            .SetParam(QStringLiteral("NUMERO"), QStringLiteral("07"))
            .ExecSQL();
        QCOMPARE(query->RowsAffected(), 1);
        const qint64 id = query->LastInsertId();
        QVERIFY(id > 0);
        const DataSet rows = query
                                 ->SQL(QStringLiteral("select ID, DESCRICAO, NUMERO, ':x' as T "
                                                      "from chapas where ID = :id"))
                                 .SetParamInt(QStringLiteral("ID"), static_cast<int>(id))
                                 .Open()
                                 .DataSet();
        QCOMPARE(rows.RecordCount(), 1);
        QCOMPARE(rows.FieldByName(QStringLiteral("DESCRICAO")),
                 QStringLiteral("D'ÁVILA; drop table chapas"));
        // "07" keeps its leading zero, so the value was bound as text and not converted to a
        // number.
        QCOMPARE(rows.FieldByName(QStringLiteral("NUMERO")), QStringLiteral("07"));
        QCOMPARE(rows.FieldByName(QStringLiteral("T")), QStringLiteral(":x"));
    }

    // An update that changes nothing still counts its row on both engines.
    void unchangedUpdateCountsItsRow_data() { TestEngines::AddEngineRows(); }
    void unchangedUpdateCountsItsRow() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const auto query = TQuery::New();
        query->SQL(QStringLiteral("update usuarios set NIVEL = :NIVEL where ID = 1"))
            .SetParam(QStringLiteral("NIVEL"), QStringLiteral("9"))
            .ExecSQL();
        // RowsAffected must be 1 on both engines; a count of 0 here would mean only changed rows
        // are counted.
        QCOMPARE(query->RowsAffected(), 1);
    }

    // Queries held at once keep their own statement, parameters and rows.
    void queriesHeldAtOnceKeepTheirOwnRows_data() { TestEngines::AddEngineRows(); }
    void queriesHeldAtOnceKeepTheirOwnRows() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        QCOMPARE(InsertSlate(QStringLiteral("12")), QStringLiteral("(nenhum erro)"));
        QCOMPARE(InsertSlate(QStringLiteral("7")), QStringLiteral("(nenhum erro)"));
        const auto slates = TQuery::New();
        const auto users = TQuery::New();
        // Opened before the insert below, the slates query must keep only the two rows it read
        // then, even after a third row is added.
        slates->SQL(QStringLiteral("select NUMERO from chapas order by NUMERO")).Open();
        const auto insert = TQuery::New();
        insert->SQL(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('Y', :NUMERO)"))
            .SetParam(QStringLiteral("NUMERO"), QStringLiteral("99"));
        users->SQL(QStringLiteral("select USUARIO from usuarios")).Open();
        insert->ExecSQL();
        QCOMPARE(insert->RowsAffected(), 1);
        QCOMPARE(slates->DataSet().RecordCount(), 2);
        // NUMERO values compare as text, so "12" sorts before "7" and is the first row.
        QCOMPARE(slates->DataSet().FieldByName(QStringLiteral("NUMERO")), QStringLiteral("12"));
        QCOMPARE(users->DataSet().FieldByName(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
        // The insert bound before users was opened still runs with its own parameter, giving three
        // rows in all.
        QCOMPARE(db.Count(QStringLiteral("chapas")), 3);
    }

    // A query on a connection it is given runs there, not on the record connection.
    void queryOnAGivenConnection_data() { TestEngines::AddEngineRows(); }
    void queryOnAGivenConnection() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The connection comes from TDataBaseMySQLConnector on either engine; the checks below
        // show only that it differs from the record connection.
        const QSqlDatabase form = TDataBaseMySQLConnector::New()->GetConnection();
        const auto query = TQuery::On(form);
        QCOMPARE(query->Connection().connectionName(), form.connectionName());
        QVERIFY(form.connectionName() != TConnection::ConnectionName());
        QCOMPARE(query->SQL(QStringLiteral("select USUARIO from usuarios"))
                     .Open()
                     .DataSet()
                     .FieldByName(QStringLiteral("USUARIO")),
                 QStringLiteral("ADMIN"));
        // Setting SQL and opening must not move the query back to the record connection.
        QCOMPARE(query->Connection().connectionName(), form.connectionName());
        // No connection is an error of the statement, in the record layer's words.
        const QString error =
            ErrorOf([] { TQuery::On(QSqlDatabase())->SQL(QStringLiteral("select 1")).Open(); });
        QVERIFY2(error.startsWith(QStringLiteral("Problemas ao acessar a tabela\n")),
                 qPrintable(error));
    }

    // The programs' SQLite connections run their statements through the engine's own interface;
    // what they bind, read and report must be what Qt's driver gives on a connection of its own.
    void keptSQLiteStatementsReadAsQtReads() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        db.Exec(QStringLiteral("create table amostra (I integer, T varchar(20), D datetime, "
                               "R double, B blob, N numeric(10,2), F bool)"));
        const QString qtName = QStringLiteral("qt-side");
        {
            QSqlDatabase qtSide = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName);
            qtSide.setDatabaseName(db.Name());
            // A busy timeout of 0 makes this connection fail at once on a locked file, which the
            // exclusive-lock check below relies on.
            qtSide.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QVERIFY(qtSide.open());
            const QSqlDatabase kept = TConnection::New()->GetConnection();
            // PreparedDirect must be true for the record connection and false for the plain Qt
            // connection, so the comparisons below really pit the two ways against each other.
            QVERIFY(DbConnections::PreparedDirect(kept, QStringLiteral("select 1")));
            QVERIFY(!DbConnections::PreparedDirect(qtSide, QStringLiteral("select 1")));
            const auto insert = [](const QSqlDatabase& on, const QVariantList& values) {
                SqlParams params;
                const QStringList names{QStringLiteral("I"), QStringLiteral("T"),
                                        QStringLiteral("D"), QStringLiteral("R"),
                                        QStringLiteral("B"), QStringLiteral("N"),
                                        QStringLiteral("F")};
                for (int i = 0; i < names.size(); ++i)
                    params.Set(names.at(i), values.value(i));
                // Both sides go through the same SqlStatement::Run with the same named parameters;
                // only the connection differs.
                return SqlStatement::Run(on,
                                         QStringLiteral("insert into amostra values (:I, :T, :D, "
                                                        ":R, :B, :N, :F)"),
                                         params);
            };
            // Each value of a row goes in once by each way, the second with its own text.
            const QList<QVariantList> samples{
                {7, QStringLiteral("Ação"), QStringLiteral("2024-03-05 09:00:00"), 1.5,
                 QByteArray("\0\1", 2), 2.25, true},
                {qint64(1) << 40, QString(), QString(), QVariant(), QByteArray(), QVariant(),
                 false},
                {QVariant(QMetaType::fromType<int>()), QStringLiteral(""), QStringLiteral("x"),
                 -0.5, QByteArray(""), QStringLiteral("12"), 0u},
            };
            for (int i = 0; i < samples.size(); ++i) {
                QVariantList viaQt = samples.at(i);
                QVariantList viaKept = samples.at(i);
                // Only non-empty text gets a suffix. For sample 1 the Qt row stores "Ação-qt" and
                // the kept row "Ação-kept", while null and empty text stay as given so both ways
                // bind the same kind of value.
                if (!viaQt.at(1).toString().isEmpty()) {
                    viaQt[1] = QString(viaQt.at(1).toString() + QStringLiteral("-qt"));
                    viaKept[1] = QString(viaKept.at(1).toString() + QStringLiteral("-kept"));
                }
                const SqlResult qtInsert = insert(qtSide, viaQt);
                const SqlResult keptInsert = insert(kept, viaKept);
                QCOMPARE(keptInsert.rowsAffected, qtInsert.rowsAffected);
                // Each kept insert runs right after the matching Qt insert into the same table, so
                // its rowid is exactly one more.
                QCOMPARE(keptInsert.lastInsertId, qtInsert.lastInsertId + 1);
                QCOMPARE(keptInsert.isSelect, false);
            }
            // Bound the same way: each pair of rows stores the same types and values.
            const DataSet stored =
                SqlStatement::Run(kept,
                                  QStringLiteral("select typeof(I) || typeof(T) || typeof(D) || "
                                                 "typeof(R) || typeof(B) || typeof(N) || "
                                                 "typeof(F) || quote(I) || quote(D) || quote(R) "
                                                 "|| quote(B) || quote(N) || quote(F) as V "
                                                 "from amostra order by rowid"),
                                  SqlParams())
                    .rows;
            QCOMPARE(stored.RecordCount(), 2 * samples.size());
            // Rows 2i and 2i+1 are the Qt and kept inserts of sample i, in rowid order; for the
            // first sample that is rows 0 and 1.
            for (int i = 0; i < samples.size(); ++i)
                QCOMPARE(stored.Value(2 * i + 1, QStringLiteral("V")),
                         stored.Value(2 * i, QStringLiteral("V")));
            const QStringList reads{
                QStringLiteral("select rowid as ID, * from amostra order by rowid"),
                QStringLiteral("select typeof(I), typeof(T), typeof(B), typeof(N), typeof(F), "
                               "rowid % 2 as LADO from amostra order by rowid"),
                QStringLiteral("select count(*) as N, max(T) as M, null as Z, 'lit' as L, "
                               "a.I as AI from amostra a"),
                QStringLiteral("select I, 1 + 1 as DOIS from amostra where 0"),
            };
            for (const QString& sql : reads) {
                // Read once through Qt as the reference. The kept connection reads it twice, so
                // both its first preparation and its reuse are compared.
                const SqlResult qtRows = SqlStatement::Run(qtSide, sql, SqlParams());
                // Twice: the second run takes the statement already kept.
                for (int run = 0; run < 2; ++run) {
                    const SqlResult keptRows = SqlStatement::Run(kept, sql, SqlParams());
                    QVERIFY(keptRows.isSelect);
                    QCOMPARE(Described(keptRows.rows), Described(qtRows.rows));
                }
            }
            // A read lets go of the file at once: another connection may write.
            SqlStatement::Run(kept, reads.first(), SqlParams());
            {
                QSqlQuery writer(qtSide);
                // An exclusive lock succeeds only if no other connection holds a lock on the file.
                // With the zero busy timeout, a read that left its statement open would make this
                // fail at once.
                QVERIFY(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")));
                QVERIFY(writer.exec(QStringLiteral("ROLLBACK")));
            }

            // Errors read as Qt's driver words them.
            const auto errorOn = [](const QSqlDatabase& on, const QString& sql) {
                return ErrorOf([&] {
                    SqlParams params;
                    // Every error statement gets the same T parameter, so the difference between
                    // the two connections lies only in how each reports the failure.
                    params.Set(QStringLiteral("T"), QStringLiteral("Ação-qt"));
                    SqlStatement::Run(on, sql, params);
                });
            };
            // Rowid 1 is already taken, the table does not exist, and the last statement mixes a
            // positional marker with a named one. Each must fail on Qt's side and give the same
            // text through the kept connection.
            for (const QString& sql :
                 {QStringLiteral("insert into amostra (rowid, T) values (1, :T)"),
                  QStringLiteral("select * from semtabela where T = :T"),
                  QStringLiteral("select ? as X, :T as Y")}) {
                const QString qtError = errorOn(qtSide, sql);
                QVERIFY2(qtError != QStringLiteral("(nenhum erro)"), qPrintable(sql));
                QCOMPARE(errorOn(kept, sql), qtError);
            }
            // The kept statements go with the connection, and so does the file.
            const int before = OpenDescriptorsOf(db.Name());
            TConnection::Disconnect();
            // Disconnect closes the record connection's handle on the file, so exactly one
            // descriptor fewer remains; qtSide's stays open.
            QCOMPARE(OpenDescriptorsOf(db.Name()), before - 1);
        }
        // Called after the block so the qtSide handle is destroyed first.
        QSqlDatabase::removeDatabase(qtName);
    }

    void workerThreadOpensItsOwnConnection_data() { TestEngines::AddEngineRows(); }
    void workerThreadOpensItsOwnConnection() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QString mainName = TConnection::New()->GetConnection().connectionName();
        QString workerName;
        QString workerError;
        int workerRows = -1;
        // The lambda captures locals by reference. This is sound only because the main thread
        // waits for the worker to finish before reading them.
        QThread* worker = QThread::create([&] {
            // The scope object spans the whole thread body, so connections the worker opens belong
            // to it.
            DbConnections::ThreadScope scope;
            try {
                workerName = TConnection::New()->GetConnection().connectionName();
                TQuery::New()
                    ->SQL(QStringLiteral("insert into eleitores (NOME, VOTOU) values (:NOME, "
                                         "'NAO')"))
                    .SetParam(QStringLiteral("NOME"), QStringLiteral("DA THREAD"))
                    .ExecSQL();
                workerRows = TQuery::New()
                                 ->SQL(QStringLiteral("select * from eleitores"))
                                 .Open()
                                 .DataSet()
                                 .RecordCount();
            } catch (const std::exception& error) {
                workerError = ErrorText(error);
            }
        });
        worker->start();
        // Waits up to 60 seconds; a timeout fails the test before the worker object is deleted.
        QVERIFY(worker->wait(60000));
        delete worker;
        QCOMPARE(workerError, QString());
        QCOMPARE(workerRows, 1);
        QVERIFY(workerName != mainName);
        // By the time the thread has ended, its connection name is no longer registered with Qt.
        QVERIFY(!QSqlDatabase::contains(workerName));
        // The main thread's connection must see the worker's committed row.
        QCOMPARE(TQuery::New()
                     ->SQL(QStringLiteral("select NOME from eleitores"))
                     .Open()
                     .DataSet()
                     .FieldByName(QStringLiteral("NOME")),
                 QStringLiteral("DA THREAD"));
    }
};

// Runs the tests under a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
