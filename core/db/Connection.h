#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <memory>

// The record connection: the one the record layer's queries run on, configured from
// "config/Tolvek.config" on every request (inside a transaction, once at its start).
class IConnection {
public:
    virtual ~IConnection() = default;
    // Configured and connected; errors reach the caller ("Arquivo não encontrado" without a
    // configuration file, the reader's error for a missing element, the engine's own errors).
    virtual QSqlDatabase GetConnection() = 0;
    // The connection's parameter list ("foreign_keys=TRUE", "codepage=UTF8" for SQLite).
    virtual QStringList Parameters() const = 0;
};

class TConnection final : public IConnection {
public:
    static std::shared_ptr<IConnection> New();

    // With "MariaDB-5" the full server settings (host, user, password, port) are applied;
    // with "sqlite-3" the database file, which must exist.
    QSqlDatabase GetConnection() override;
    QStringList Parameters() const override;

    // This thread's record connection, for code that must close it (restoring a backup).
    static QString ConnectionName();
    static void Disconnect();
};
