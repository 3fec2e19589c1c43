#include "rules/VoterRelease.h"

#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "rules/VoterAudio.h"

std::shared_ptr<IVoterRelease> TVoterRelease::New() {
    return std::make_shared<TVoterRelease>();
}

ReleaseResult TVoterRelease::Release(qint32 voterId, bool audio) {
    // The request goes first: the booth that finds the release finds the request with it.
    VoterAudio::Request(voterId, audio);
    ReleaseResult result;
    {
        TTransaction transaction;
        result.refusal = ElectionGate::Check(transaction.Connection());
        if (result.refusal == ElectionGate::Refusal::None) {
            // Only while the voter still reads "NAO": a voter who voted or was released from
            // another station since the lookup is never released again.
            const int written =
                TQuery::New()
                    ->SQL(QStringLiteral("update eleitores set VOTOU = :LIBERADO where ID = :ID "
                                         "and VOTOU = :NAO"))
                    .SetParam(QStringLiteral("LIBERADO"), QStringLiteral("LIBERADO"))
                    .SetParamInt(QStringLiteral("ID"), voterId)
                    .SetParam(QStringLiteral("NAO"), QStringLiteral("NAO"))
                    .ExecSQL()
                    .RowsAffected();
            transaction.Commit();
            result.outcome = written == 1 ? ReleaseResult::Outcome::Released
                                          : ReleaseResult::Outcome::VoterChanged;
        }
    }
    if (result.outcome != ReleaseResult::Outcome::Released && audio)
        VoterAudio::Request(voterId, false);
    return result;
}
