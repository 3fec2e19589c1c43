#include "core/db/Connection.h"

#include "core/config/FilesReadXml.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"

std::shared_ptr<IConnection> TConnection::New() {
    return std::make_shared<TConnection>();
}

QSqlDatabase TConnection::GetConnection() {
    const QString path = DatabaseConfig::FilePath();
    TFilesReadXml::New(path); // "Arquivo não encontrado" before anything else
    const DatabaseSettings settings = DatabaseConfig::ReadProtocol(path) == DbProtocol::MariaDB
                                          ? DatabaseConfig::ReadMariaDB(path)
                                          : DatabaseConfig::ReadSQLite(path);
    return DbConnections::Apply(ConnectionRole::Record, settings);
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
