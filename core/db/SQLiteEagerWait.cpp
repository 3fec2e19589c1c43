/*
 * Gives an open SQLite connection a busy handler that retries every two milliseconds; the number
 * of tries rides in the handler's context pointer as an integer, not as an address.
 */
#include "core/db/SQLiteEagerWait.h"

#include <QSqlDriver>
#include <QVariant>

#include <cstdint>
#include <sqlite3.h>

namespace {

constexpr int kPauseMs = 2;

int AskAgain(void* tries, int attempt) {
    if (attempt >= static_cast<int>(reinterpret_cast<std::intptr_t>(tries)))
        return 0;
    sqlite3_sleep(kPauseMs);
    return 1;
}

} // namespace

namespace SQLiteEagerWait {

void Install(const QSqlDatabase& db, int milliseconds) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        return;
    // For example 500 ms allows 250 tries; anything below 2 ms allows zero, so a busy lock fails
    // at the first call.
    const std::intptr_t tries = milliseconds / kPauseMs;
    sqlite3_busy_handler(connection, &AskAgain, reinterpret_cast<void*>(tries));
}

} // namespace SQLiteEagerWait
