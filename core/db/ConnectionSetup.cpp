/*
 * Turns DatabaseSettings into a driver name, a target and connection options for a QSqlDatabase
 * handle. DriverName picks the driver. Configure then sets the target from Target, and either the
 * server fields plus TLS options for MariaDB or, for SQLite, clears those fields and sets the busy
 * timeout and read-only options. Relative paths resolve against the current folder at the time of
 * the call.
 */
#include "core/db/ConnectionSetup.h"

#include "core/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The client's TLS options. Any of them makes the client library require TLS of the server (a
// server without it is refused); a CA file makes it check the server's certificate against it.
// Without one, a list of strong ciphers alone asks for encryption.
QString TlsOptions(const DatabaseSettings& settings) {
    if (!settings.tls)
        return {};
    if (settings.tlsCaFile.isEmpty())
        return QStringLiteral(";SSL_CIPHER=HIGH:!aNULL:!MD5");
    // The driver separates its options with ";".
    if (settings.tlsCaFile.contains(QLatin1Char(';')))
        throw QuorvixError(QStringLiteral("O caminho do certificado da autoridade (CA) não pode "
                                          "conter \";\": ") +
                           settings.tlsCaFile);
    // A relative CA path resolves against the current folder, as the SQLite file does, and the
    // driver receives the absolute path.
    const QString path = QDir::current().absoluteFilePath(settings.tlsCaFile);
    if (!QFileInfo(path).isFile())
        throw QuorvixError(QStringLiteral("Certificado da autoridade (CA) não encontrado: ") +
                           QDir::toNativeSeparators(path));
    // With current folder /data and tlsCaFile "ca.pem", the options end in ";SSL_CA=/data/ca.pem",
    // appended after the fixed client options.
    return QStringLiteral(";SSL_CA=") + path;
}

} // namespace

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
    // Trimmed first, so a name made only of spaces is refused as well.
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
        db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=10") +
                             TlsOptions(settings));
        return;
    }
    // Cleared so that a handle earlier configured for MariaDB carries no server fields into
    // SQLite; -1 is QSqlDatabase's unset port.
    db.setHostName(QString());
    db.setUserName(QString());
    db.setPassword(QString());
    db.setPort(-1);
    // Read-only gives "QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY"; read-write gives only
    // the first option.
    QString options =
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(SQLiteBusyTimeoutMs);
    if (access == Access::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
}

} // namespace ConnectionSetup
