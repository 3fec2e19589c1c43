#pragma once

#include "data/ModelChapa.h"
#include "rules/VoteRecorder.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

// What a booth does with its voters and their ballots. The election's box serves the voters the
// release station lets through and stores each ballot; the practice box serves whoever stands
// at the booth and only shows what would have been stored.
class IBallotBox {
public:
    virtual ~IBallotBox() = default;

    // True: the booth registers itself in `cabines`, polls for the voter released to it and
    // serves that voter only. False: its keypad is open for one pupil after another and it
    // writes nothing to the database.
    virtual bool ServesReleasedVoters() const = 0;
    // Whether the voter at the booth is to be guided aloud (voter 0: a pupil at practice).
    virtual bool AudioRequested(qint32 voterId) = 0;
    // The slate the number typed selects, or none. Errors reach the caller.
    virtual std::optional<TModelChapa> FindSlate(const QString& number) = 0;
    // CONFIRMA with a complete ballot, for the voter `voterId` held by the booth `boothId`.
    virtual VoteOutcome Cast(const TBallot& ballot, qint32 voterId, qint32 boothId) = 0;
};

// The election's box: slates by number from the database, votes through TVoteRecorder.
class TElectionBallotBox final : public IBallotBox {
public:
    static std::unique_ptr<IBallotBox> New();

    bool ServesReleasedVoters() const override { return true; }
    bool AudioRequested(qint32 voterId) override;
    std::optional<TModelChapa> FindSlate(const QString& number) override;
    VoteOutcome Cast(const TBallot& ballot, qint32 voterId, qint32 boothId) override;
};
