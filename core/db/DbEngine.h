#pragma once

#include <QSqlDatabase>

// Which engine a connection talks to: below the dialect, so that the connections themselves can
// ask it.
namespace DbDialect {

enum class Engine { SQLite, MariaDB };

Engine EngineOf(const QSqlDatabase& db);
bool IsSQLite(const QSqlDatabase& db);

} // namespace DbDialect
