/*
 * Builds a throwaway database for a benchmark inside a new temporary folder: for SQLite it copies
 * void.sqlite from the app folder, and for MariaDB it creates a uniquely named database on the
 * test server and runs the schema script into it. Either way it then writes the connection config
 * the project reads, and the folder stays the current directory until destruction restores the
 * previous one. Select, Exec, Begin and Commit all go through the one named fixture connection.
 * problem_ holds the first failure, and the later setup steps stop once it is set.
 */
#include "bench/support/BenchDatabase.h"

#include "core/config/FilesDFUtils.h"
#include "core/config/FilesReadXml.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"
#include "core/db/SqlScript.h"
#include "core/db/SqlStatement.h"
#include "core/platform/SecretProtection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Copies each map entry into SqlParams under its own key, so named placeholders in the SQL must
// match the map keys; an empty map gives empty params.
SqlParams ToParams(const QVariantMap& values) {
    SqlParams params;
    for (auto it = values.begin(); it != values.end(); ++it)
        params.Set(it.key(), it.value());
    return params;
}

// An empty password is written as empty rather than passed through SecretProtection::Protect.
void WriteConfig(const QString& host, const QString& database, const QString& user,
                 const QString& password, const QString& protocol, const QString& port) {
    TFilesDFUtils::New()->EnsureConfigFolder();
    TFilesReadXml writer(DatabaseConfig::FilePath());
    writer.CreateDocument(QStringLiteral("ConnectionString"))
        .AddSection(QStringLiteral("Connection"))
        .AddElement(QStringLiteral("Host"), host)
        .AddElement(QStringLiteral("DataBase"), database)
        .AddElement(QStringLiteral("User"), user)
        .AddElement(QStringLiteral("Password"),
                    password.isEmpty() ? QString() : SecretProtection::Protect(password))
        .AddElement(QStringLiteral("Protocol"), protocol)
        .AddElement(QStringLiteral("Port"), port)
        .AddElement(QStringLiteral("LibPath"), QStringLiteral("sqlite3_64.dll"))
        .Save();
}

// Shared by every instance in the process and starting at 1. A MariaDB fixture draws twice, so its
// database ordinal differs from its connection ordinal: the first fixture gets connections "-1"
// and database "_2".
int NextOrdinal() {
    static int next = 0;
    return ++next;
}

} // namespace

BenchDatabase::BenchDatabase(Engine engine, const QString& parentFolder)
    : engine_(engine), previous_(QDir::currentPath()),
      folder_(QDir(parentFolder).filePath(QStringLiteral("bench-XXXXXX"))) {
    // Names are set before the folder check so that the destructor can look them up even when
    // setup failed.
    const QString ordinal = QString::number(NextOrdinal());
    connection_ = QStringLiteral("quorvix-bench-fixture-") + ordinal;
    adminConnection_ = QStringLiteral("quorvix-bench-admin-") + ordinal;
    if (!folder_.isValid()) {
        problem_ = QStringLiteral("cannot create a folder in ") + parentFolder;
        return;
    }
    // The SQLite config below names the database by the relative "database.sqlite", which resolves
    // only while this folder is current.
    QDir::setCurrent(folder_.path());
    if (engine == Engine::SQLite)
        PrepareSQLite();
    else
        PrepareMariaDB();
}

BenchDatabase::~BenchDatabase() {
    // Project connections on this thread are released before the fixture's own, and each
    // connection is closed before it is removed.
    DbConnections::ReleaseThisThread();
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
    if (QSqlDatabase::contains(adminConnection_)) {
        {
            QSqlDatabase admin = QSqlDatabase::database(adminConnection_, false);
            // Only MariaDB leaves a database on the server to drop, and only once name_ was set by
            // PrepareMariaDB.
            if (admin.isOpen() && engine_ == Engine::MariaDB && !name_.isEmpty())
                QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS `") + name_ +
                                      QStringLiteral("`"));
            admin.close();
        }
        QSqlDatabase::removeDatabase(adminConnection_);
    }
    QDir::setCurrent(previous_);
}

// The port and password may be left unset; the port falls back to 3306.
bool BenchDatabase::MariaDBConfigured() {
    return !Host().isEmpty() && !User().isEmpty();
}

