/*
 * Undoes a voter's release in one transaction. It locks the booth rows in ID order, finds the
 * booth holding the voter, then locks and reads the voter. It rolls back unless exactly one row
 * reads LIBERADO. Otherwise the voter goes back to NAO, the holding booth is freed, an act naming
 * only the RA and booth is appended, and the transaction commits. The file log is written last,
 * outside the transaction.
 */
#include "rules/ReleaseCanceller.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"
#include "rules/BoothRegistry.h"

TReleaseCanceller::Result TReleaseCanceller::Cancel(qint32 voterId) {
    TBoothRegistry::EnsureTable();
    Result result;
    TTransaction transaction;
    const QSqlDatabase db = transaction.Connection();
    const DataSet booths = TQuery::New()
                               ->SQL(QStringLiteral("select ID, NOME, ELEITOR from cabines order "
                                                    "by ID") +
                                     DbDialect::ForUpdate(db))
                               .Open()
                               .DataSet();
    for (int row = 0; row < booths.RecordCount(); ++row) {
        // A voterId of 0 never matches, so a free booth whose NULL ELEITOR reads as 0 is never
        // named as the holder.
        if (booths.Value(row, QStringLiteral("ELEITOR")).toInt() == voterId && voterId != 0)
            result.cabine = booths.Value(row, QStringLiteral("NOME")).toString();
    }
    const DataSet voter = TQuery::New()
                              ->SQL(QStringLiteral("select RA, NOME, VOTOU from eleitores where "
                                                   "ID = :ID") +
                                    DbDialect::ForUpdate(db))
                              .SetParamInt(QStringLiteral("ID"), voterId)
                              .Open()
                              .DataSet();
    result.votou = voter.FieldByName(QStringLiteral("VOTOU"));
    // A voter who voted meanwhile reads SIM, and an unknown ID gives no row. Both leave everything
    // as found, with `votou` reporting what was read.
    if (voter.RecordCount() != 1 || result.votou != QStringLiteral("LIBERADO")) {
        transaction.Rollback();
        return result;
    }
    // Repeating VOTOU = LIBERADO in the WHERE keeps the update tied to the state just read under
    // the lock.
    TQuery::New()
        ->SQL(QStringLiteral("update eleitores set VOTOU = :NAO where ID = :ID and VOTOU = "
                             ":LIBERADO"))
        .SetParam(QStringLiteral("NAO"), QStringLiteral("NAO"))
        .SetParamInt(QStringLiteral("ID"), voterId)
        .SetParam(QStringLiteral("LIBERADO"), QStringLiteral("LIBERADO"))
        .ExecSQL();
    // Every booth holding this voter is freed and stamped with the server's current time.
    TQuery::New()
        ->SQL(QStringLiteral("update cabines set ELEITOR = NULL, DESDE = ") +
              DbDialect::UtcNow(db) + QStringLiteral(", ESTADO = :LIVRE where ELEITOR = :ELEITOR"))
        .SetParam(QStringLiteral("LIVRE"), BoothState::Livre)
        .SetParamInt(QStringLiteral("ELEITOR"), voterId)
        .ExecSQL();
    // The RA only: who was released is public (the poll workers' list), and nothing of a vote.
    ActRecord::Append(
        db, ActRecord::Act::LiberacaoCancelada,
        QStringLiteral("RA ") + voter.FieldByName(QStringLiteral("RA")) +
            (result.cabine.isEmpty() ? QString() : QStringLiteral(", ") + result.cabine));
    transaction.Commit();
    result.outcome = CancelOutcome::Cancelled;
    // The state now stored, not the LIBERADO read above.
    result.votou = QStringLiteral("NAO");
    try {
        TFilesLogsUtils::New()->WriteLog(
            QStringLiteral("Cancelar liberação"),
            QStringLiteral("Liberação cancelada: RA ") + voter.FieldByName(QStringLiteral("RA")) +
                QStringLiteral(" - ") + voter.FieldByName(QStringLiteral("NOME")) +
                (result.cabine.isEmpty()
                     ? QStringLiteral(" (nenhuma cabine o atendia)")
                     : QStringLiteral(" (") + result.cabine + QLatin1Char(')')));
    } catch (...) {
        // The release is undone; a log that cannot be written does not undo that.
    }
    return result;
}
