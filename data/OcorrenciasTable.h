#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

// One row of the record of acts, as stored.
struct OcorrenciaRow {
    qint64 id = 0;
    QString anterior; // the previous row's HASH (the first row: the chain it continues)
    QString momento;  // "yyyy-MM-dd HH:mm:ss", UTC, by the engine's clock
    QString computador;
    QString usuario;
    QString ato;
    QString detalhe;
    QString hash;
};

// The SQL of the table `ocorrencias`, the record of acts. ANTERIOR is unique: two rows can never
// follow the same row, so the chain cannot fork even if a lock were missed.
namespace OcorrenciasTable {

inline const QString Name = QStringLiteral("ocorrencias");

// Adds the table to a database made before the record existed (once per connection and
// database in this process). Errors are QuorvixError.
void EnsureTable(QSqlDatabase db);
// Whether the table is there (no statement once it was seen).
bool Exists(QSqlDatabase db);
// Forgets that the table was seen (the database file was replaced).
void ForgetEnsured();

// Inside a write transaction: the last row's ID and HASH, locked until the commit (MariaDB: the
// chain's first row, then the last; SQLite: the write transaction already holds the file), and
// the engine's clock.
// An empty table gives ID 0 and an empty hash.
struct Head {
    qint64 id = 0;
    QString hash;
    QString now;
};
Head LockHead(QSqlDatabase db);

void Insert(QSqlDatabase db, const OcorrenciaRow& row);
// Every row in ID order.
QList<OcorrenciaRow> All(QSqlDatabase db);
// The last row (id 0 when none), without locking.
OcorrenciaRow Last(QSqlDatabase db);
// Every row goes (a new election starts a new chain in the same transaction).
void DeleteAll(QSqlDatabase db);

} // namespace OcorrenciasTable
