#pragma once

#include <QSqlDatabase>

// What the tools ask of `sistema` on a connection of their own.
namespace SistemaQueries {

// Reads the table: the database opens and is readable. QuorvixError with the statement and the
// engine's reason otherwise.
void CheckReadable(QSqlDatabase db);

} // namespace SistemaQueries
