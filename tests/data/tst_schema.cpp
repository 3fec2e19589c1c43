/*
 * Checks the schema that a fresh test installation gets on each engine: the tables and their
 * column order, the lookup indexes and their re-creation in an older database, the rows the
 * template seeds, and how date-time and date text reads back. Each test builds its own
 * TempInstallation and a TestDatabase for the engine row, then makes it current with the
 * use-database macro before querying. Some tests alter the database and then open a new
 * TConnection. They then check that the missing or outdated indexes are in place again, so the
 * upgrade is expected to happen on that opening.
 */
#include "core/AppInfo.h"
#include "core/FilesEDCrypt.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "data/ZeroDateTime.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>

class TestSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Test mode moves the standard writable locations to test directories, so the
        // installations made here do not touch the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // One data row per engine, each giving the "engine" column that every test fetches.
    void everyTableWithItsColumns_data() { TestEngines::AddEngineRows(); }
    void everyTableWithItsColumns() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The columns are listed in their expected order, and QStringList equality is ordered, so
        // a reordered column fails just as a missing one does.
        const QList<QPair<QString, QStringList>> tables = {
            {"eleitores", {"ID", "SERIE", "NOME", "RA", "DIGITO", "VOTOU"}},
            {"chapas", {"ID", "DESCRICAO", "NUMERO"}},
            {"votacao", {"ID", "DATA_HORA", "RA", "VOTO", "SITUACAO"}},
            {"turno", {"ID", "PRESIDENTE", "MESARIO", "TURNO", "STATUS", "ABERTURA", "FECHAMENTO"}},
            {"mesario", {"ID", "ENTRADA", "SAIDA", "SERIE", "NOME", "RA", "DIGITO", "FUNCAO"}},
            {"instituicao",
             {"ID", "DATA_CADASTRO", "NOME", "TITULO", "CIDADE", "UF", "RESPONSAVEL", "EMAIL",
              "TELEFONE"}},
            {"usuarios", {"ID", "NOME", "USUARIO", "SENHA", "NIVEL"}},
            {"sistema", {"ID", "VERSAO", "COD"}},
            {"liberacao_audio", {"ID_ELEITOR"}},
            {"cabines", {"ID", "NOME", "ESTADO", "ELEITOR", "DESDE", "SINAL", "COMPUTADOR"}},
            {"ocorrencias",
             {"ID", "ANTERIOR", "MOMENTO", "COMPUTADOR", "USUARIO", "ATO", "DETALHE", "HASH"}},
        };
        // A separate connection is used only to list the tables, through QSqlDatabase::tables().
        const QSqlDatabase connection = TConnection::New()->GetConnection();
        QStringList names;
        for (const auto& table : tables) {
            names << table.first;
            QCOMPARE(db.Select(QStringLiteral("select * from ") + table.first).FieldNames(),
                     table.second);
        }
        QStringList present = connection.tables();
        // SQLite creates sqlite_sequence for its autoincrement columns; removing it lets both
        // engines be compared against the same list, and on the other engine this does nothing.
        present.removeAll(QStringLiteral("sqlite_sequence"));
        // Both lists are sorted because tables() gives no set order; equal lists then show that no
        // table is missing and none is extra.
        present.sort();
        names.sort();
        QCOMPARE(present, names);
    }

    // The booth's poll and the release station's lookup by RA have their indexes; a database
    // made before them gets them when a program first opens it.
    void lookupIndexes_data() {
        // Each engine runs twice: once on the shipped schema and once with the three indexes
        // dropped first, which stands for a database made before them.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<bool>("older");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("shipped")))
                << engine << false;
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("older database")))
                << engine << true;
        }
    }

    // Earlier versions made SQLite's index on VOTOU ignore case, which the booth's exact
    // comparison cannot search; the first opening replaces it, keeping the name.
    void earlierVoterIndexReplaced() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // The shipped index is swapped for the case-insensitive one earlier versions made, under
        // the same name.
        db.Exec(QStringLiteral("drop index eleitores_votou"));
        db.Exec(QStringLiteral("create index eleitores_votou on eleitores (VOTOU collate nocase)"));
        // One released voter is inserted, so the final count can show that the exact comparison
        // still finds the row after the upgrade.
        db.Exec(QStringLiteral("insert into eleitores (NOME, RA, VOTOU) values ('ANA', '1', "
                               "'LIBERADO')"));
        // Opening a new connection is what triggers the upgrade checked below.
        QVERIFY(TConnection::New()->GetConnection().isOpen());
        // Read first: an explanation alone does not look whether the schema changed.
        QCOMPARE(db.Select(QStringLiteral("select count(*) as N from sqlite_master where type = "
                                          "'index' and tbl_name = 'eleitores'"))
                     .FieldValue(QStringLiteral("N"))
                     .toInt(),
                 2);
        const QString plan = db.Select(QStringLiteral("explain query plan select ID from "
                                                      "eleitores where VOTOU = 'LIBERADO'"))
                                 .Value(0, QStringLiteral("detail"))
                                 .toString();
        // SEARCH means SQLite looks the rows up through an index, and the index named must be
        // eleitores_votou; the plan text is printed if the check fails.
        QVERIFY2(plan.startsWith(QStringLiteral("SEARCH")) &&
                     plan.contains(QStringLiteral("eleitores_votou")),
                 qPrintable(plan));
        QCOMPARE(db.Select(QStringLiteral("select count(*) as N from eleitores where VOTOU = "
                                          "'LIBERADO'"))
                     .FieldValue(QStringLiteral("N"))
                     .toInt(),
                 1);
    }
    void lookupIndexes() {
        QFETCH(DbEngine, engine);
        QFETCH(bool, older);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // SQLite keeps its indexes in sqlite_master; the other engine is read through
        // information_schema, so the lambda picks its query by engine.
        const bool sqlite = engine == DbEngine::SQLite;
        const auto indexes = [&] {
            // On SQLite the automatic sqlite_ indexes are left out. On the other engine DISTINCT
            // folds the one statistics row per indexed column, and the primary key is left out.
            // Both queries sort by name, so the results compare against one sorted list.
            const DataSet rows = db.Select(
                sqlite ? QStringLiteral("select name as NAME from sqlite_master where type = "
                                        "'index' and tbl_name in ('eleitores', 'votacao') and "
                                        "name not like 'sqlite_%' order by name")
                       : QStringLiteral("select distinct index_name as NAME from "
                                        "information_schema.statistics where table_schema = "
                                        "database() and table_name in ('eleitores', 'votacao') "
                                        "and index_name <> 'PRIMARY' order by index_name"));
            QStringList names;
            for (int row = 0; row < rows.RecordCount(); ++row)
                names << rows.Value(row, QStringLiteral("NAME")).toString();
            return names;
        };
        const QStringList expected{QStringLiteral("eleitores_ra"),
                                   QStringLiteral("eleitores_votou"),
                                   QStringLiteral("votacao_situacao")};
        // The shipped schema must already have all three indexes before any change.
        QCOMPARE(indexes(), expected);
        if (older) {
            for (const QString& name : expected) {
                // The table is the name before the first underscore, e.g. "votacao_situacao" gives
                // "votacao", so the other engine runs "drop index votacao_situacao on votacao";
                // SQLite needs no table.
                const QString table = name.section(QLatin1Char('_'), 0, 0);
                db.Exec(QStringLiteral("drop index ") + name +
                        (sqlite ? QString() : QStringLiteral(" on ") + table));
            }
            // An empty list proves the drops worked, so the check after reopening shows
            // re-creation and not indexes that were never removed.
            QCOMPARE(indexes(), QStringList());
        }
        // For the shipped rows this reopening must leave the indexes as they were; for the older
        // rows it must create them.
        QVERIFY(TConnection::New()->GetConnection().isOpen());
        QCOMPARE(indexes(), expected);
        if (sqlite) {
            // The booth compares VOTOU exactly. The election's events are looked up, not counted
            // among the votes.
            const QList<std::pair<QString, QString>> plans{
                {QStringLiteral("select ID from eleitores where VOTOU = 'LIBERADO'"),
                 QStringLiteral("eleitores_votou")},
                {QStringLiteral("select count(*) from votacao where SITUACAO = 'ENCERRADA'"),
                 QStringLiteral("votacao_situacao")},
            };
            for (const auto& [statement, index] : plans) {
                // Only the first row of the plan is read, and its detail must name the index the
                // statement is expected to use.
                const QString detail = db.Select(QStringLiteral("explain query plan ") + statement)
                                           .Value(0, QStringLiteral("detail"))
                                           .toString();
                QVERIFY2(detail.contains(index),
                         qPrintable(statement + QStringLiteral(": ") + detail));
            }
        }
    }

    void templateRows_data() { TestEngines::AddEngineRows(); }
    void templateRows() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The template seeds exactly one user, the administrator with ID 1.
        const DataSet users = db.Select(QStringLiteral("select * from usuarios"));
        QCOMPARE(users.RecordCount(), 1);
        QCOMPARE(users.FieldValue(QStringLiteral("ID")).toInt(), 1);
        QCOMPARE(users.FieldByName(QStringLiteral("NOME")), QStringLiteral("ADMINISTRADOR"));
        QCOMPARE(users.FieldByName(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
        QCOMPARE(users.FieldByName(QStringLiteral("NIVEL")), QStringLiteral("9"));
        // The expected password is computed with the same EncryptMD5 call, so the test does not
        // depend on the hash's text form.
        QCOMPARE(users.FieldByName(QStringLiteral("SENHA")),
                 TFilesEDCrypt::New()->EncryptMD5(QStringLiteral("admin")));

        const DataSet system = db.Select(QStringLiteral("select * from sistema"));
        QCOMPARE(system.RecordCount(), 1);
        // The same version string heads the tally in the election test.
        QCOMPARE(system.FieldByName(QStringLiteral("VERSAO")), QStringLiteral("1.3.35"));
        QCOMPARE(system.FieldByName(QStringLiteral("COD")), QString());

        // Every other listed table must start empty.
        for (const char* table : {"eleitores", "chapas", "votacao", "turno", "mesario",
                                  "instituicao", "cabines", "ocorrencias"})
            QCOMPARE(db.Count(QString::fromLatin1(table)), 0);
    }

    // Written as text, read back as the same text and as a date-time, on both engines.
    void dateTimesReadBack_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QDateTime>("expected");
        for (DbEngine engine : TestEngines::All()) {
            // Two cases per engine: an ordinary afternoon, and the text that must read back as
            // ZeroDateTime().
            QTest::newRow(TestEngines::RowName(engine, "afternoon"))
                << engine << QStringLiteral("2024-03-05 15:15:00")
                << QDateTime(QDate(2024, 3, 5), QTime(15, 15));
            QTest::newRow(TestEngines::RowName(engine, "zero date-time"))
                << engine << QStringLiteral("1899-12-30 00:00:00") << ZeroDateTime();
        }
    }

    void dateTimesReadBack() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, written);
        QFETCH(QDateTime, expected);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Both date-time columns are bound as text from the same string, so each must give back
        // that exact text and the expected date-time.
        TQuery::New()
            ->SQL(QStringLiteral("insert into turno (PRESIDENTE, STATUS, ABERTURA, FECHAMENTO) "
                                 "values ('P', 'ABERTO', :ABERTURA, :FECHAMENTO)"))
            .SetParam(QStringLiteral("ABERTURA"), written)
            .SetParam(QStringLiteral("FECHAMENTO"), written)
            .ExecSQL();
        const DataSet rows =
            TQuery::New()->SQL(QStringLiteral("select * from turno")).Open().DataSet();
        QCOMPARE(rows.RecordCount(), 1);
        // FieldByName gives the stored text and FieldValue the converted value, so one column is
        // checked both ways.
        for (const QString& field : {QStringLiteral("ABERTURA"), QStringLiteral("FECHAMENTO")}) {
            QCOMPARE(rows.FieldByName(field), written);
            QCOMPARE(rows.FieldValue(field).toDateTime(), expected);
        }
    }

    void registrationDateReadsBackAsDate_data() { TestEngines::AddEngineRows(); }
    void registrationDateReadsBackAsDate() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // DATA_CADASTRO is written as a date with no time and must read back as a QDate, not as a
        // date-time.
        db.Exec(QStringLiteral("insert into instituicao (DATA_CADASTRO, NOME) values "
                               "('2024-03-05', 'ESCOLA')"));
        const DataSet rows =
            TQuery::New()->SQL(QStringLiteral("select * from instituicao")).Open().DataSet();
        QCOMPARE(rows.FieldByName(QStringLiteral("DATA_CADASTRO")), QStringLiteral("2024-03-05"));
        QCOMPARE(rows.FieldValue(QStringLiteral("DATA_CADASTRO")).toDate(), QDate(2024, 3, 5));
        // The ID is not given in the insert, so the first row's value of 1 shows that the column
        // numbers itself.
        QCOMPARE(rows.FieldValue(QStringLiteral("ID")).toInt(), 1);
    }
};

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
