/*
 * Moves an election between a database server and SQLite files. An export copies the empty
 * template under a temporary name and fills it from the server inside one read-only
 * consistent-snapshot transaction. It then vacuums, checks and renames the file. An import of a
 * checked file, or a reset from the template, empties and refills the server's election tables
 * inside one write transaction and runs the caller's settle hook before the commit. Only after
 * that commit are the ID counters reset. Rows move through CopyRows with one conversion per
 * direction, and FileConnection gives each file its own named Qt connection for the length of a
 * scope.
 */
#include "core/db/ServerCopies.h"

#include "core/Errors.h"
#include "core/FreeFileName.h"
#include "core/db/DbDialect.h"
#include "core/db/SQLiteFiles.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <functional>

namespace {

// Numbers start at 1 and rise by one per call, so FileConnections opened one after another never
// share a Qt connection name.
int NextOrdinal() {
    static int next = 0;
    return ++next;
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A connection of its own to an SQLite file, closed and released with its scope.
class FileConnection {
public:
    // Opens at construction and throws on failure, so a constructed object always holds an open
    // connection; both modes wait up to 30 s on a busy file.
    FileConnection(const QString& path, bool readOnly)
        : name_(QStringLiteral("server-copy-file-") + QString::number(NextOrdinal())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;"
                                                       "QSQLITE_BUSY_TIMEOUT=30000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open())
            throw QuorvixError(QStringLiteral("não foi possível abrir \"") + Native(path) +
                               QStringLiteral("\": ") + db.lastError().text());
    }
    // The connection is closed before removeDatabase, and every QSqlDatabase copy handed out by
    // Get should already be gone by then.
    ~FileConnection() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    // Returns a fresh handle to the same named connection on each call; passing false keeps Qt
    // from reopening it.
    QSqlDatabase Get() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

// A failing statement throws with the statement text first, so the message names what was being
// run.
void Exec(QSqlDatabase db, const QString& statement) {
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw QuorvixError(statement + QStringLiteral(": ") + query.lastError().text());
}

// The columns both sides have, in the target's order.
QStringList SharedColumns(const QSqlRecord& from, const QSqlRecord& to) {
    QStringList columns;
    for (int i = 0; i < to.count(); ++i) {
        // A column only the source has is dropped; one only the target has gets its default,
        // because the insert never names it.
        if (from.indexOf(to.fieldName(i)) >= 0)
            columns << to.fieldName(i);
    }
    return columns;
}

// Called with the server's record, whose fields carry the column's declared date or time type.
bool IsDateColumn(const QSqlRecord& record, const QString& column) {
    const int type = record.field(column).metaType().id();
    return type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime;
}

// A server value as the programs write it into an SQLite file: texts, dates formatted.
QVariant ForFile(const QVariant& value) {
    // A null becomes a null string, so it stays null while still having a type to bind.
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        // Seconds are kept and milliseconds dropped; a date without time is written as
        // year-month-day.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Every integer width is bound as a 64-bit integer; anything else, decimals included, goes
        // in as text.
        return value.toLongLong();
    default:
        return value.toString();
    }
}

// An SQLite value for a server column: an empty text is no date.
QVariant ForServer(const QVariant& value, bool dateColumn) {
    // For example "  " in a date column is sent as NULL, while the same text in a text column
    // stays "  ".
    if (value.isNull() || (dateColumn && value.toString().trimmed().isEmpty()))
        return QVariant(QMetaType::fromType<QString>());
    // Only integers pass through as numbers; reals and texts are sent as their text.
    if (value.metaType().id() == QMetaType::LongLong || value.metaType().id() == QMetaType::Int)
        return value.toLongLong();
    return value.toString();
}

// Copies every row of `table` from `from` into the (emptied) same table of `to`, keeping the
// IDs. Returns the number of rows.
int CopyRows(QSqlDatabase from, QSqlDatabase to, const QString& table,
             const std::function<QVariant(const QString&, const QVariant&)>& convert) {
    // Columns are matched by name, so a table with extra or missing columns on either side still
    // copies what both share.
    const QStringList columns = SharedColumns(from.record(table), to.record(table));
    // Without ID the rows could not be read in ID order or keep their IDs.
    if (!columns.contains(QStringLiteral("ID")))
        throw QuorvixError(QStringLiteral("a tabela ") + table + QStringLiteral(" não tem ID"));
    QSqlQuery read(from);
    // Forward-only, so the result is not kept for going back over the rows.
    read.setForwardOnly(true);
    const QString list = columns.join(QStringLiteral(", "));
    if (!read.exec(QStringLiteral("select ") + list + QStringLiteral(" from ") + table +
                   QStringLiteral(" order by ID")))
        throw QuorvixError(table + QStringLiteral(": ") + read.lastError().text());
    // One placeholder per column: three columns give "(?, ?, ?)".
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery write(to);
    if (!write.prepare(QStringLiteral("insert into ") + table + QStringLiteral(" (") + list +
                       QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) +
                       QLatin1Char(')')))
        throw QuorvixError(table + QStringLiteral(": ") + write.lastError().text());
    int rows = 0;
    while (read.next()) {
        for (int i = 0; i < columns.size(); ++i)
            write.bindValue(i, convert(columns.at(i), read.value(i)));
        if (!write.exec())
            throw QuorvixError(table + QStringLiteral(": ") + write.lastError().text());
        ++rows;
    }
    // A read that stops on an error also ends the loop; this check tells such a failure apart from
    // reaching the last row.
    if (read.lastError().isValid())
        throw QuorvixError(table + QStringLiteral(": ") + read.lastError().text());
    return rows;
}

void RequireElectionTables(const QSqlDatabase& server) {
    const QStringList present = server.tables();
    QStringList missing;
    for (const QString& table : SQLiteFiles::ElectionTables()) {
        if (!present.contains(table))
            missing << table;
    }
    if (!missing.isEmpty())
        throw QuorvixError(QStringLiteral("o banco do servidor não tem as tabelas ") +
                           missing.join(QStringLiteral(", ")));
}

// Replaces the election tables of `server` by those of `file` in one transaction.
void ReplaceTables(QSqlDatabase server, QSqlDatabase file,
                   const ServerCopies::AfterReplace& settle) {
    // Checked before the transaction opens, so a server lacking one of the tables is not touched.
    RequireElectionTables(server);
    DbDialect::BeginWrite(server);
    try {
        for (const QString& table : SQLiteFiles::ElectionTables()) {
            const QSqlRecord columns = server.record(table);
            // Every table is emptied and refilled inside the one transaction; if any step throws,
            // the rollback below is asked to undo all of it.
            Exec(server, QStringLiteral("delete from ") + table);
            CopyRows(file, server, table, [&columns](const QString& column, const QVariant& value) {
                return ForServer(value, IsDateColumn(columns, column));
            });
        }
        // The hook sees the refilled tables before the commit, so its changes commit or roll back
        // together with the copy.
        if (settle)
            settle(server);
        DbDialect::Commit(server);
    } catch (...) {
        // A failing rollback is swallowed, so the caller gets the error that started it.
        try {
            DbDialect::Rollback(server);
        } catch (const std::exception&) {
        }
        throw;
    }
}

// Numbering starts again one past the greatest ID. DDL: after the commit only.
QStringList ResetCounters(QSqlDatabase server) {
    // Every table is tried even after one fails; failures come back as text rather than exceptions
    // because the data is already committed.
    QStringList failures;
    for (const QString& table : SQLiteFiles::ElectionTables()) {
        try {
            DbDialect::ResetCounter(server, table);
        } catch (const std::exception& error) {
            failures << table + QStringLiteral(": ") + ErrorText(error);
        }
    }
    return failures;
}

} // namespace

