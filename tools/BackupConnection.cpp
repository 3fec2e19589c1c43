/*
 * Gives the backup window its own Qt SQL connection under a name unique in the process, opened
 * read-only from the main program's configuration. The constructor picks the name, Open registers
 * and opens it, Database looks it up without reopening, and the destructor closes and unregisters
 * it.
 */
#include "tools/BackupConnection.h"

#include "core/Errors.h"
#include "core/db/ConnectionSetup.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"
#include "data/SistemaQueries.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

// Numbers instances 1, 2, 3…, so two live connections never share a Qt connection name.
int NextOrdinal() {
    static int next = 0;
    return ++next;
}

} // namespace

namespace Trelvane {

TBackupConnection::TBackupConnection()
    : name_(QStringLiteral("trelvane-backup-") + QString::number(NextOrdinal())) {}

TBackupConnection::~TBackupConnection() {
    // Open may never have run, leaving nothing registered under the name.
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
    QSqlDatabase db = QSqlDatabase::addDatabase(ConnectionSetup::DriverName(settings), name_);
    // Only read: the current database is checked before another takes its place.
    ConnectionSetup::Configure(db, settings, ConnectionSetup::Access::ReadOnly);
    // The parameter list is filled only for SQLite and stays empty for MariaDB.
    if (!mariaDB)
        parameters_ =
            QStringList{DbConnections::ForeignKeysParameter, DbConnections::CodepageParameter};
    if (!db.open())
        throw QuorvixError(db.lastError().text());
}

QSqlDatabase TBackupConnection::Database() const {
    return QSqlDatabase::database(name_, false);
}

void TBackupConnection::CheckSistema() {
    SistemaQueries::CheckReadable(Database());
}

} // namespace Trelvane
