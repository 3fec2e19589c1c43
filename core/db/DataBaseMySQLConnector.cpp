/*
 * Hands out the form connection through DbConnections, reusing a held connection before reading
 * any configuration. New first lets the settings prompt run when the file is missing.
 * GetConnection then reads through DatabaseConfig and applies the settings when the protocol is
 * MariaDB or SQLite; otherwise it returns the current connection unchanged. GetConnection(1) skips
 * the protocol choice and applies the MariaDB reading directly.
 */
#include "core/db/DataBaseMySQLConnector.h"

#include "core/Errors.h"
#include "core/config/FilesCheckConfig.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"

#include <QFile>

namespace {

QString ExistingConfigFile() {
    const QString path = DatabaseConfig::FilePath();
    if (!QFile::exists(path))
        throw QuorvixError(QStringLiteral(
            "Arquivo de configuração para conexão com o banco de dados não encontrado!"));
    return path;
}

} // namespace

std::shared_ptr<IDataBaseMySQLConnector> TDataBaseMySQLConnector::New() {
    TFilesCheckConfig::New()->CheckConfig(DatabaseConfig::FileName());
    return std::make_shared<TDataBaseMySQLConnector>();
}

QSqlDatabase TDataBaseMySQLConnector::GetConnection() {
    if (QSqlDatabase held = DbConnections::Held(ConnectionRole::Form); held.isValid())
        return held;
    // Read through the cache first: every statement of a window comes here.
    const QString path = DatabaseConfig::FilePath();
    DatabaseSettings settings;
    try {
        settings = DatabaseConfig::ReadConfigured(path);
    } catch (const std::exception&) {
        ExistingConfigFile(); // its own message when the file is missing
        // When the file exists, the reader's own error propagates as it was thrown.
        throw;
    }
    if (settings.protocol == DbProtocol::MariaDB || settings.protocol == DbProtocol::SQLite)
        return DbConnections::Apply(ConnectionRole::Form, settings);
    return DbConnections::Current(ConnectionRole::Form);
}

QSqlDatabase TDataBaseMySQLConnector::GetConnection(int kind) {
    if (kind == 0)
        return GetConnection();
    // Only 0 and 1 are valid kinds; for example, kind 2 throws "Tipo de conexão inválido: 2".
    if (kind != 1)
        throw QuorvixError(QStringLiteral("Tipo de conexão inválido: ") + QString::number(kind));
    // Unlike kind 0, no held connection is reused here, so the server settings are reapplied on
    // every call.
    const QString path = ExistingConfigFile();
    return DbConnections::Apply(ConnectionRole::Form, DatabaseConfig::ReadMariaDB(path));
}

QStringList TDataBaseMySQLConnector::Parameters() const {
    return DbConnections::Parameters(ConnectionRole::Form);
}

QString TDataBaseMySQLConnector::ConnectionName() {
    return DbConnections::ConnectionName(ConnectionRole::Form);
}

void TDataBaseMySQLConnector::Disconnect() {
    DbConnections::Disconnect(ConnectionRole::Form);
}
