/*
 * Opens the whole `instituicao` table into a window's query through the MySQL query wrapper.
 */
#include "data/InstituicaoQueries.h"

#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/QueryComponent.h"

namespace InstituicaoQueries {

void Open(TQueryComponent& query) {
    TDataBaseMySQLQuery::New(&query);
    query.SetSQL(QStringLiteral("select * from instituicao"));
    query.Open();
}

} // namespace InstituicaoQueries
