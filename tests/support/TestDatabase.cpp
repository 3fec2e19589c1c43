/*
 * Prepares a per-test election database on SQLite or MariaDB, writes the configuration that points
 * the programs at it, and keeps a connection of the fixture's own for queries. The constructor
 * calls PrepareSQLite or PrepareMariaDB. Each leaves problem_ empty on success or sets it, with
 * mustFail_ telling QUORVIX_USE_DATABASE whether to fail or skip. Select, Exec, Count, Begin and
 * Commit all use the connection named connection_. The destructor releases the thread's program
 * connections, closes both of its own connections and drops a MariaDB database.
 */
#include "tests/support/TestDatabase.h"

#include "core/FilesEDCrypt.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"
#include "core/db/DbDialect.h"
#include "core/db/SqlScript.h"
#include "core/db/SqlStatement.h"
#include "tests/support/TempInstallation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Shared by connection names and MariaDB database names, so no two fixtures of one process reuse a
// name.
int NextOrdinal() {
    static int next = 0;
    return ++next;
}

SqlParams ToParams(const QVariantMap& values) {
    SqlParams params;
    for (auto it = values.begin(); it != values.end(); ++it)
        params.Set(it.key(), it.value());
    return params;
}

} // namespace

namespace TestEngines {

QList<DbEngine> All() {
    return {DbEngine::SQLite, DbEngine::MariaDB};
}

QString Name(DbEngine engine) {
    return engine == DbEngine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("mariadb");
}

QByteArray RowName(DbEngine engine, const QString& name) {
    return (Name(engine) + QStringLiteral(": ") + name).toUtf8();
}

QTestData& NewRow(DbEngine engine, const char* name) {
    return QTest::newRow(RowName(engine, QString::fromUtf8(name))) << engine;
}

// Rows are named by the bare engine name, unlike NewRow's "sqlite: caso".
void AddEngineRows() {
    QTest::addColumn<DbEngine>("engine");
    for (DbEngine engine : All())
        QTest::newRow(Name(engine).toUtf8().constData()) << engine;
}

} // namespace TestEngines

TestMariaDBServer TestMariaDBServer::FromEnvironment() {
    TestMariaDBServer server;
    server.host = qEnvironmentVariable("QUORVIX_TEST_MARIADB_HOST");
    server.port = qEnvironmentVariable("QUORVIX_TEST_MARIADB_PORT", QStringLiteral("3306")).toInt();
    server.user = qEnvironmentVariable("QUORVIX_TEST_MARIADB_USER");
    server.password = qEnvironmentVariable("QUORVIX_TEST_MARIADB_PASSWORD");
    return server;
}

TestDatabase::TestDatabase(const TempInstallation& install, DbEngine engine) : engine_(engine) {
    // One ordinal names both connections: fixture 3 uses quorvix-test-fixture-3 and
    // quorvix-test-admin-3.
    const QString ordinal = QString::number(NextOrdinal());
    connection_ = QStringLiteral("quorvix-test-fixture-") + ordinal;
    adminConnection_ = QStringLiteral("quorvix-test-admin-") + ordinal;
    if (!install.IsValid()) {
        // Nothing may land in whatever folder is current instead.
        mustFail_ = true;
        problem_ = QStringLiteral("pasta de instalação temporária não foi criada");
        return;
    }
    if (engine == DbEngine::SQLite)
        PrepareSQLite(install);
    else
        PrepareMariaDB();
}

