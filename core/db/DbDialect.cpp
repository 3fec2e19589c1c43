/*
 * Turns engine-neutral requests into the SQL each engine understands, choosing the engine on every
 * call through IsSQLite. On SQLite, transactions go through Run, which prefers a statement the
 * connection keeps prepared through SQLite's own interface, then a kept QSqlQuery, and last a
 * fresh query; on MariaDB they use the driver's transaction calls. The fragment functions return
 * text that callers splice into their own statements. The maintenance functions pass table names
 * through CheckTable before putting them into statement text. They refuse or postpone any work
 * that would end a running transaction, which TransactionState tracks by connection name.
 */
#include "core/db/DbDialect.h"

#include "core/Errors.h"
#include "core/db/DbConnections.h"
#include "core/db/SQLiteDirectStatement.h"
#include "core/db/SqlStatement.h"
#include "core/db/TransactionState.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace DbDialect {

namespace {

// Runs one statement that takes no parameters and gives no rows, and throws QuorvixError with the
// engine's text if it fails. A failure on either kept statement is reported to DbConnections by
// connection name before the throw; the fresh-query fallback throws without reporting.
void Run(QSqlDatabase db, const QString& statement) {
    // Every vote begins and commits: the program's connections keep these prepared too.
    if (TSQLiteDirectStatement* direct = DbConnections::PreparedDirect(db, statement)) {
        if (!direct->Run()) {
            const QString error = direct->Error();
            DbConnections::NoteFailure(db.connectionName());
            throw QuorvixError(error);
        }
        return;
    }
    if (QSqlQuery* kept = DbConnections::Prepared(db, statement)) {
        const bool done = kept->exec();
        const QString error = done ? QString() : kept->lastError().text();
        // Releases the result so the kept query can run again on the next call; the error text has
        // already been copied.
        kept->finish();
        if (!done) {
            DbConnections::NoteFailure(db.connectionName());
            throw QuorvixError(error);
        }
        return;
    }
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw QuorvixError(query.lastError().text());
}

} // namespace

void BeginWrite(QSqlDatabase db) {
    if (IsSQLite(db)) {
        Run(db, QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    // On MariaDB a failed start is retried once, and only after the session is known to be lost
    // and the reconnect succeeds.
    if (db.transaction())
        return;
    // Nothing has run yet: a session the server ended is opened again and the start repeated.
    if (DbConnections::IsSessionLost(db, db.lastError()) && DbConnections::Reconnect(db) &&
        db.transaction())
        return;
    // The text comes from whichever connection state was last tried: the original one, or the
    // reconnected one.
    throw QuorvixError(db.lastError().text());
}

void Commit(QSqlDatabase db) {
    if (IsSQLite(db))
        Run(db, QStringLiteral("COMMIT"));
    else if (!db.commit())
        throw QuorvixError(db.lastError().text());
}

void Rollback(QSqlDatabase db) {
    if (IsSQLite(db))
        Run(db, QStringLiteral("ROLLBACK"));
    else if (!db.rollback())
        throw QuorvixError(db.lastError().text());
}

QString ForUpdate(const QSqlDatabase& db) {
    // The leading space lets callers append the result straight after a where clause, as in "where
    // ID = :ID" + " for update"; on SQLite this adds nothing.
    return IsSQLite(db) ? QString() : QStringLiteral(" for update");
}

QString UtcNow(const QSqlDatabase& db) {
    return IsSQLite(db) ? QStringLiteral("datetime('now')") : QStringLiteral("UTC_TIMESTAMP()");
}

QString SecondsSince(const QSqlDatabase& db, const QString& column) {
    // The column is spliced in as text, not bound. For the column INICIO, SQLite gets
    // "(strftime('%s','now') - strftime('%s',INICIO))" and MariaDB gets
    // "TIMESTAMPDIFF(SECOND,INICIO,UTC_TIMESTAMP())".
    return IsSQLite(db) ? QStringLiteral("(strftime('%s','now') - strftime('%s',") + column +
                              QStringLiteral("))")
                        : QStringLiteral("TIMESTAMPDIFF(SECOND,") + column +
                              QStringLiteral(",UTC_TIMESTAMP())");
}

QString ForShare(const QSqlDatabase& db) {
    return IsSQLite(db) ? QString() : QStringLiteral(" lock in share mode");
}

void CheckTable(const QSqlDatabase& db, const QString& table) {
    // The pattern is compiled once. A name with a space, a quote or a semicolon fails it, and so
    // does a well-formed name that db.tables() does not list.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(table).hasMatch() || !db.tables().contains(table))
        throw QuorvixError(QStringLiteral("Tabela inexistente: ") + table);
}

void ResetCounter(QSqlDatabase db, const QString& table) {
    CheckTable(db, table);
    // On SQLite the table name is a value in a row of sqlite_sequence, so it can be bound as a
    // parameter.
    if (IsSQLite(db)) {
        SqlParams params;
        params.Set(QStringLiteral("NAME"), table);
        SqlStatement::Run(db, QStringLiteral("delete from sqlite_sequence where name = :NAME"),
                          params);
        return;
    }
    // DDL cannot take the table name as a parameter, so it is concatenated here, which is safe
    // only because CheckTable has already passed it.
    const QString statement =
        QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" AUTO_INCREMENT = 1");
    const QString name = db.connectionName();
    if (TransactionState::IsActive(name)) {
        // The name and the statement are captured by value, and the connection is looked up by
        // name when the commit happens; database(name, false) does not open a closed connection.
        TransactionState::AfterCommit(name, [name, statement] {
            SqlStatement::Run(QSqlDatabase::database(name, false), statement, SqlParams());
        });
        return;
    }
    SqlStatement::Run(db, statement, SqlParams());
}

void Vacuum(QSqlDatabase db) {
    if (!IsSQLite(db))
        return;
    if (TransactionState::IsActive(db.connectionName()))
        throw QuorvixError(QStringLiteral("VACUUM não pode ser executado dentro de uma transação"));
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("VACUUM")))
        throw QuorvixError(query.lastError().text());
}

void Rebuild(QSqlDatabase db, const QStringList& tables) {
    // This check covers both engines before the work is dispatched, so even SQLite refuses here
    // with its own message.
    if (TransactionState::IsActive(db.connectionName()))
        throw QuorvixError(
            QStringLiteral("As tabelas não podem ser reconstruídas dentro de uma transação"));
    if (IsSQLite(db)) {
        Vacuum(db);
        return;
    }
    // Each table on its own: one the user may not rebuild does not keep the others as they are.
    QStringList failures;
    for (const QString& table : tables) {
        CheckTable(db, table);
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("OPTIMIZE TABLE ") + table)) {
            failures << table + QStringLiteral(": ") + query.lastError().text();
            continue;
        }
        // The server reports a table it could not rebuild in its result rows, not as an error.
        while (query.next()) {
            // Each result row of OPTIMIZE TABLE holds the table, the operation, the message type
            // and the message text, so column 2 is the type and column 3 the text.
            if (query.value(2).toString().compare(QStringLiteral("error"), Qt::CaseInsensitive) ==
                0)
                failures << table + QStringLiteral(": ") + query.value(3).toString();
        }
    }
    // Every table has been tried before this point, and all failures are reported together, joined
    // by "; ".
    if (!failures.isEmpty())
        throw QuorvixError(failures.join(QStringLiteral("; ")));
}

} // namespace DbDialect
