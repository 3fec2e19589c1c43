/*
 * Runs one select on `sistema` and discards its rows; only success matters.
 */
#include "data/SistemaQueries.h"

#include "core/db/SqlStatement.h"

namespace SistemaQueries {

void CheckReadable(QSqlDatabase db) {
    SqlStatement::Run(db, QStringLiteral("select * from sistema"), SqlParams());
}

} // namespace SistemaQueries
