/*
 * Tests the database connector and the query wrapper against a temporary installation and a test
 * database, most cases once per engine. TDataBaseMySQLConnector hands out open connections by kind
 * and reads its settings from DatabaseConfig. TDataBaseMySQLQuery::New binds a wrapper to a
 * TQueryComponent, after which SQL, SetParam, Open and ExecSQL chain on that component only.
 * Execution failures are logged and kept on the wrapper as Failed and FailureMessage, without a
 * dialog, until the next good request clears them. Programming errors such as bad columns, tables
 * or a missing component are thrown, and ErrorOf turns them into text for comparison.
 */
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/db/DataBaseMySQLConnector.h"
#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/QueryComponent.h"
#include "data/ColumnValues.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "widgets/ComboBoxUtils.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Returns a fixed marker when nothing throws, so a comparison against an expected message fails
// with readable output instead of passing silently.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        // ErrorText gives the message text of the caught exception, which the tests compare word
        // for word.
        return ErrorText(error);
    }
    return QStringLiteral("(nenhum erro)");
}

// Reads the log from the working directory, its name matching the title set in initTestCase; a
// missing file yields an empty string, so contains-checks fail rather than error.
QString LogText() {
    QFile log(QStringLiteral("Tolvek.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Collects every item text in display order for whole-list comparisons.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

class TestFormQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Test mode redirects standard locations so settings and logs written here stay apart from
        // the user's own.
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // A thousand calls for each connection kind must reuse the connection options rather than
    // append them again, so each appears once.
    void thousandRequestsLeaveEachParameterOnce() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        // Makes the test database current for the code under test for the rest of the test.
        QUORVIX_USE_DATABASE(db);
        const auto connector = TDataBaseMySQLConnector::New();
        for (int i = 0; i < 1000; ++i) {
            QVERIFY(connector->GetConnection().isOpen());
            QVERIFY(connector->GetConnection(0).isOpen());
        }
        QCOMPARE(connector->Parameters(), QStringList({QStringLiteral("foreign_keys=TRUE"),
                                                       QStringLiteral("codepage=UTF8")}));
    }

    void openWriteAndPost_data() { TestEngines::AddEngineRows(); }
    void openWriteAndPost() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        TQueryComponent ZQuery1;
        const auto query = TDataBaseMySQLQuery::New(&ZQuery1, 0);
        QCOMPARE(query->GetQuery(), &ZQuery1);
        // One wrapper is reused for both inserts; the parameters are bound afresh on each pass
        // through the chain.
        for (const char* name : {"ANA", "BIA"}) {
            query
                ->SQL(QStringLiteral("insert into eleitores (NOME, RA, VOTOU) values (:NOME, "
                                     ":RA, 'NAO')"))
                .SetParam(QStringLiteral("NOME"), QString::fromLatin1(name))
                .SetParam(QStringLiteral("RA"), QString::fromLatin1(name) + QStringLiteral("1"))
                .ExecSQL();
            QVERIFY(!query->Failed());
        }
        query->SQL(QStringLiteral("select * from eleitores where RA = :RA"))
            .SetParam(QStringLiteral("RA"), QStringLiteral("BIA1"))
            .Open();
        // Only BIA's row matches RA BIA1, so the component holds one record positioned on it.
        QCOMPARE(ZQuery1.RecordCount(), 1);
        QCOMPARE(ZQuery1.FieldByName(QStringLiteral("NOME")), QStringLiteral("BIA"));

        // The release station's write: only while the row still reads "NAO".
        const QVariantMap released{{"VOTOU", "LIBERADO"}};
        const QVariantMap stillNao{{"VOTOU", "NAO"}};
        // PostCurrentRow writes the values only where the columns still hold the expected ones and
        // returns the rows changed, so the first call updates one row and refreshes the current
        // record.
        QCOMPARE(ZQuery1.PostCurrentRow(QStringLiteral("eleitores"), released, stillNao), 1);
        QCOMPARE(ZQuery1.FieldByName(QStringLiteral("VOTOU")), QStringLiteral("LIBERADO"));
        // The same call again matches nothing, since the row no longer reads NAO, and returns 0.
        QCOMPARE(ZQuery1.PostCurrentRow(QStringLiteral("eleitores"), released, stillNao), 0);
        QCOMPARE(db.Select(QStringLiteral("select VOTOU from eleitores where RA = 'BIA1'"))
                     .FieldByName(QStringLiteral("VOTOU")),
                 QStringLiteral("LIBERADO"));
        // ANA's row, never the current record, keeps NAO.
        QCOMPARE(db.Select(QStringLiteral("select VOTOU from eleitores where RA = 'ANA1'"))
                     .FieldByName(QStringLiteral("VOTOU")),
                 QStringLiteral("NAO"));
        // A column absent from the table is refused with an exception naming table and column,
        // rather than recorded as a failure.
        QCOMPARE(ErrorOf([&] {
                     ZQuery1.PostCurrentRow(QStringLiteral("eleitores"), {{"ID", 5}});
                 }),
                 QStringLiteral("Coluna inválida na tabela eleitores: ID"));
        // No path above may show a dialog; reporting belongs to the window.
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // The query reports; the window that asked shows.
    void executeErrorsAreReportedNotPassedOn_data() { TestEngines::AddEngineRows(); }
    void executeErrorsAreReportedNotPassedOn() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        TQueryComponent ZQuery1;
        const auto query = TDataBaseMySQLQuery::New(&ZQuery1);
        // The seeded database holds exactly one user row.
        query->SQL(QStringLiteral("select * from usuarios")).Open();
        QCOMPARE(ZQuery1.RecordCount(), 1);
        // Opening a missing table fails without throwing: the component is closed and emptied and
        // the wrapper marks itself failed.
        query->SQL(QStringLiteral("select * from naoexiste")).Open();
        QVERIFY(query->Failed());
        QCOMPARE(ZQuery1.RecordCount(), 0);
        QVERIFY(!ZQuery1.Active());
        QVERIFY(dialogs.Dialogs().isEmpty());
        const QString text = query->FailureMessage();
        // The message starts with the fixed no-connection line followed by the driver text, which
        // names the bad table.
        QVERIFY2(text.startsWith(QStringLiteral("Sem conexão com banco de dados\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("naoexiste")), qPrintable(text));
        // The failure is also written to the log with the operation tag shown here.
        QVERIFY(LogText().contains(QStringLiteral(" [ Execute / Open ] [ -> ")));
        // The next good request clears the failure.
        query->SQL(QStringLiteral("select * from usuarios")).Open();
        QVERIFY(!query->Failed());
        QVERIFY(query->FailureMessage().isEmpty());
        QCOMPARE(ZQuery1.RecordCount(), 1);
    }

    // Two windows' queries used in turn: each object acts on its own component only.
    void componentsUsedInTurnKeepTheirOwnRows_data() { TestEngines::AddEngineRows(); }
    // Each wrapper acts only on its own component, so one failing leaves the other's rows and
    // status untouched.
    void componentsUsedInTurnKeepTheirOwnRows() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        for (const char* name : {"BIA", "ANA"})
            db.Exec(QStringLiteral("insert into eleitores (NOME, VOTOU) values (:NOME, 'NAO')"),
                    {{"NOME", QString::fromLatin1(name)}});
        TQueryComponent voters;
        TQueryComponent users;
        const auto votersQuery = TDataBaseMySQLQuery::New(&voters);
        const auto usersQuery = TDataBaseMySQLQuery::New(&users);
        QCOMPARE(votersQuery->GetQuery(), &voters);
        QCOMPARE(usersQuery->GetQuery(), &users);

        // Ordering by NOME puts ANA first although BIA was inserted first.
        votersQuery->SQL(QStringLiteral("select NOME from eleitores order by NOME")).Open();
        usersQuery->SQL(QStringLiteral("select USUARIO from usuarios")).Open();
        QCOMPARE(voters.RecordCount(), 2);
        QCOMPARE(voters.FieldByName(QStringLiteral("NOME")), QStringLiteral("ANA"));
        QCOMPARE(users.RecordCount(), 1);
        QCOMPARE(users.FieldByName(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));

        // The cursor is moved first so the failed Open is seen to empty the component whatever its
        // position.
        voters.Next();
        votersQuery->SQL(QStringLiteral("select * from naoexiste")).Open();
        QVERIFY(votersQuery->Failed());
        QVERIFY(!usersQuery->Failed());
        QCOMPARE(voters.RecordCount(), 0);
        QCOMPARE(users.FieldByName(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));

        // Setting a column to itself still counts as affecting the single user row.
        usersQuery->SQL(QStringLiteral("update usuarios set NOME = NOME")).ExecSQL();
        QVERIFY(!usersQuery->Failed());
        QVERIFY(votersQuery->Failed());
        QCOMPARE(users.RowsAffected(), 1);
        // The failed component reports -1 rows affected, and its failure outlives the other
        // wrapper's success.
        QCOMPARE(voters.RowsAffected(), -1);
    }

    // A component its window has deleted is reported, never used.
    void deletedComponentIsReported() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        auto* ZQuery1 = new TQueryComponent;
        const auto query = TDataBaseMySQLQuery::New(ZQuery1);
        delete ZQuery1;
        // GetQuery returns nullptr once the component is deleted, so the wrapper never touches
        // freed memory.
        QCOMPARE(query->GetQuery(), nullptr);
        // Open on a missing component is recorded as a failure with the no-connection line first,
        // while SQL on it throws.
        query->Open();
        QVERIFY(query->Failed());
        QCOMPARE(query->FailureMessage(),
                 QStringLiteral("Sem conexão com banco de dados\nConsulta não informada"));
        QCOMPARE(ErrorOf([&] { query->SQL(QStringLiteral("select 1")); }),
                 QStringLiteral("Consulta não informada"));
    }

    void closeDisconnectsUntilTheNextRequest() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        TQueryComponent ZQuery1;
        // Close ends the chain by deactivating the component and closing the shared connection.
        TDataBaseMySQLQuery::New(&ZQuery1)
            ->SQL(QStringLiteral("select * from usuarios"))
            .Open()
            .Close();
        QVERIFY(!ZQuery1.Active());
        // Passing false looks the connection up without reopening it, so this checks the real
        // state left by Close.
        QVERIFY(!QSqlDatabase::database(TDataBaseMySQLConnector::ConnectionName(), false).isOpen());
        // The next request opens the connection again.
        QVERIFY(TDataBaseMySQLConnector::New()->GetConnection().isOpen());
    }

    void connectionErrors() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        const auto connector = TDataBaseMySQLConnector::New();
        // SQLite settings carry no server settings.
        QCOMPARE(ErrorOf([&] { connector->GetConnection(1); }),
                 QStringLiteral("Não foi possível ler um ou mais elementos de ") +
                     QDir::toNativeSeparators(DatabaseConfig::FilePath()) +
                     QStringLiteral(": o elemento <Host> (\"Host\") está vazio"));
        // Any other protocol leaves the connection unconfigured, without an error.
        TestDatabase::WriteConfig(QString(), QStringLiteral("database.sqlite"), QString(),
                                  QString(), QStringLiteral("firebird-3"), QStringLiteral("0"),
                                  QStringLiteral("x"));
        // Disconnect drops the cached connection so the rewritten settings are read on the next
        // request.
        TDataBaseMySQLConnector::Disconnect();
        QVERIFY(!connector->GetConnection().isOpen());
        // With the settings file gone, any request throws the not-found message.
        QVERIFY(QFile::remove(DatabaseConfig::FilePath()));
        QCOMPARE(ErrorOf([&] { connector->GetConnection(); }),
                 QStringLiteral("Arquivo de configuração para conexão com o banco de dados não "
                                "encontrado!"));
    }

    void mariaDBServerSettings() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(db);
        // Both connection kinds use the MySQL driver on the configured database for a MariaDB
        // server.
        for (int kind : {0, 1}) {
            const QSqlDatabase connection = TDataBaseMySQLConnector::New()->GetConnection(kind);
            QCOMPARE(connection.driverName(), QStringLiteral("QMYSQL"));
            QCOMPARE(connection.databaseName(), db.Name());
            QVERIFY(connection.isOpen());
        }
        // Arguments run host, database, user, password, protocol, port and client library; host,
        // user and port come from the environment so only the password is wrong.
        TestDatabase::WriteConfig(qEnvironmentVariable("QUORVIX_TEST_MARIADB_HOST"), db.Name(),
                                  qEnvironmentVariable("QUORVIX_TEST_MARIADB_USER"),
                                  QStringLiteral("senha-errada"), DbProtocol::MariaDB,
                                  qEnvironmentVariable("QUORVIX_TEST_MARIADB_PORT"),
                                  QStringLiteral("libmariadb.so.3"));
        // The server's refusal reaches the caller as thrown text that contains its own
        // access-denied wording.
        const QString refused = ErrorOf([] { TDataBaseMySQLConnector::New()->GetConnection(); });
        QVERIFY2(refused.contains(QStringLiteral("Access denied")), qPrintable(refused));
    }

    void comboFilledFromTable_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<bool>("throughQuery");
        for (DbEngine engine : TestEngines::All()) {
            // Each engine is tried with values read over the default connection and with values
            // read through a window's query component.
            QTest::newRow(TestEngines::RowName(engine, "record connection")) << engine << false;
            QTest::newRow(TestEngines::RowName(engine, "window query")) << engine << true;
        }
    }

    void comboFilledFromTable() {
        QFETCH(DbEngine, engine);
        QFETCH(bool, throughQuery);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        TQueryComponent ZQuery1;
        // The wrapper made here is dropped at once; ZQuery1 is what the window-query rows pass to
        // ColumnValues.
        TDataBaseMySQLQuery::New(&ZQuery1);
        const auto fill = [&](QComboBox& combo, const QString& table, const QString& field) {
            TComboBoxUtils::New()->Fill(&combo, throughQuery
                                                    ? ColumnValues::NonEmpty(ZQuery1, table, field)
                                                    : ColumnValues::NonEmpty(table, field));
        };
        QComboBox combo;
        // A stale item shows that Fill replaces the list even when the table has no rows.
        combo.addItem(QStringLiteral("antigo"));
        fill(combo, QStringLiteral("mesario"), QStringLiteral("NOME"));
        QCOMPARE(Items(combo), QStringList());

        // Four named rows go in, one with an empty name, plus one row with no NOME at all.
        for (const char* name : {"PEDRO", "ANA", "", "PEDRO"})
            db.Exec(QStringLiteral("insert into mesario (NOME, FUNCAO) values (:NOME, 'MESARIO')"),
                    {{"NOME", QString::fromLatin1(name)}});
        db.Exec(QStringLiteral("insert into mesario (FUNCAO) values ('MESARIO')"));
        fill(combo, QStringLiteral("mesario"), QStringLiteral("NOME"));
        // Empty and missing names are dropped, the duplicate PEDRO is kept and the rest come back
        // sorted, so 5 rows give 3 items.
        QCOMPARE(Items(combo), QStringList({"ANA", "PEDRO", "PEDRO"}));

        QCOMPARE(ErrorOf([&] { fill(combo, QStringLiteral("mesario"), QStringLiteral("NOMEX")); }),
                 QStringLiteral("Coluna inexistente na tabela mesario: NOMEX"));
        // The whole argument is checked as a table name, so SQL text appended to it is refused as
        // an unknown table.
        QCOMPARE(ErrorOf([&] {
                     fill(combo, QStringLiteral("mesario where 1=1 --"), QStringLiteral("NOME"));
                 }),
                 QStringLiteral("Tabela inexistente: mesario where 1=1 --"));
    }
};

QTEST_MAIN(TestFormQuery)
#include "tst_formquery.moc"
