#include "core/db/DatabaseConfig.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "core/config/FilesDFUtils.h"
#include "core/config/FilesReadXml.h"
#include "core/platform/FileStamp.h"
#include "core/platform/SecretProtection.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <optional>

namespace {

// What was read from one file, valid while the file keeps the stamp it had before the reading.
// Every statement asks for the settings: parsing the file (and unprotecting the password) each
// time would cost more than the statement itself.
struct ReadFile {
    QByteArray stamp;
    std::optional<QString> protocol;
    std::optional<DatabaseSettings> sqlite;
    std::optional<DatabaseSettings> mariaDB;
    std::optional<DatabaseSettings> configured;
};

QMutex cacheLock;
QHash<QString, ReadFile>& Cache() {
    static QHash<QString, ReadFile> cache;
    return cache;
}

// The value from the cache while the file is unchanged; otherwise read afresh. Failures are not
// kept: a missing or broken file is met, logged and reported on every request, as before.
template <typename T, typename Read>
T Cached(const QString& path, std::optional<T> ReadFile::*slot, Read read) {
    const QByteArray stamp = FileStamp::Of(path);
    if (stamp.isEmpty())
        return read();
    {
        QMutexLocker locker(&cacheLock);
        ReadFile& entry = Cache()[path];
        if (entry.stamp != stamp)
            entry = ReadFile{stamp, {}, {}, {}, {}};
        else if (entry.*slot)
            return *(entry.*slot);
    }
    T value = read();
    QMutexLocker locker(&cacheLock);
    ReadFile& entry = Cache()[path];
    if (entry.stamp == stamp)
        entry.*slot = value;
    return value;
}

// An element the connection cannot do without; the others (Password, LibPath...) may be empty.
QString Required(const QString& path, const QString& key, const QString& caption) {
    const QString value = DatabaseConfig::ReadElement(path, key);
    if (value.trimmed().isEmpty())
        throw QuorvixError(LibMessages::ms_not_read + QStringLiteral(" de ") +
                           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
                           QStringLiteral(": o elemento <") + key + QStringLiteral("> (\"") +
                           caption + QStringLiteral("\") está vazio"));
    return value;
}

} // namespace

namespace DatabaseConfig {

QString FileName() {
    return QStringLiteral("Tolvek.config");
}

QString FilePath() {
    // Asked at the start of every transaction: the path is made again only in another folder.
    thread_local QString folder;
    thread_local QString path;
    const QString current = QDir::currentPath();
    if (current != folder || path.isEmpty()) {
        path = QDir(current).absoluteFilePath(QStringLiteral("config/") + FileName());
        folder = current;
    }
    return path;
}

QString ReadElement(const QString& path, const QString& key) {
    return TFilesReadXml::New(path)->ReadElement(QStringLiteral("Connection"), key).GetElement();
}

QString ReadProtocol(const QString& path) {
    return Cached(path, &ReadFile::protocol,
                  [&path] { return ReadElement(path, QStringLiteral("Protocol")); });
}

DatabaseSettings ReadSQLite(const QString& path) {
    return Cached(path, &ReadFile::sqlite, [&path] { return ReadSQLiteNow(path); });
}

DatabaseSettings ReadMariaDB(const QString& path) {
    return Cached(path, &ReadFile::mariaDB, [&path] { return ReadMariaDBNow(path); });
}

DatabaseSettings ReadConfigured(const QString& path) {
    return Cached(path, &ReadFile::configured, [&path] {
        TFilesReadXml::New(path); // "Arquivo não encontrado" before anything else
        DatabaseSettings settings =
            ReadElement(path, QStringLiteral("Protocol")) == DbProtocol::MariaDB
                ? ReadMariaDBNow(path)
                : ReadSQLiteNow(path);
        settings.folder = QFileInfo(QFileInfo(path).absolutePath()).absolutePath();
        return settings;
    });
}

void Write(const DatabaseSettings& settings) {
    TFilesDFUtils::New()->EnsureConfigFolder();
    TFilesReadXml writer(FilePath());
    writer.CreateDocument(QStringLiteral("ConnectionString"))
        .AddSection(QStringLiteral("Connection"))
        .AddElement(QStringLiteral("Host"), settings.host)
        .AddElement(QStringLiteral("DataBase"), settings.database)
        .AddElement(QStringLiteral("User"), settings.user)
        .AddElement(QStringLiteral("Password"), settings.password.isEmpty()
                                                    ? QString()
                                                    : SecretProtection::Protect(settings.password))
        .AddElement(QStringLiteral("Protocol"), settings.protocol)
        .AddElement(QStringLiteral("Port"), QString::number(settings.port))
        .AddElement(QStringLiteral("LibPath"), settings.libPath)
        .AddElement(QStringLiteral("TLS"),
                    settings.tls ? QStringLiteral("1") : QStringLiteral("0"));
    // Programs that predate it refuse an empty element: no CA file, no element.
    if (!settings.tlsCaFile.isEmpty())
        writer.AddElement(QStringLiteral("TLSCA"), settings.tlsCaFile);
    writer.Save();
}

DatabaseSettings ReadSQLiteNow(const QString& path) {
    DatabaseSettings settings;
    settings.database = Required(path, QStringLiteral("DataBase"), QStringLiteral("Nome do banco"));
    settings.protocol = ReadElement(path, QStringLiteral("Protocol"));
    settings.libPath = ReadElement(path, QStringLiteral("LibPath"));
    return settings;
}

DatabaseSettings ReadMariaDBNow(const QString& path) {
    DatabaseSettings settings;
    settings.host = Required(path, QStringLiteral("Host"), QStringLiteral("Host"));
    settings.database = Required(path, QStringLiteral("DataBase"), QStringLiteral("Nome do banco"));
    settings.user = Required(path, QStringLiteral("User"), QStringLiteral("Usuário"));
    settings.password = SecretProtection::Unprotect(ReadElement(path, QStringLiteral("Password")));
    settings.protocol = ReadElement(path, QStringLiteral("Protocol"));
    settings.libPath = ReadElement(path, QStringLiteral("LibPath"));
    settings.tls = ReadElement(path, QStringLiteral("TLS")).trimmed() == QStringLiteral("1");
    settings.tlsCaFile = ReadElement(path, QStringLiteral("TLSCA"));
    const QString port = ReadElement(path, QStringLiteral("Port"));
    bool isNumber = false;
    settings.port = port.trimmed().toInt(&isNumber);
    if (!isNumber)
        throw QuorvixError(QStringLiteral("'") + port +
                           QStringLiteral("' não é um número de porta válido"));
    return settings;
}

} // namespace DatabaseConfig
