#include "VoteRecorder.h"

#include "CRUDVotacao.h"
#include "ElectionGate.h"
#include "ModelVotacao.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/Transaction.h"

std::shared_ptr<IVoteRecorder> TVoteRecorder::New() {
    return std::make_shared<TVoteRecorder>();
}

VoteOutcome TVoteRecorder::Record(qint32 voterId, const std::shared_ptr<TModelVotacao>& vote) {
    TTransaction transaction;
    // A booth left open after the close must not add a vote to a tally already printed.
    switch (ElectionGate::Check(transaction.Connection())) {
    case ElectionGate::Refusal::None:
        break;
    case ElectionGate::Refusal::NotStarted:
        return VoteOutcome::ElectionNotStarted;
    case ElectionGate::Refusal::Finished:
        return VoteOutcome::ElectionFinished;
    case ElectionGate::Refusal::NoOpenShift:
        return VoteOutcome::NoOpenShift;
    }
    // The mark decides: of two booths showing one released voter, the second one's update waits
    // for the first one's commit (write lock, row lock) and then finds "SIM".
    const int marked = TQuery::New()
                           ->SQL(QStringLiteral("update eleitores set VOTOU = :VOTOU where ID = "
                                                ":ID and VOTOU = :LIBERADO"))
                           .SetParam(QStringLiteral("VOTOU"), QStringLiteral("SIM"))
                           .SetParamInt(QStringLiteral("ID"), voterId)
                           .SetParam(QStringLiteral("LIBERADO"), QStringLiteral("LIBERADO"))
                           .ExecSQL()
                           .RowsAffected();
    if (marked != 1) {
        transaction.Rollback();
        return VoteOutcome::VoterNotReleased;
    }
    auto votes = TCRUDVotacao::New(vote);
    votes->Insert();
    // The vote table's access class only logs its errors: the vote must not go unnoticed.
    if (!votes->LastError().isEmpty()) {
        transaction.Rollback();
        throw QuorvixError(QStringLiteral("O voto não foi gravado.\n") + votes->LastError());
    }
    transaction.Commit();
    return VoteOutcome::Stored;
}
