/*
 * Records the election's start and close as rows of `votacao`. Each runs in one transaction: lock
 * the event rows, check the state, fill and insert the row, append an act, then commit. A refusal
 * returns before Commit, so nothing is written. A failed insert throws, since the record layer
 * reports only through LastError. The close also asks for the closing rebuild once its transaction
 * is committed.
 */
#include "rules/ElectionEvents.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"
#include "data/CRUDTurno.h"
#include "data/CRUDVotacao.h"
#include "data/ModelVotacao.h"
#include "rules/ClosingRebuild.h"

namespace {

// Makes the stations that record an event wait for each other; the state is then read again.
void HoldElectionRows(const TTransaction& transaction) {
    // Only event rows have a non-empty SITUACAO, so the votes themselves are not locked.
    TQuery::New()
        ->SQL(QStringLiteral("select ID from votacao where SITUACAO <> ''") +
              DbDialect::ForUpdate(transaction.Connection()))
        .Open();
}

void Fill(TModelVotacao& record, const QDateTime& now, const QString& situacao) {
    record.DATA_HORA = now;
    // An event row carries no voter and no vote, so RA and VOTO are emptied whatever the caller
    // left in `record`.
    record.RA.clear();
    record.VOTO.clear();
    record.SITUACAO = situacao;
}

// The record layer logs and swallows its errors: a row that was not stored is a failure here.
void Insert(const std::shared_ptr<TModelVotacao>& record) {
    const auto crud = TCRUDVotacao::New(record);
    crud->Insert();
    if (!crud->LastError().isEmpty())
        throw QuorvixError(LibMessages::ms_param_not_save + QStringLiteral("\n") +
                           crud->LastError());
}

} // namespace

TElectionEvents::Result TElectionEvents::Start(const std::shared_ptr<TModelVotacao>& record,
                                               const QDateTime& now) {
    TTransaction transaction;
    // Taken before the check, so a second station's check waits until the first one commits and
    // then sees its row.
    HoldElectionRows(transaction);
    if (TCRUDVotacao::New()->IsElectionRunning())
        return Result::AlreadyRunning;
    Fill(*record, now, QStringLiteral("INICIADA"));
    Insert(record);
    ActRecord::Append(transaction.Connection(), ActRecord::Act::EleicaoIniciada, QString());
    transaction.Commit();
    return Result::Recorded;
}

TElectionEvents::Result TElectionEvents::Close(const std::shared_ptr<TModelVotacao>& record,
                                               const QDateTime& now) {
    TTransaction transaction;
    HoldElectionRows(transaction);
    if (TCRUDTurno::New()->IsShiftOpen())
        return Result::ShiftOpen;
    if (!TCRUDVotacao::New()->IsElectionRunning())
        return Result::NotRunning;
    Fill(*record, now, QStringLiteral("ENCERRADA"));
    Insert(record);
    ActRecord::Append(transaction.Connection(), ActRecord::Act::EleicaoEncerrada, QString());
    transaction.Commit();
    // After Commit, so the close row is already stored when the tables are rebuilt; a rebuild that
    // fails is only logged.
    ClosingRebuild::AfterElectionClose();
    return Result::Recorded;
}
