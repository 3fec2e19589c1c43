#pragma once

#include <QString>

// Protocol texts of the configuration file.
namespace DbProtocol {
inline const QString SQLite = QStringLiteral("sqlite-3");
inline const QString MariaDB = QStringLiteral("MariaDB-5");
} // namespace DbProtocol

// What a connection applies, as read from the configuration file.
struct DatabaseSettings {
    QString protocol;
    QString database;
    QString host;
    QString user;
    QString password;
    int port = 0;
    QString libPath;
    // MariaDB: the connection is encrypted (TLS); with a CA file the server's certificate must
    // be signed by it. Off in a file written before the setting existed.
    bool tls = false;
    QString tlsCaFile;
    // The working folder the file was read for (its config folder's parent): a relative
    // database name is a file there. Empty when not read from a file.
    QString folder;

    bool IsMariaDB() const { return protocol == DbProtocol::MariaDB; }
};

// The database settings file of both programs: "config/Tolvek.config" in the working folder.
// The tools program reads the main program's file too, so the name does not follow the running
// program's name.
namespace DatabaseConfig {

QString FileName();
QString FilePath();

// One element of the `Connection` section, read with a fresh reader (empty when absent).
QString ReadElement(const QString& path, const QString& key);

// The settings the connections apply. The file is read once and again only when it changes
// (its identity, size or times); what a failed reading reports is reported on every request.
QString ReadProtocol(const QString& path);
// The settings of the protocol the file names (SQLite unless MariaDB), with one look at the
// file while it is unchanged; a missing file is "Arquivo não encontrado".
DatabaseSettings ReadConfigured(const QString& path);
// DataBase, Protocol and LibPath.
DatabaseSettings ReadSQLite(const QString& path);
// All seven elements, the password unprotected, the port converted to a number; and the TLS
// elements, off when absent.
DatabaseSettings ReadMariaDB(const QString& path);

// Writes "config/Tolvek.config" whole, its folder made when missing: the seven elements, the
// password protected (an empty one stays empty), the port as a number; then "TLS" ("1" or "0")
// and, when one is given, the CA file "TLSCA". Programs that predate them skip them.
void Write(const DatabaseSettings& settings);

// The same, read from the file now.
DatabaseSettings ReadSQLiteNow(const QString& path);
DatabaseSettings ReadMariaDBNow(const QString& path);

} // namespace DatabaseConfig
