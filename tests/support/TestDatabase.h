#pragma once

#include "core/db/DataSet.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

class TempInstallation;

// The two engines every data test runs on.
enum class DbEngine { SQLite, MariaDB };
Q_DECLARE_METATYPE(DbEngine)

class QTestData;

namespace TestEngines {

QList<DbEngine> All();
QString Name(DbEngine engine); // "sqlite", "mariadb"
// "sqlite: caso" — for QTest::newRow in a table that runs per engine.
QByteArray RowName(DbEngine engine, const QString& name);
// Adds the column "engine" and one row per engine.
void AddEngineRows();
// A row "sqlite: caso" of a table whose first column is "engine", with the engine in it.
QTestData& NewRow(DbEngine engine, const char* name);

} // namespace TestEngines

// The MariaDB test server named by QUORVIX_TEST_MARIADB_HOST/PORT/USER/PASSWORD (the variables
// scripts/test.sh sets; scripts/mariadb-test-server.sh starts one).
struct TestMariaDBServer {
    QString host;
    int port = 3306;
    QString user;
    QString password;

    bool IsConfigured() const { return !host.isEmpty() && !user.isEmpty(); }
    static TestMariaDBServer FromEnvironment();
};

// The election database a test works on, in the working folder of a TempInstallation:
// - SQLite: "database.sqlite" copied from the shipped template;
// - MariaDB: a new database created from the shipped MariaDB schema on the server named by
//   QUORVIX_TEST_MARIADB_HOST/PORT/USER/PASSWORD, dropped when the object goes.
// Either way "config/Tolvek.config" names it, so the programs' connections open it.
// Without those variables the MariaDB database is not ready: the test skips, or fails when
// QUORVIX_REQUIRE_MARIADB=1. Use QUORVIX_USE_DATABASE right after construction.
class TestDatabase {
public:
    TestDatabase(const TempInstallation& install, DbEngine engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool IsReady() const { return problem_.isEmpty(); }
    // Not ready because the server was not configured (skip), or for a real fault (fail).
    bool MustFail() const { return mustFail_; }
    QString Problem() const { return problem_; }
    DbEngine Engine() const { return engine_; }
    // The MariaDB database name, or the SQLite file's path.
    QString Name() const { return name_; }

    // Statements on a connection of the fixture's own, apart from the programs' connections:
    // for setting up rows and checking what the programs wrote.
    DataSet Select(const QString& sql, const QVariantMap& params = {});
    int Exec(const QString& sql, const QVariantMap& params = {});
    int Count(const QString& table);

    // The administrator's password as a database in use has it: a fresh one carries the initial
    // password, which the first login makes the administrator change and which confirms nothing.
    static const QString AdminPassword;
    // Gives the administrator's row (ID 1) that password.
    void ChangeAdminPassword(const QString& password = AdminPassword);

    // Many rows at once: one write transaction on the fixture's connection.
    void Begin();
    void Commit();

    // Writes "config/Tolvek.config" as the settings dialog does (password protected).
    static void WriteConfig(const QString& host, const QString& database, const QString& user,
                            const QString& password, const QString& protocol, const QString& port,
                            const QString& libPath);

private:
    void PrepareSQLite(const TempInstallation& install);
    void PrepareMariaDB();

    DbEngine engine_;
    QString name_;
    QString problem_;
    bool mustFail_ = false;
    QString connection_;
    QString adminConnection_;
};

#define QUORVIX_USE_DATABASE(db)                                                                   \
    do {                                                                                           \
        if (!(db).IsReady()) {                                                                     \
            if ((db).MustFail())                                                                   \
                QFAIL(qPrintable((db).Problem()));                                                 \
            QSKIP(qPrintable((db).Problem()));                                                     \
        }                                                                                          \
    } while (false)
