/*
 * Points a caller's query at `turno`'s open shift; LIKE without wildcards matches the text ABERTO
 * itself.
 */
#include "data/TurnoQueries.h"

#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/QueryComponent.h"

namespace TurnoQueries {

void OpenOpenShift(TQueryComponent& query) {
    TDataBaseMySQLQuery::New(&query);
    query.SetSQL(QStringLiteral("select * from turno where STATUS like :STATUS"));
    query.SetParam(QStringLiteral("STATUS"), QStringLiteral("ABERTO"));
    query.Open();
}

} // namespace TurnoQueries
