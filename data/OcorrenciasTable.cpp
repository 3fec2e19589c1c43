/*
 * Keeps the occurrence log table `ocorrencias`, whose rows carry 64-character ANTERIOR and HASH
 * columns with ANTERIOR unique. EnsureTable creates the table in the connection's dialect.
 * LockHead locks and reads the last row with the database time, from which the caller builds the
 * row it hands to Insert. A process-wide set guarded by a mutex remembers which databases already
 * have the table, so the catalog is checked once per connection key until ForgetEnsured clears it.
 * All and Last read rows back by ID.
 */
#include "data/OcorrenciasTable.h"

#include "core/Errors.h"
#include "core/db/DbDialect.h"
#include "core/db/SqlStatement.h"

#include <QMutex>
#include <QSet>

namespace {

QMutex ensuredLock;
QSet<QString> ensured;

// One key per connection name, host, port and database; the newlines keep adjoining parts from
// running together.
QString EnsuredKey(const QSqlDatabase& db) {
    return db.connectionName() + QLatin1Char('\n') + db.hostName() + QLatin1Char('\n') +
           QString::number(db.port()) + QLatin1Char('\n') + db.databaseName();
}

// Shared by Insert, All and Last, so the written and read column lists stay the same.
const QString Columns =
    QStringLiteral("ID, ANTERIOR, MOMENTO, COMPUTADOR, USUARIO, ATO, DETALHE, HASH");

OcorrenciaRow RowAt(const DataSet& rows, int row) {
    OcorrenciaRow out;
    out.id = rows.Value(row, QStringLiteral("ID")).toLongLong();
    out.anterior = rows.Value(row, QStringLiteral("ANTERIOR")).toString();
    out.momento = rows.Value(row, QStringLiteral("MOMENTO")).toString();
    out.computador = rows.Value(row, QStringLiteral("COMPUTADOR")).toString();
    out.usuario = rows.Value(row, QStringLiteral("USUARIO")).toString();
    out.ato = rows.Value(row, QStringLiteral("ATO")).toString();
    out.detalhe = rows.Value(row, QStringLiteral("DETALHE")).toString();
    out.hash = rows.Value(row, QStringLiteral("HASH")).toString();
    return out;
}

} // namespace

