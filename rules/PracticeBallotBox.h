#pragma once

#include "rules/BallotBox.h"

#include <QList>
#include <functional>

// The practice booth's box ("Urna de treinamento"): the registered slates, or two sample slates
// when none is registered; a confirmed ballot is only shown, never stored, and no count is kept.
// It reads the database and writes nothing.
class TPracticeBallotBox final : public IBallotBox {
public:
    // "CHAPA EXEMPLO 1" (11) and "CHAPA EXEMPLO 2" (22).
    static QList<TModelChapa> SampleSlates();
    // Whether no slate is registered, read afresh: the booth then offers the samples.
    static bool UsesSamples();

    // Where the request for spoken guidance comes from (the booth's check box).
    void SetAudioRequest(std::function<bool()> requested) { audioRequest_ = std::move(requested); }
    // Who shows a confirmed ballot.
    void SetShowCast(std::function<void(const TBallot&)> show) { showCast_ = std::move(show); }

    bool ServesReleasedVoters() const override { return false; }
    bool AudioRequested(qint32 voterId) override;
    std::optional<TModelChapa> FindSlate(const QString& number) override;
    VoteOutcome Cast(const TBallot& ballot, qint32 voterId, qint32 boothId) override;

private:
    std::function<bool()> audioRequest_;
    std::function<void(const TBallot&)> showCast_;
};
