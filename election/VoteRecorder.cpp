#include "election/VoteRecorder.h"

#include "core/Errors.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "data/CRUDTable.h"
#include "data/CRUDVotacao.h"
#include "data/ModelVotacao.h"
#include "election/BoothRegistry.h"
#include "election/ElectionGate.h"

#include <QRandomGenerator>

namespace {

// A free ID at random. The transaction holds the write lock (SQLite) or would meet the other
// insert's key (MariaDB), so a free ID found here stays free until the commit.
qint32 FreeVoteId() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const qint32 id = qint32(QRandomGenerator::system()->bounded(qint64(VoteRowId::First),
                                                                     qint64(VoteRowId::Last) + 1));
        const int taken = TQuery::NewInstance()
                              ->SQL(QStringLiteral("select ID from votacao where ID = :ID"))
                              .SetParamInt(QStringLiteral("ID"), id)
                              .Open()
                              .DataSet()
                              .RecordCount();
        if (taken == 0)
            return id;
    }
    throw QuorvixError(QStringLiteral("O voto não foi gravado: nenhum número livre para ele."));
}

} // namespace

std::shared_ptr<IVoteRecorder> TVoteRecorder::New() {
    return std::make_shared<TVoteRecorder>();
}

VoteOutcome TVoteRecorder::Record(qint32 voterId, const std::shared_ptr<TModelVotacao>& vote,
                                  qint32 boothId) {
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
    if (boothId != 0) {
        // The booth row first, as the claim and a cancelled release lock them: only the booth
        // that holds the voter votes for it, and it is free again once the vote is stored.
        const QString now = DbDialect::IsSQLite(transaction.Connection())
                                ? QStringLiteral("datetime('now')")
                                : QStringLiteral("UTC_TIMESTAMP()");
        const int held =
            TQuery::NewInstance()
                ->SQL(QStringLiteral("update cabines set ELEITOR = NULL, DESDE = ") + now +
                      QStringLiteral(", ESTADO = :PAUSA where ID = :ID and ELEITOR "
                                     "= :ELEITOR"))
                .SetParam(QStringLiteral("PAUSA"), BoothState::EmPausa)
                .SetParamInt(QStringLiteral("ID"), boothId)
                .SetParamInt(QStringLiteral("ELEITOR"), voterId)
                .ExecSQL()
                .RowsAffected();
        if (held != 1) {
            transaction.Rollback();
            return VoteOutcome::VoterNotReleased;
        }
    }
    // The mark decides: of two booths showing one released voter, the second one's update waits
    // for the first one's commit (write lock, row lock) and then finds "SIM".
    const int marked = TQuery::NewInstance()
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
    // The ID is given here, not by the counter, and the time of day is left out: the day alone
    // is no clue to the order of the votes.
    const QDate day =
        vote->DATA_HORA.date().isValid() ? vote->DATA_HORA.date() : QDate::currentDate();
    try {
        TQuery::NewInstance()
            ->SQL(QStringLiteral("insert into votacao (ID, DATA_HORA, RA, VOTO, SITUACAO) values "
                                 "(:ID, :DATA_HORA, '', :VOTO, '')"))
            .SetParamInt(QStringLiteral("ID"), FreeVoteId())
            .SetParam(QStringLiteral("DATA_HORA"),
                      day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"))
            .SetParam(QStringLiteral("VOTO"), vote->VOTO)
            .ExecSQL();
    } catch (const std::exception& error) {
        // The vote must not go unnoticed: the booth tells the voter, the log keeps the reason.
        CRUDSupport::Log(QStringLiteral("Insert"), ErrorText(error));
        throw QuorvixError(QStringLiteral("O voto não foi gravado.\n") + ErrorText(error));
    }
    transaction.Commit();
    return VoteOutcome::Stored;
}
