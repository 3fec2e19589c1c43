#include "core/db/ConnectionSetup.h"

#include "core/Errors.h"
#include "core/db/DbConnections.h"

#include <QDir>
#include <QFileInfo>

namespace ConnectionSetup {

QString DriverName(const DatabaseSettings& settings) {
    if (settings.protocol == DbProtocol::SQLite)
        return QStringLiteral("QSQLITE");
    if (settings.protocol == DbProtocol::MariaDB)
        return QStringLiteral("QMYSQL");
    throw QuorvixError(QStringLiteral("Protocolo de banco de dados desconhecido: ") +
                       settings.protocol);
}

QString Target(const DatabaseSettings& settings) {
    if (settings.IsMariaDB())
        return settings.database;
    if (settings.database.trimmed().isEmpty())
        throw QuorvixError(QStringLiteral("O nome do banco de dados não foi informado nas "
                                          "configurações de conexão"));
    const QString path = QDir::current().absoluteFilePath(settings.database);
    if (!QFileInfo(path).isFile())
        throw QuorvixError(QStringLiteral("Arquivo do banco de dados não encontrado: ") +
                           QDir::toNativeSeparators(path));
    return path;
}

void Configure(QSqlDatabase& db, const DatabaseSettings& settings, Access access) {
    db.setDatabaseName(Target(settings));
    if (settings.IsMariaDB()) {
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=10"));
        return;
    }
    db.setHostName(QString());
    db.setUserName(QString());
    db.setPassword(QString());
    db.setPort(-1);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=") +
                      QString::number(DbConnections::SQLiteBusyTimeoutMs);
    if (access == Access::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
}

} // namespace ConnectionSetup
