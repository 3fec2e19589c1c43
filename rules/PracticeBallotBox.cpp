/*
 * Serves the practice booth. Slates come from the registered ones or, while none is registered,
 * from two built-in samples. A confirmed ballot is handed to a callback and reported as stored,
 * with nothing written.
 */
#include "rules/PracticeBallotBox.h"

#include "data/SlateLookup.h"
#include "rules/Ballot.h"

QList<TModelChapa> TPracticeBallotBox::SampleSlates() {
    TModelChapa first;
    first.DESCRICAO = QStringLiteral("CHAPA EXEMPLO 1");
    first.NUMERO = QStringLiteral("11");
    TModelChapa second;
    second.DESCRICAO = QStringLiteral("CHAPA EXEMPLO 2");
    second.NUMERO = QStringLiteral("22");
    return {first, second};
}

bool TPracticeBallotBox::UsesSamples() {
    return !SlateLookup::AnyRegistered();
}

bool TPracticeBallotBox::AudioRequested(qint32) {
    // With no callback set, audio is never requested. The voter ID plays no part.
    return audioRequest_ && audioRequest_();
}

std::optional<TModelChapa> TPracticeBallotBox::FindSlate(const QString& number) {
    if (std::optional<TModelChapa> slate = SlateLookup::ByNumber(number))
        return slate;
    // Once any slate is registered, a number it lacks is not matched to a sample.
    if (!UsesSamples())
        return std::nullopt;
    for (const TModelChapa& sample : SampleSlates()) {
        if (sample.NUMERO == number)
            return sample;
    }
    return std::nullopt;
}

VoteOutcome TPracticeBallotBox::Cast(const TBallot& ballot, qint32, qint32) {
    // Shown, and forgotten with the next ballot: nothing is kept that could be read later.
    if (showCast_)
        showCast_(ballot);
    return VoteOutcome::Stored;
}
