#include "rules/NewElection.h"

#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"

namespace NewElection {

void ClearTables() {
    const auto query = TQuery::New();
    ActRecord::Prepare(TConnection::New()->GetConnection());
    TTransaction transaction(TConnection::New()->GetConnection());
    query->SQL(QStringLiteral("UPDATE eleitores SET VOTOU = 'NAO'")).ExecSQL();
    query->SQL(QStringLiteral("DELETE FROM votacao")).ExecSQL();
    DbDialect::ResetCounter(transaction.Connection(), QStringLiteral("votacao"));
    query->SQL(QStringLiteral("DELETE FROM turno")).ExecSQL();
    DbDialect::ResetCounter(transaction.Connection(), QStringLiteral("turno"));
    // No booth holds a voter of the election that is gone (a database made before the booth
    // registry has no such table).
    if (transaction.Connection().tables().contains(QStringLiteral("cabines")))
        query
            ->SQL(QStringLiteral("UPDATE cabines SET ELEITOR = NULL, ESTADO = 'LIVRE' WHERE "
                                 "ELEITOR IS NOT NULL"))
            .ExecSQL();
    // The record of the finished election is archived; the new one follows its last act.
    ActRecord::StartNewChain(transaction.Connection(), ActRecord::Act::Ferramentas,
                             QStringLiteral("Nova Eleição"));
    transaction.Commit();
}

} // namespace NewElection
