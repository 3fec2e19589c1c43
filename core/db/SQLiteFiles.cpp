#include "core/db/SQLiteFiles.h"

#include "core/Errors.h"
#include "core/FreeFileName.h"
#include "core/OwnerOnlyFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Processes sharing the file hold its lock only for one write; this covers a slow one.
constexpr int kLockWaitMs = 30000;

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The user's words for what went wrong, with the library's own text for whoever supports them.
QString Reason(int code, const QString& detail) {
    QString words;
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        words = QStringLiteral("o arquivo não é um banco de dados SQLite");
        break;
    case SQLITE_CORRUPT:
        words = QStringLiteral("o banco de dados está danificado");
        break;
    case SQLITE_FULL:
        words = QStringLiteral("o disco está cheio");
        break;
    case SQLITE_IOERR:
        words = QStringLiteral("erro de leitura ou gravação no disco (o disco pode estar cheio)");
        break;
    case SQLITE_CANTOPEN:
        words = QStringLiteral("o arquivo não pôde ser aberto");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        words = QStringLiteral("sem permissão para gravar");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        words = QStringLiteral("o banco de dados continuou bloqueado por outro programa");
        break;
    default:
        return detail;
    }
    return words + QStringLiteral(" (") + detail + QLatin1Char(')');
}

QString ErrorOf(sqlite3* db) {
    if (!db)
        return QStringLiteral("memória insuficiente");
    return Reason(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

// One connection of the SQLite library, closed with its scope.
class Handle {
public:
    Handle(const QString& path, int flags) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK)
            throw QuorvixError(QStringLiteral("não foi possível abrir \"") + Native(path) +
                               QStringLiteral("\": ") + ErrorOf(db_));
        sqlite3_busy_handler(db_, &Handle::WaitForLock, &deadline_);
    }
    ~Handle() { sqlite3_close_v2(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    sqlite3* Get() const { return db_; }

    // The first column of every row of a statement.
    QStringList Column(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw QuorvixError(ErrorOf(db_));
        QStringList values;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            values << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw QuorvixError(ErrorOf(db_));
        return values;
    }

private:
    // Asks again every few milliseconds: a program that writes again and again leaves the file
    // free only for short moments, which longer sleeps would miss.
    static int WaitForLock(void* deadline, int attempt) {
        if (attempt == 0)
            *static_cast<QDeadlineTimer*>(deadline) = QDeadlineTimer(kLockWaitMs);
        if (static_cast<QDeadlineTimer*>(deadline)->hasExpired())
            return 0;
        sqlite3_sleep(2);
        return 1;
    }

    sqlite3* db_ = nullptr;
    QDeadlineTimer deadline_;
};

// Writes the database of `from`, rebuilt, into the empty file `target`. The rebuild reads one
// committed state under one read lock and lays every table and index out in key order: a
// page-by-page copy would carry the order in which rows were written (the order of the votes)
// along. Busy locks are waited for by the handle's busy handler, up to a limit.
void RebuildInto(const Handle& from, const QString& target) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(from.Get(), "VACUUM INTO ?1", -1, &statement, nullptr) != SQLITE_OK)
        throw QuorvixError(ErrorOf(from.Get()));
    const QByteArray name = QFile::encodeName(target);
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw QuorvixError(ErrorOf(from.Get()));
}

// Copies every page of `from` into `to` in one step, so the whole copy is read under one read
// lock of the source and written in one transaction of the destination. `from` must be a
// rebuilt file, or the copy keeps its order of writing. Busy locks are waited
// for, up to a limit.
void Backup(const Handle& from, const Handle& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.Get(), "main", from.Get(), "main");
    if (!backup)
        throw QuorvixError(ErrorOf(to.Get()));
    const QDeadlineTimer deadline(kLockWaitMs);
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired())
            sqlite3_sleep(2);
        else if (rc != SQLITE_OK)
            break;
    } while (true);
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw QuorvixError(
            QStringLiteral("o banco de dados continuou bloqueado por outro programa"));
    if (rc != SQLITE_DONE)
        throw QuorvixError(Reason(rc, QString::fromUtf8(sqlite3_errstr(rc))));
}

// SQLite takes an empty file for an empty database; anything else must start with its header.
bool HasSQLiteHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // opening it will tell why
    const QByteArray start = file.read(16);
    return start.isEmpty() || start == QByteArray("SQLite format 3", 16);
}

void RequireFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw QuorvixError(QStringLiteral("Arquivo não encontrado: ") + Native(path));
}

