/*
 * Connects the election box to the database: slate lookup by number, the voter's audio setting and
 * vote recording each pass straight to their helpers. Every cast uses a new TVoteRecorder.
 */
#include "rules/BallotBox.h"

#include "data/SlateLookup.h"
#include "rules/Ballot.h"
#include "rules/VoterAudio.h"

std::unique_ptr<IBallotBox> TElectionBallotBox::New() {
    return std::make_unique<TElectionBallotBox>();
}

bool TElectionBallotBox::AudioRequested(qint32 voterId) {
    return VoterAudio::IsRequested(voterId);
}

std::optional<TModelChapa> TElectionBallotBox::FindSlate(const QString& number) {
    return SlateLookup::ByNumber(number);
}

VoteOutcome TElectionBallotBox::Cast(const TBallot& ballot, qint32 voterId, qint32 boothId) {
    return TVoteRecorder::New()->Record(voterId, ballot, boothId);
}
