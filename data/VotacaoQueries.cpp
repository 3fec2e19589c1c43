/*
 * Lists the election's events; vote rows have an empty SITUACAO and are left out.
 */
#include "data/VotacaoQueries.h"

#include "core/db/Query.h"

namespace VotacaoQueries {

DataSet ReadEvents() {
    return TQuery::New()
        ->SQL(QStringLiteral("select DATA_HORA, SITUACAO from votacao where SITUACAO <> '' "
                             "order by ID"))
        .Open()
        .DataSet();
}

} // namespace VotacaoQueries
