#pragma once

#include "core/db/DatabaseConfig.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The two connections of a process, one pair per thread: a Qt SQL connection may only be used
// by the thread that opened it, so a worker thread gets connections of its own through the same
// API and releases them before it ends (ThreadScope).
class TSQLiteDirectStatement;

enum class ConnectionRole { Record, Form };

namespace DbConnections {

// The SQLite parameters every SQLite connection carries, once each.
inline const QString ForeignKeysParameter = QStringLiteral("foreign_keys=TRUE");
inline const QString CodepageParameter = QStringLiteral("codepage=UTF8");

// The name of this thread's connection of that role.
QString ConnectionName(ConnectionRole role);
// The connection's parameter list.
QStringList Parameters(ConnectionRole role);
void EnsureSQLiteParameters(ConnectionRole role);

// Configures the connection with the settings and connects it. An open connection with the
// same settings is reused; other settings close it and connect again. A MariaDB connection that
// has been idle for a while must answer a ping (one reconnection is tried). SQLite never creates
// a missing database file.
QSqlDatabase Apply(ConnectionRole role, const DatabaseSettings& settings);

// This thread's open connection of that role while a transaction runs on it, without reading
// the settings or looking at the database file again: both were checked when the transaction
// began, and the connection cannot change under it without losing it. Invalid otherwise (no
// transaction, or one already lost), and the caller applies the settings as usual.
QSqlDatabase Held(ConnectionRole role);

// The statement prepared once on this thread's connection of either role and kept until the
// connection closes; null for any other connection. Errors of the preparing are QuorvixError.
QSqlQuery* Prepared(const QSqlDatabase& db, const QString& statement);
// The same for SQLite's own interface (TSQLiteDirectStatement): null for a connection that is
// not SQLite, or a statement that must go through Qt.
TSQLiteDirectStatement* PreparedDirect(const QSqlDatabase& db, const QString& statement);
// A statement failed on that connection: its prepared statements are dropped.
void NoteFailure(const QString& connectionName);

// The error says the server no longer has the session (restart, KILL, its idle timeout): the
// connection is useless, though the statement may or may not have run before the loss.
bool IsSessionLost(const QSqlDatabase& db, const QSqlError& error);
// Closes a connection whose session is lost; a transaction it held is marked lost, and the next
// request connects again.
void Drop(QSqlDatabase db);
// Closes the connection and opens it again with the same settings; false when the server does
// not answer. A transaction it held is marked lost.
bool Reconnect(QSqlDatabase db);

// The connection as it stands, configured or not (created when missing).
QSqlDatabase Current(ConnectionRole role);

// Closes the connection; the next request connects again.
void Disconnect(ConnectionRole role);
// Closes and removes both connections of the calling thread.
void ReleaseThisThread();

// For worker threads: releases the thread's connections when the scope ends.
class ThreadScope {
public:
    ThreadScope() = default;
    ~ThreadScope() { ReleaseThisThread(); }
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;
};

} // namespace DbConnections
