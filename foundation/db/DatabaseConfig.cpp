/*
 * Finds the database settings file under the working folder and reads its Connection section key
 * by key, with one reader for SQLite and one for MariaDB. Each key opens and parses the file
 * afresh through TFilesReadXml. A missing or empty key throws, so the file must carry every key
 * the chosen reader asks for.
 */
#include "db/DatabaseConfig.h"

#include "config/FilesReadXml.h"
#include "core/Errors.h"
#include "platform/SecretProtection.h"

#include <QDir>

namespace DatabaseConfig {

QString FileName() {
    return QStringLiteral("Tolvek.config");
}

QString FilePath() {
    // Resolved against the current working directory at each call, so changing that directory
    // changes the path.
    return QDir::current().absoluteFilePath(QStringLiteral("config/") + FileName());
}

QString ReadElement(const QString& path, const QString& key) {
    return TFilesReadXml::New(path)->ReadElement(QStringLiteral("Connection"), key).GetElement();
}

QString ReadProtocol(const QString& path) {
    return ReadElement(path, QStringLiteral("Protocol"));
}

DatabaseSettings ReadSQLite(const QString& path) {
    DatabaseSettings settings;
    settings.database = ReadElement(path, QStringLiteral("DataBase"));
    settings.protocol = ReadElement(path, QStringLiteral("Protocol"));
    settings.libPath = ReadElement(path, QStringLiteral("LibPath"));
    return settings;
}

DatabaseSettings ReadMariaDB(const QString& path) {
    DatabaseSettings settings;
    settings.host = ReadElement(path, QStringLiteral("Host"));
    settings.database = ReadElement(path, QStringLiteral("DataBase"));
    settings.user = ReadElement(path, QStringLiteral("User"));
    // The password is stored protected and recovered here with SecretProtection::Unprotect.
    settings.password = SecretProtection::Unprotect(ReadElement(path, QStringLiteral("Password")));
    settings.protocol = ReadElement(path, QStringLiteral("Protocol"));
    settings.libPath = ReadElement(path, QStringLiteral("LibPath"));
    const QString port = ReadElement(path, QStringLiteral("Port"));
    bool isNumber = false;
    // Spaces around the number are allowed: " 3306 " gives 3306, while "" or "abc" throws with the
    // raw text quoted.
    settings.port = port.trimmed().toInt(&isNumber);
    if (!isNumber)
        throw QuorvixError(QStringLiteral("'") + port +
                           QStringLiteral("' não é um número de porta válido"));
    return settings;
}

} // namespace DatabaseConfig
