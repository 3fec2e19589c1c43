/*
 * Holds an SQLite file's write lock on a Qt connection of its own. The constructor opens a freshly
 * named connection and begins a write transaction, and on any failure removes the connection
 * before throwing. The destructor rolls back, closes and removes it. Phase reads the election's
 * phase on that same connection while the lock is held.
 */
#include "admin/ElectionFileLock.h"

#include "core/Errors.h"
#include "core/db/ConnectionSetup.h"
#include "core/db/DbConnections.h"
#include "core/db/DbDialect.h"
#include "core/db/SQLiteEagerWait.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace {

// Each lock gets a new name, as "...-1" then "...-2", so two locks alive at once do not share one
// Qt connection.
QString NewConnectionName() {
    static int next = 0;
    return QStringLiteral("quorvix-election-file-lock-") + QString::number(++next);
}

} // namespace

ElectionFileLock::ElectionFileLock(const QString& path) : connection_(NewConnectionName()) {
    DatabaseSettings settings;
    settings.protocol = DbProtocol::SQLite;
    settings.database = path;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        try {
            ConnectionSetup::Configure(db, settings);
            if (!db.open())
                throw QuorvixError(db.lastError().text());
            // A booth writing vote after vote must not keep the lock from being taken.
            SQLiteEagerWait::Install(db, 3 * ConnectionSetup::SQLiteBusyTimeoutMs);
            DbDialect::BeginWrite(db);
            return;
        } catch (const std::exception& error) {
            failure = ErrorText(error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection_);
    throw QuorvixError(failure);
}

ElectionFileLock::~ElectionFileLock() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        try {
            DbDialect::Rollback(db);
        } catch (const std::exception&) {
            // Closing the connection ends the transaction all the same.
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

ElectionGate::Phase ElectionFileLock::Phase() const {
    return ElectionGate::ElectionPhase(QSqlDatabase::database(connection_, false));
}