QString BenchDatabase::AppDir() {
    return qEnvironmentVariable("QUORVIX_APP_DIR", QStringLiteral(QUORVIX_BENCH_APP_DIR));
}

QString BenchDatabase::Host() {
    return qEnvironmentVariable("QUORVIX_TEST_MARIADB_HOST");
}

int BenchDatabase::Port() {
    return qEnvironmentVariable("QUORVIX_TEST_MARIADB_PORT", QStringLiteral("3306")).toInt();
}

QString BenchDatabase::User() {
    return qEnvironmentVariable("QUORVIX_TEST_MARIADB_USER");
}

QString BenchDatabase::Password() {
    return qEnvironmentVariable("QUORVIX_TEST_MARIADB_PASSWORD");
}

void BenchDatabase::PrepareSQLite() {
    name_ = folder_.filePath(QStringLiteral("database.sqlite"));
    const QString source = QDir(AppDir()).filePath(QStringLiteral("void.sqlite"));
    // The copy fails if name_ already exists; owner read and write is set so a read-only source
    // still gives a writable database.
    if (!QFile::copy(source, name_) ||
        !QFile::setPermissions(name_, QFile::ReadOwner | QFile::WriteOwner)) {
        problem_ = QStringLiteral("cannot copy ") + source;
        return;
    }
    WriteConfig(QString(), QStringLiteral("database.sqlite"), QString(), QString(),
                DbProtocol::SQLite, QStringLiteral("0"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(name_);
    // Waits up to 10 seconds on locks held by the project's connections instead of failing at
    // once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        problem_ = db.lastError().text();
}

void BenchDatabase::PrepareMariaDB() {
    if (!MariaDBConfigured()) {
        problem_ = QStringLiteral("QUORVIX_TEST_MARIADB_HOST/PORT/USER/PASSWORD not set");
        return;
    }
    const QString schemaPath = QDir(AppDir()).filePath(QStringLiteral("quorvix-mariadb.sql"));
    bool read = false;
    const QStringList schema = SqlScript::ReadFile(schemaPath, &read);
    if (!read || schema.isEmpty()) {
        problem_ = QStringLiteral("no MariaDB schema at ") + schemaPath;
        return;
    }
    // For example, pid 4242 and ordinal 2 give qvx_bench_4242_2.
    name_ = QStringLiteral("qvx_bench_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(NextOrdinal());
    const auto connect = [this](const QString& connection, const QString& database) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        db.setHostName(Host());
        db.setPort(Port());
        db.setUserName(User());
        db.setPassword(Password());
        db.setDatabaseName(database);
        // With CLIENT_FOUND_ROWS, affected rows count the matched rows, so an update that leaves a
        // value unchanged still reports 1.
        db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1"));
        if (!db.open())
            problem_ = QStringLiteral("MariaDB: ") + db.lastError().text();
        return db;
    };
    // The admin session opens with no database, because the bench database must be created first
    // and later dropped from outside it.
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
    // Statements run one by one; the first failure stops setup and records its text in problem_,
    // so the config is never written for a half-built schema.
    for (const QString& statement : schema) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            problem_ = statement + QStringLiteral(": ") + query.lastError().text();
            return;
        }
    }
    WriteConfig(Host(), name_, User(), Password(), DbProtocol::MariaDB, QString::number(Port()));
}

DataSet BenchDatabase::Select(const QString& sql, const QVariantMap& params) {
    // The connection is looked up without opening it; Select keeps the result rows and Exec keeps
    // the affected-row count.
    return SqlStatement::Run(QSqlDatabase::database(connection_, false), sql, ToParams(params))
        .rows;
}

int BenchDatabase::Exec(const QString& sql, const QVariantMap& params) {
    return SqlStatement::Run(QSqlDatabase::database(connection_, false), sql, ToParams(params))
        .rowsAffected;
}

void BenchDatabase::Begin() {
    // Begin and Commit act on the fixture connection only, not on the project's own connections.
    QSqlDatabase::database(connection_, false).transaction();
}

void BenchDatabase::Commit() {
    QSqlDatabase::database(connection_, false).commit();
}