TestDatabase::~TestDatabase() {
    // The programs' connections of this thread point at this database: let them go first.
    DbConnections::ReleaseThisThread();
    if (QSqlDatabase::contains(connection_)) {
        // Fetched with open set to false so a closed connection is not reopened just to be closed.
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
    if (QSqlDatabase::contains(adminConnection_)) {
        {
            QSqlDatabase admin = QSqlDatabase::database(adminConnection_, false);
            if (admin.isOpen() && engine_ == DbEngine::MariaDB && !name_.isEmpty())
                QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS `") + name_ +
                                      QStringLiteral("`"));
            admin.close();
        }
        QSqlDatabase::removeDatabase(adminConnection_);
    }
}

void TestDatabase::WriteConfig(const QString& host, const QString& database, const QString& user,
                               const QString& password, const QString& protocol,
                               const QString& port, const QString& libPath) {
    DatabaseSettings settings;
    settings.host = host;
    settings.database = database;
    settings.user = user;
    settings.password = password;
    settings.protocol = protocol;
    settings.port = port.toInt();
    settings.libPath = libPath;
    DatabaseConfig::Write(settings);
}

void TestDatabase::PrepareSQLite(const TempInstallation& install) {
    name_ = install.FilePath(QStringLiteral("database.sqlite"));
    const QString source = QDir(TempInstallation::AppDir()).filePath(QStringLiteral("void.sqlite"));
    // Set up front so every failure below fails the test instead of skipping it. It matters only
    // while problem_ is non-empty.
    mustFail_ = true;
    if (!QFile::exists(source)) {
        problem_ = QStringLiteral("void.sqlite não encontrado em ") + source;
        return;
    }
    // QFile::copy does not overwrite an existing file, so it is removed first. Owner read and
    // write are set because the copy takes the template's permissions.
    QFile::remove(name_);
    if (!QFile::copy(source, name_) ||
        !QFile::setPermissions(name_, QFile::ReadOwner | QFile::WriteOwner)) {
        problem_ = QStringLiteral("não foi possível copiar ") + source;
        return;
    }
    WriteConfig(QString(), QStringLiteral("database.sqlite"), QString(), QString(),
                DbProtocol::SQLite, QStringLiteral("0"), QStringLiteral("sqlite3_64.dll"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(name_);
    // Waits up to 10 seconds for locks held by the programs' connections instead of failing at
    // once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        problem_ = db.lastError().text();
}

void TestDatabase::PrepareMariaDB() {
    const TestMariaDBServer server = TestMariaDBServer::FromEnvironment();
    if (!server.IsConfigured()) {
        // Missing server settings skip the test unless QUORVIX_REQUIRE_MARIADB is exactly 1.
        mustFail_ = qEnvironmentVariable("QUORVIX_REQUIRE_MARIADB") == QStringLiteral("1");
        problem_ = QStringLiteral("servidor MariaDB de teste não configurado "
                                  "(QUORVIX_TEST_MARIADB_HOST/PORT/USER/PASSWORD)");
        return;
    }
    mustFail_ = true;
    const QString schemaPath =
        QDir(TempInstallation::AppDir()).filePath(QStringLiteral("quorvix-mariadb.sql"));
    bool read = false;
    const QStringList schema = SqlScript::ReadFile(schemaPath, &read);
    if (!read || schema.isEmpty()) {
        problem_ = QStringLiteral("esquema MariaDB não encontrado: ") + schemaPath;
        return;
    }

    // The pid, a second ordinal and a random number below 1000000, as in qvx_4120_5_738211, keep
    // names apart across processes sharing one server.
    name_ = QStringLiteral("qvx_%1_%2_%3")
                .arg(QCoreApplication::applicationPid())
                .arg(NextOrdinal())
                .arg(QRandomGenerator::global()->bounded(1000000));
    // On a failed open it sets problem_ but still returns the handle, so each call is followed by
    // an IsReady check.
    auto connect = [&](const QString& connection, const QString& database) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setPassword(server.password);
        db.setDatabaseName(database);
        // CLIENT_FOUND_ROWS lets Exec count the rows an update matched even when their values stay
        // the same.
        db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1"));
        if (!db.open())
            problem_ = QStringLiteral("MariaDB: ") + db.lastError().text();
        return db;
    };
    // No database is selected on the admin connection, so it can create the test database and, in
    // the destructor, drop it.
    QSqlDatabase admin = connect(adminConnection_, QString());
    if (!IsReady())
        return;
    QSqlQuery create(admin);
    if (!create.exec(QStringLiteral("CREATE DATABASE `") + name_ +
                     QStringLiteral("` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"))) {
        problem_ = create.lastError().text();
        return;
    }
    QSqlDatabase db = connect(connection_, name_);
    if (!IsReady())
        return;
    // Statements run in file order. The first failure stops the loop, with the statement and its
    // error in problem_, leaving the created database for the destructor to drop.
    for (const QString& statement : schema) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            problem_ = statement + QStringLiteral(": ") + query.lastError().text();
            return;
        }
    }
    // Written last, after the schema, so the configuration names a complete database.
    WriteConfig(server.host, name_, server.user, server.password, DbProtocol::MariaDB,
                QString::number(server.port), QStringLiteral("libmariadb.so.3"));
}

DataSet TestDatabase::Select(const QString& sql, const QVariantMap& params) {
    return SqlStatement::Run(QSqlDatabase::database(connection_, false), sql, ToParams(params))
        .rows;
}

int TestDatabase::Exec(const QString& sql, const QVariantMap& params) {
    return SqlStatement::Run(QSqlDatabase::database(connection_, false), sql, ToParams(params))
        .rowsAffected;
}

const QString TestDatabase::AdminPassword = QStringLiteral("Segredo1");

void TestDatabase::ChangeAdminPassword(const QString& password) {
    // The password is stored as EncryptMD5 gives it. QCOMPARE against 1 fails the test unless the
    // update hit exactly one row.
    QCOMPARE(Exec(QStringLiteral("update usuarios set SENHA = :SENHA where ID = 1"),
                  {{QStringLiteral("SENHA"), TFilesEDCrypt::New()->EncryptMD5(password)}}),
             1);
}

int TestDatabase::Count(const QString& table) {
    // The table name is pasted into the SQL rather than bound, and the count is read from column N
    // of the first row.
    return Select(QStringLiteral("select count(*) as N from ") + table)
        .Value(0, QStringLiteral("N"))
        .toInt();
}

void TestDatabase::Begin() {
    DbDialect::BeginWrite(QSqlDatabase::database(connection_, false));
}

void TestDatabase::Commit() {
    DbDialect::Commit(QSqlDatabase::database(connection_, false));
}
