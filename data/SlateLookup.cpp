/*
 * Reads `chapas` on the record connection: the slate with an exact number, or whether the table
 * has any row.
 */
#include "data/SlateLookup.h"

#include "core/db/Query.h"

namespace SlateLookup {

std::optional<TModelChapa> ByNumber(const QString& numero) {
    const auto query = TQuery::New();
    // A reference into the query's data set, valid while `query` lives; ordering by ID makes the
    // first registered slate the one read.
    const DataSet& rows = query
                              ->SQL(QStringLiteral("select ID, DESCRICAO, NUMERO from chapas where "
                                                   "NUMERO = :NUMERO order by ID"))
                              .SetParam(QStringLiteral("NUMERO"), numero)
                              .Open()
                              .DataSet();
    if (rows.RecordCount() == 0)
        return std::nullopt;
    TModelChapa slate;
    slate.ID = rows.FieldValue(QStringLiteral("ID")).toInt();
    slate.DESCRICAO = rows.FieldByName(QStringLiteral("DESCRICAO"));
    slate.NUMERO = rows.FieldByName(QStringLiteral("NUMERO"));
    return slate;
}

bool AnyRegistered() {
    // count(*) always yields one row, so N can be read even from an empty table.
    return TQuery::New()
               ->SQL(QStringLiteral("select count(*) as N from chapas"))
               .Open()
               .DataSet()
               .FieldValue(QStringLiteral("N"))
               .toInt() > 0;
}

} // namespace SlateLookup
