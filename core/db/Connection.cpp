/*
 * Routes the record connection through DbConnections: a connection already held for the record
 * role is reused, otherwise the configuration file is read and applied.
 */
#include "core/db/Connection.h"

#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"

std::shared_ptr<IConnection> TConnection::New() {
    return std::make_shared<TConnection>();
}

QSqlDatabase TConnection::GetConnection() {
    // Each statement of a transaction comes here: the checks are made once, when it begins.
    if (QSqlDatabase held = DbConnections::Held(ConnectionRole::Record); held.isValid())
        return held;
    // With nothing held, the file is read again, so edited settings reach the next request.
    return DbConnections::Apply(ConnectionRole::Record,
                                DatabaseConfig::ReadConfigured(DatabaseConfig::FilePath()));
}

QStringList TConnection::Parameters() const {
    return DbConnections::Parameters(ConnectionRole::Record);
}

QString TConnection::ConnectionName() {
    return DbConnections::ConnectionName(ConnectionRole::Record);
}

void TConnection::Disconnect() {
    DbConnections::Disconnect(ConnectionRole::Record);
}