namespace ServerCopies {

// Host "db" with port 3306 gives "do servidor db:3306"; an unset port, which Qt reports as -1, is
// left out.
QString Describe(const QSqlDatabase& server) {
    QString where = server.hostName();
    if (server.port() > 0)
        where += QLatin1Char(':') + QString::number(server.port());
    return QStringLiteral("banco \"") + server.databaseName() + QStringLiteral("\" do servidor ") +
           where;
}

void ExportToFile(QSqlDatabase server, const QString& templateFile, const QString& destination) {
    // Refused before any temporary file is made, so nothing needs discarding.
    if (QFileInfo::exists(destination))
        throw QuorvixError(QStringLiteral("o arquivo \"") + Native(destination) +
                           QStringLiteral("\" já existe"));
    const QFileInfo target(destination);
    const QString partial =
        FreeFileName(target.absolutePath(), target.fileName(), QStringLiteral(".parcial"));
    try {
        if (!QFileInfo(templateFile).isFile())
            throw QuorvixError(QStringLiteral("o modelo de banco vazio \"") + Native(templateFile) +
                               QStringLiteral("\" não foi encontrado"));
        RequireElectionTables(server);
        // The template is copied, rebuilt and checked under the temporary name; its tables decide
        // which columns the export writes.
        SQLiteFiles::CopyConsistent(templateFile, partial);
        {
            // The file's connection closes at the end of this block, before the copy is checked
            // and renamed.
            const FileConnection file(partial, false);
            // Every table as it was at one moment, whatever the booths write meanwhile.
            Exec(server, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            Exec(server, QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"));
            try {
                // The file is written in its own transaction, which commits before the server's
                // snapshot is released.
                DbDialect::BeginWrite(file.Get());
                for (const QString& table : SQLiteFiles::ElectionTables()) {
                    Exec(file.Get(), QStringLiteral("delete from ") + table);
                    CopyRows(server, file.Get(), table,
                             [](const QString&, const QVariant& value) { return ForFile(value); });
                }
                DbDialect::Commit(file.Get());
                Exec(server, QStringLiteral("COMMIT"));
            } catch (...) {
                // The rollback's result is ignored so the copy error is the one reported; the
                // file's uncommitted writes go with the partial file, discarded after its
                // connection closes during unwinding.
                QSqlQuery(server).exec(QStringLiteral("ROLLBACK"));
                throw;
            }
            // In key order, as every copy of an SQLite election.
            Exec(file.Get(), QStringLiteral("VACUUM"));
        }
        // Runs only once the block above has closed the file.
        SQLiteFiles::PlaceCheckedCopy(partial, destination);
    } catch (const std::exception& error) {
        // Removes the temporary file and its journal whichever step failed; the destination name
        // was never taken.
        SQLiteFiles::DiscardPartialCopy(partial);
        throw QuorvixError(QStringLiteral("Não foi possível copiar o ") + Describe(server) +
                           QStringLiteral(" para \"") + Native(destination) +
                           QStringLiteral("\": ") + ErrorText(error));
    }
}

QStringList ImportFromFile(QSqlDatabase server, const QString& source, const AfterReplace& settle) {
    // Checked before any server work: SQLite header, integrity and the eight tables.
    const QString problem = SQLiteFiles::ElectionDatabaseProblem(source);
    if (!problem.isEmpty())
        throw QuorvixError(QStringLiteral("O arquivo \"") + Native(source) +
                           QStringLiteral("\" não pode ser importado: ") + problem +
                           QLatin1Char('.'));
    try {
        // Opened read-only, so an import never changes the source file.
        const FileConnection file(source, true);
        ReplaceTables(server, file.Get(), settle);
    } catch (const std::exception& error) {
        throw QuorvixError(QStringLiteral("Não foi possível carregar \"") + Native(source) +
                           QStringLiteral("\" no ") + Describe(server) + QStringLiteral(": ") +
                           ErrorText(error));
    }
    // Runs only once ReplaceTables has committed; its failures are returned rather than thrown,
    // since the data is already in place.
    return ResetCounters(server);
}

QStringList ResetToTemplate(QSqlDatabase server, const QString& templateFile,
                            const AfterReplace& settle) {
    try {
        // The template is only checked to exist: a table missing from it gives an empty shared
        // column list in CopyRows, which throws for want of ID, and the transaction rolls back.
        if (!QFileInfo(templateFile).isFile())
            throw QuorvixError(QStringLiteral("o modelo de banco vazio \"") + Native(templateFile) +
                               QStringLiteral("\" não foi encontrado"));
        const FileConnection file(templateFile, true);
        ReplaceTables(server, file.Get(), settle);
    } catch (const std::exception& error) {
        throw QuorvixError(QStringLiteral("Não foi possível apagar o ") + Describe(server) +
                           QStringLiteral(": ") + ErrorText(error));
    }
    // Reached only after the reset committed; counter failures are returned for the caller to
    // report.
    return ResetCounters(server);
}

} // namespace ServerCopies
