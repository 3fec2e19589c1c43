#include "tools/BackupConnection.h"

#include "core/Errors.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"
#include "core/db/SqlStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

int NextOrdinal() {
    static int next = 0;
    return ++next;
}

} // namespace

namespace Trelvane {

TBackupConnection::TBackupConnection()
    : name_(QStringLiteral("trelvane-backup-") + QString::number(NextOrdinal())) {}

TBackupConnection::~TBackupConnection() {
    if (!QSqlDatabase::contains(name_))
        return;
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

void TBackupConnection::Open() {
    const QString path = DatabaseConfig::FilePath();
    const bool mariaDB = DatabaseConfig::ReadProtocol(path) == DbProtocol::MariaDB;
    const DatabaseSettings settings =
        mariaDB ? DatabaseConfig::ReadMariaDB(path) : DatabaseConfig::ReadSQLite(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(
        mariaDB ? QStringLiteral("QMYSQL") : QStringLiteral("QSQLITE"), name_);
    if (mariaDB) {
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setDatabaseName(settings.database);
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
    } else {
        if (settings.protocol != DbProtocol::SQLite)
            throw QuorvixError(QStringLiteral("Protocolo de banco de dados desconhecido: ") +
                               settings.protocol);
        parameters_ =
            QStringList{DbConnections::ForeignKeysParameter, DbConnections::CodepageParameter};
        const QString file = QDir::current().absoluteFilePath(settings.database);
        if (!QFileInfo(file).isFile())
            throw QuorvixError(QStringLiteral("Arquivo do banco de dados não encontrado: ") +
                               QDir::toNativeSeparators(file));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=") +
                             QString::number(DbConnections::SQLiteBusyTimeoutMs));
    }
    if (!db.open())
        throw QuorvixError(db.lastError().text());
}

void TBackupConnection::CheckSistema() {
    SqlStatement::Run(QSqlDatabase::database(name_, false), QStringLiteral("select * from sistema"),
                      SqlParams());
}

} // namespace Trelvane
