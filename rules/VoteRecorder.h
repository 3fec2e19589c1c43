#pragma once

#include "core/Errors.h"
#include "rules/Ballot.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class TModelVotacao;

enum class VoteOutcome {
    Stored,
    // The voter's row no longer reads "LIBERADO", or the booth no longer holds the voter (the
    // release was cancelled, another booth stored the vote, the row changed or is gone): nothing
    // was written.
    VoterNotReleased,
    // No election running or no shift open at the moment of the vote: nothing was written.
    ElectionNotStarted,
    ElectionFinished,
    NoOpenShift
};

// The COMMIT failed and the voter's mark could not be read afterwards (the database is still out of
// reach): the vote may or may not be stored.
class VoteOutcomeUnknown : public QuorvixError {
public:
    using QuorvixError::QuorvixError;
};

// Stores one vote and marks its voter as having voted, both or neither. The vote row keeps no
// trace of the order of voting: no RA, the day without its time, and an ID drawn at random
// (VoteRowId), so neither the IDs nor the order the engine keeps the rows in follow the votes.
class IVoteRecorder {
public:
    virtual ~IVoteRecorder() = default;
    // In one transaction of the record connection, while the election runs and a shift is open:
    // the booth `boothId` lets go of the voter (it must hold it), the voter with that ID goes
    // from "LIBERADO" to "SIM" and the vote row is inserted. Booth 0: no booth registry is
    // involved. Of `vote` only VOTO is stored; the row's day is the day of the election's start,
    // read in the same transaction, and is put into `vote`'s DATA_HORA once stored. A request for
    // audio for the voter goes in the same transaction. Database errors reach the caller after
    // the rollback; a failed COMMIT is stored after all when the voter's mark, read again, says
    // so, and is VoteOutcomeUnknown when the mark cannot be read.
    virtual VoteOutcome Record(qint32 voterId, const std::shared_ptr<TModelVotacao>& vote,
                               qint32 boothId = 0) = 0;
    // The same for the ballot the voter typed: VOTO is what the ballot means ("BR", "NL" or the
    // slate's number as typed), never what a label shows. A ballot with nothing to store (nothing
    // typed, a slate not looked up) is an error, and nothing is written.
    virtual VoteOutcome Record(qint32 voterId, const TBallot& ballot, qint32 boothId = 0) = 0;
};

class TVoteRecorder final : public IVoteRecorder {
public:
    static std::shared_ptr<IVoteRecorder> New();

    VoteOutcome Record(qint32 voterId, const std::shared_ptr<TModelVotacao>& vote,
                       qint32 boothId = 0) override;
    VoteOutcome Record(qint32 voterId, const TBallot& ballot, qint32 boothId = 0) override;

private:
    // Empty when the drawn ID was taken and another draw is due.
    static std::optional<VoteOutcome> RecordWithId(qint32 voterId,
                                                   const std::shared_ptr<TModelVotacao>& vote,
                                                   qint32 boothId, qint32 id, bool lastDraw);
};

// Vote row IDs are drawn from [First, Last]: far above the rows numbered by the counter (the
// election events), and low enough that the counter, which goes on after the greatest ID, still
// has room for every event row an election writes before a 32-bit signed integer runs out.
namespace VoteRowId {
constexpr qint32 First = 1000000000;
constexpr qint32 Last = 1999999999;
// Tests choose the IDs drawn; an empty function draws at random again.
void SetDrawForTests(std::function<qint32()> draw);
} // namespace VoteRowId