// The file exists owner-only before SQLite opens it: SQLite would create it readable by all.
void CreateOwnerOnly(const QString& path) {
    QString error;
    if (!OwnerOnlyFiles::CreateEmpty(path, &error))
        throw QuorvixError(QStringLiteral("não foi possível criar \"") + Native(path) +
                           QStringLiteral("\": ") + error);
}

} // namespace

namespace SQLiteFiles {

QStringList ElectionTables() {
    return {QStringLiteral("eleitores"), QStringLiteral("chapas"),  QStringLiteral("votacao"),
            QStringLiteral("turno"),     QStringLiteral("mesario"), QStringLiteral("instituicao"),
            QStringLiteral("usuarios"),  QStringLiteral("sistema")};
}

void PlaceCheckedCopy(const QString& partial, const QString& destination) {
    const QString problem = ElectionDatabaseProblem(partial);
    if (!problem.isEmpty())
        throw QuorvixError(QStringLiteral("a cópia não pôde ser conferida: ") + problem);
    QFile written(partial);
    if (!written.rename(destination))
        throw QuorvixError(written.errorString());
}

void DiscardPartialCopy(const QString& partial) {
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));
}

void CopyConsistent(const QString& source, const QString& destination) {
    RequireFile(source);
    if (QFileInfo::exists(destination))
        throw QuorvixError(QStringLiteral("o arquivo \"") + Native(destination) +
                           QStringLiteral("\" já existe"));
    const QFileInfo target(destination);
    const QString partial =
        FreeFileName(target.absolutePath(), target.fileName(), QStringLiteral(".parcial"));
    try {
        // Owner-only before SQLite writes it; the rebuild accepts an empty file.
        CreateOwnerOnly(partial);
        {
            // Read-write, so that a journal left by a program ended mid-write is rolled back
            // before the copy reads the file.
            const Handle from(source, SQLITE_OPEN_READWRITE);
            RebuildInto(from, partial);
        }
        PlaceCheckedCopy(partial, destination);
    } catch (const std::exception& error) {
        DiscardPartialCopy(partial);
        throw QuorvixError(QStringLiteral("Não foi possível copiar \"") + Native(source) +
                           QStringLiteral("\" para \"") + Native(destination) +
                           QStringLiteral("\": ") + ErrorText(error));
    }
}

void Restore(const QString& source, const QString& target) {
    // The chosen file may be an old page-by-page copy: it is rebuilt beside the target first,
    // and the target takes the rebuilt pages.
    QString rebuilt;
    try {
        RequireFile(source);
        const QFileInfo place(target);
        rebuilt = FreeFileName(place.absolutePath(), place.fileName(), QStringLiteral(".parcial"));
        CreateOwnerOnly(rebuilt);
        {
            const Handle original(source, SQLITE_OPEN_READONLY);
            RebuildInto(original, rebuilt);
        }
        if (!QFileInfo::exists(target))
            CreateOwnerOnly(target);
        OwnerOnlyFiles::Restrict(target);
        {
            const Handle from(rebuilt, SQLITE_OPEN_READONLY);
            const Handle to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            Backup(from, to);
        }
        QFile::remove(rebuilt);
    } catch (const std::exception& error) {
        if (!rebuilt.isEmpty())
            QFile::remove(rebuilt);
        throw QuorvixError(QStringLiteral("Não foi possível carregar \"") + Native(source) +
                           QStringLiteral("\" em \"") + Native(target) + QStringLiteral("\": ") +
                           ErrorText(error));
    }
}

QString ElectionDatabaseProblem(const QString& path) {
    if (!QFileInfo(path).isFile())
        return QStringLiteral("arquivo não encontrado");
    if (!HasSQLiteHeader(path))
        return QStringLiteral("o arquivo não é um banco de dados SQLite");
    try {
        const Handle db(path, SQLITE_OPEN_READONLY);
        const QStringList check = db.Column("PRAGMA integrity_check");
        if (check != QStringList{QStringLiteral("ok")})
            return QStringLiteral("o banco de dados está danificado (") +
                   check.join(QStringLiteral("; ")) + QLatin1Char(')');
        const QStringList tables = db.Column("select name from sqlite_master where type = 'table'");
        QStringList missing;
        for (const QString& table : ElectionTables()) {
            if (!tables.contains(table))
                missing << table;
        }
        if (!missing.isEmpty())
            return QStringLiteral("não é um banco de dados da Quorvix (faltam as tabelas ") +
                   missing.join(QStringLiteral(", ")) + QLatin1Char(')');
        return {};
    } catch (const std::exception& error) {
        return ErrorText(error);
    }
}

} // namespace SQLiteFiles
