/*
 * Reads one role's officer names into a list through a short-lived query component, which is
 * scheduled for deletion once the rows are copied.
 */
#include "data/MesarioQueries.h"

#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/QueryComponent.h"

namespace MesarioQueries {

OfficerNames ReadOfficerNames(QObject* owner, const QString& funcao) {
    auto* query = new TQueryComponent(owner);
    const auto database = TDataBaseMySQLQuery::New(query);
    database
        ->SQL(QStringLiteral("select * from mesario where NOME <> '' and FUNCAO = :FUNCAO order "
                             "by NOME"))
        .SetParam(QStringLiteral("FUNCAO"), funcao)
        .Open();
    OfficerNames result;
    // On failure no row is read, so names stays empty and only failure is set.
    if (database->Failed()) {
        result.failure = database->FailureMessage();
    } else {
        for (query->First(); !query->Eof(); query->Next())
            result.names << query->FieldByName(QStringLiteral("NOME"));
    }
    // Deferred deletion, so the component outlives this call only until the owner's event loop
    // runs.
    query->deleteLater();
    return result;
}

} // namespace MesarioQueries
