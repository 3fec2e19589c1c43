/*
 * Runs voter lookups and the bulk delete on `eleitores`. FindByRa and OpenWithStatus fill a
 * window's TQueryComponent through a TDataBaseMySQLQuery wrapper, while ReadVoterBooth and
 * DeleteAll each use a fresh TQuery.
 */
#include "data/EleitorQueries.h"

#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"

namespace EleitorQueries {

QString FindByRa(TQueryComponent& query, const QString& ra) {
    const auto lookup = TDataBaseMySQLQuery::New(&query);
    lookup->SQL(QStringLiteral("select * from eleitores where RA like :RA"))
        .SetParam(QStringLiteral("RA"), ra)
        .Open();
    return lookup->FailureMessage();
}

VoterBooth ReadVoterBooth(qint32 voterId) {
    const auto query = TQuery::New();
    // The left join keeps the voter when no booth holds them, leaving CABINE empty; both fields
    // come from the result's current row.
    const DataSet voter =
        query
            ->SQL(QStringLiteral("select e.VOTOU, c.NOME as CABINE from eleitores e left join "
                                 "cabines c on c.ELEITOR = e.ID where e.ID = :ID"))
            .SetParamInt(QStringLiteral("ID"), voterId)
            .Open()
            .DataSet();
    return {voter.FieldByName(QStringLiteral("VOTOU")),
            voter.FieldByName(QStringLiteral("CABINE"))};
}

void OpenWithStatus(TQueryComponent& query, qint32 voterId, const QString& status) {
    // The wrapper is not kept: the call only prepares query, whose SQL and parameters are then set
    // and opened directly.
    TDataBaseMySQLQuery::New(&query);
    query.SetSQL(QStringLiteral("select * from eleitores where ID = :ID and VOTOU like :VOTOU"));
    query.SetParamInt(QStringLiteral("ID"), voterId);
    query.SetParam(QStringLiteral("VOTOU"), status);
    query.Open();
}

int DeleteAll() {
    return TQuery::New()->SQL(QStringLiteral("DELETE FROM eleitores")).ExecSQL().RowsAffected();
}

} // namespace EleitorQueries
