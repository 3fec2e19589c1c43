#pragma once

#include "core/db/DatabaseConfig.h"

#include <QSqlDatabase>
#include <QString>

// How a connection reaches the database its settings name, on either engine. Every connection
// of both programs is configured here, so they count rows and wait for locks alike.
namespace ConnectionSetup {

// Processes sharing one SQLite file wait this long for each other's locks.
constexpr int SQLiteBusyTimeoutMs = 10000;

enum class Access { ReadWrite, ReadOnly };

// "QSQLITE" or "QMYSQL"; QuorvixError for any other protocol.
QString DriverName(const DatabaseSettings& settings);

// What the connection opens: the SQLite file, absolute from the working folder, or the MariaDB
// database name. QuorvixError when the SQLite name is empty or its file does not exist: opening
// would create an empty file without tables.
QString Target(const DatabaseSettings& settings);

// Configures `db`, a handle of DriverName's driver, without opening it. SQLite waits for other
// processes' locks (the busy timeout) and, read-only, opens the file for reading. MariaDB
// reports matched rather than changed rows, as SQLite does (an update that changes nothing
// still counts its row), gives up connecting after ten seconds and, with TLS set, connects only
// encrypted (QuorvixError when the CA file named is missing).
void Configure(QSqlDatabase& db, const DatabaseSettings& settings,
               Access access = Access::ReadWrite);

} // namespace ConnectionSetup
