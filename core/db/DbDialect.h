#pragma once

#include "core/db/DbEngine.h"

#include <QSqlDatabase>
#include <QString>

// The statements that differ between the two engines, in one place.
namespace DbDialect {

// Identifier numbering of the table starts again at 1 (once its rows are gone). SQLite: its row
// of sqlite_sequence is deleted. MariaDB: AUTO_INCREMENT = 1, which the server raises to one past
// the greatest ID; being DDL it would end a transaction, so inside one it waits for the commit.
void ResetCounter(QSqlDatabase db, const QString& table);

// Gives the free pages of an SQLite file back; MariaDB has no such statement and nothing runs.
// Not inside a transaction.
void Vacuum(QSqlDatabase db);

// Lays `tables` out afresh in key order, so that their pages no longer keep the order in which
// rows were written. SQLite: the whole file is rebuilt (VACUUM). MariaDB: each table is recreated
// (OPTIMIZE TABLE), which needs the SELECT and INSERT rights on it; being DDL it commits, so it
// runs only outside a transaction. Throws with the engine's text.
void Rebuild(QSqlDatabase db, const QStringList& tables);

// A write transaction. SQLite takes the file's write lock at the start (BEGIN IMMEDIATE), so
// processes sharing the file wait for each other under the busy timeout: a plain BEGIN that reads
// and then writes can fail with "database is locked" where waiting could deadlock. MariaDB: the
// driver's own. Each throws with the engine's text when the statement fails.
void BeginWrite(QSqlDatabase db);
void Commit(QSqlDatabase db);
void Rollback(QSqlDatabase db);

// What ends a select that, inside a transaction, must keep other writers of the rows it reads
// waiting until the commit: " for update" on MariaDB; nothing on SQLite, whose write transaction
// already holds the whole file.
QString ForUpdate(const QSqlDatabase& db);
// The same for readers that only need the rows to stay as read: " lock in share mode" on MariaDB,
// which lets other such readers in and keeps writers (and inserts into the range read) waiting.
QString ForShare(const QSqlDatabase& db);

// "Now" and the whole seconds from a column's time to now, by the engine's own clock (the server's
// on MariaDB) in UTC, so programs on several computers compare like with like.
QString UtcNow(const QSqlDatabase& db);
QString SecondsSince(const QSqlDatabase& db, const QString& column);

// The table exists and its name is a plain identifier; otherwise an error.
void CheckTable(const QSqlDatabase& db, const QString& table);

} // namespace DbDialect
