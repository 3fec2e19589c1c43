/*
 * Tells the engine from the Qt driver name: "QSQLITE" is SQLite, and every other driver is treated
 * as MariaDB.
 */
#include "core/db/DbEngine.h"

namespace DbDialect {

Engine EngineOf(const QSqlDatabase& db) {
    return db.driverName() == QStringLiteral("QSQLITE") ? Engine::SQLite : Engine::MariaDB;
}

bool IsSQLite(const QSqlDatabase& db) {
    return EngineOf(db) == Engine::SQLite;
}

} // namespace DbDialect
