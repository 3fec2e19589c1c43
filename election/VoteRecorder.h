#pragma once

#include <QtGlobal>
#include <memory>

class TModelVotacao;

enum class VoteOutcome {
    Stored,
    // The voter's row no longer reads "LIBERADO" (another booth stored the vote, the row changed
    // or is gone): nothing was written.
    VoterNotReleased,
    // No election running or no shift open at the moment of the vote: nothing was written.
    ElectionNotStarted,
    ElectionFinished,
    NoOpenShift
};

// Stores one vote and marks its voter as having voted, both or neither.
class IVoteRecorder {
public:
    virtual ~IVoteRecorder() = default;
    // In one transaction of the record connection, while the election runs and a shift is open:
    // the voter with that ID goes from "LIBERADO" to "SIM" and the vote row is inserted. Database
    // errors reach the caller after the rollback.
    virtual VoteOutcome Record(qint32 voterId, const std::shared_ptr<TModelVotacao>& vote) = 0;
};

class TVoteRecorder final : public IVoteRecorder {
public:
    static std::shared_ptr<IVoteRecorder> New();

    VoteOutcome Record(qint32 voterId, const std::shared_ptr<TModelVotacao>& vote) override;
};