namespace OcorrenciasTable {

void EnsureTable(QSqlDatabase db) {
    const QString key = EnsuredKey(db);
    {
        // The lock is released while the catalog is checked and the table created, so two threads
        // may both try; CREATE TABLE IF NOT EXISTS lets the second pass, and both then insert the
        // same key.
        QMutexLocker locker(&ensuredLock);
        if (ensured.contains(key))
            return;
    }
    if (!db.tables().contains(Name)) {
        // SQLite gets an INTEGER PRIMARY KEY and a column-level unique ANTERIOR; MariaDB gets the
        // same columns with a named unique key, InnoDB with its row locks that LockHead uses, and
        // a binary utf8mb4 collation so hashes compare byte for byte.
        const QString sql =
            DbDialect::IsSQLite(db)
                ? QStringLiteral("CREATE TABLE IF NOT EXISTS ocorrencias (ID INTEGER PRIMARY KEY, "
                                 "ANTERIOR CHAR(64) NOT NULL UNIQUE, MOMENTO DATETIME NOT NULL, "
                                 "COMPUTADOR VARCHAR(255), USUARIO VARCHAR(255), ATO "
                                 "VARCHAR(255) NOT NULL, DETALHE VARCHAR(1000), HASH CHAR(64) "
                                 "NOT NULL)")
                : QStringLiteral("CREATE TABLE IF NOT EXISTS ocorrencias (ID INT NOT NULL, "
                                 "ANTERIOR CHAR(64) NOT NULL, MOMENTO DATETIME NOT NULL, "
                                 "COMPUTADOR VARCHAR(255), USUARIO VARCHAR(255), ATO "
                                 "VARCHAR(255) NOT NULL, DETALHE VARCHAR(1000), HASH CHAR(64) "
                                 "NOT NULL, PRIMARY KEY (ID), UNIQUE KEY ocorrencias_anterior "
                                 "(ANTERIOR)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
                                 "COLLATE=utf8mb4_bin");
        try {
            SqlStatement::Run(db, sql, SqlParams());
        } catch (const std::exception& error) {
            // A creation failure is rethrown with a Portuguese explanation placed before the
            // engine's reason.
            throw QuorvixError(QStringLiteral("Não foi possível criar a tabela do registro de "
                                              "ocorrências (ocorrencias) no banco de dados.\n") +
                               ErrorText(error));
        }
    }
    QMutexLocker locker(&ensuredLock);
    ensured.insert(key);
}

// Only a positive answer is cached; a missing table is asked about again on the next call, and
// Exists never creates it.
bool Exists(QSqlDatabase db) {
    const QString key = EnsuredKey(db);
    QMutexLocker locker(&ensuredLock);
    if (ensured.contains(key))
        return true;
    if (!db.tables().contains(Name))
        return false;
    ensured.insert(key);
    return true;
}

// After this, the next EnsureTable or Exists on each connection consults the catalog again.
void ForgetEnsured() {
    QMutexLocker locker(&ensuredLock);
    ensured.clear();
}

Head LockHead(QSqlDatabase db) {
    Head head;
    // MariaDB: every recorder first locks the chain's first row, an exact record lock. Locking
    // only the last row would also lock the gap after it, and two waiting recorders would then
    // block each other's insert there (a deadlock).
    if (!DbDialect::IsSQLite(db))
        SqlStatement::Run(db,
                          QStringLiteral("select ID from ocorrencias order by ID limit 1") +
                              DbDialect::ForUpdate(db),
                          SqlParams());
    const SqlResult last = SqlStatement::Run(
        db,
        QStringLiteral("select ID, HASH, ") + DbDialect::UtcNow(db) +
            QStringLiteral(" as AGORA from ocorrencias order by ID desc limit 1") +
            DbDialect::ForUpdate(db),
        SqlParams());
    // A table with rows yields the last ID and HASH together with the time read in the same locked
    // statement.
    if (last.rows.RecordCount() > 0) {
        head.id = last.rows.Value(0, QStringLiteral("ID")).toLongLong();
        head.hash = last.rows.Value(0, QStringLiteral("HASH")).toString();
        head.now = last.rows.Value(0, QStringLiteral("AGORA")).toString();
        return head;
    }
    // Empty table: id and hash stay as a default Head has them, and only the time is read, with no
    // row locked.
    const SqlResult now = SqlStatement::Run(
        db, QStringLiteral("select ") + DbDialect::UtcNow(db) + QStringLiteral(" as AGORA"),
        SqlParams());
    head.now = now.rows.Value(0, QStringLiteral("AGORA")).toString();
    return head;
}

// ID is bound from the row; neither table definition generates it, so a repeated ID or ANTERIOR
// fails on the keys.
void Insert(QSqlDatabase db, const OcorrenciaRow& row) {
    SqlParams params;
    params.Set(QStringLiteral("ID"), row.id);
    params.Set(QStringLiteral("ANTERIOR"), row.anterior);
    params.Set(QStringLiteral("MOMENTO"), row.momento);
    params.Set(QStringLiteral("COMPUTADOR"), row.computador);
    params.Set(QStringLiteral("USUARIO"), row.usuario);
    params.Set(QStringLiteral("ATO"), row.ato);
    params.Set(QStringLiteral("DETALHE"), row.detalhe);
    params.Set(QStringLiteral("HASH"), row.hash);
    SqlStatement::Run(db,
                      QStringLiteral("insert into ocorrencias (") + Columns +
                          QStringLiteral(") values (:ID, :ANTERIOR, :MOMENTO, :COMPUTADOR, "
                                         ":USUARIO, :ATO, :DETALHE, :HASH)"),
                      params);
}

// Every row in ascending ID order, each column read back as text except ID.
QList<OcorrenciaRow> All(QSqlDatabase db) {
    const SqlResult result = SqlStatement::Run(
        db, QStringLiteral("select ") + Columns + QStringLiteral(" from ocorrencias order by ID"),
        SqlParams());
    QList<OcorrenciaRow> rows;
    for (int row = 0; row < result.rows.RecordCount(); ++row)
        rows.append(RowAt(result.rows, row));
    return rows;
}

OcorrenciaRow Last(QSqlDatabase db) {
    const SqlResult result =
        SqlStatement::Run(db,
                          QStringLiteral("select ") + Columns +
                              QStringLiteral(" from ocorrencias order by ID desc limit 1"),
                          SqlParams());
    // An empty table returns a default-constructed row.
    return result.rows.RecordCount() > 0 ? RowAt(result.rows, 0) : OcorrenciaRow();
}

void DeleteAll(QSqlDatabase db) {
    SqlStatement::Run(db, QStringLiteral("delete from ocorrencias"), SqlParams());
}

} // namespace OcorrenciasTable
