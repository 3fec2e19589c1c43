#pragma once

#include "rules/ElectionGate.h"

#include <QtGlobal>
#include <memory>

struct ReleaseResult {
    enum class Outcome {
        Released,
        // The election does not take votes now (see `refusal`): nobody was released.
        Refused,
        // The voter no longer reads "NAO" (released from another station, or voted): nothing was
        // written.
        VoterChanged
    };
    Outcome outcome = Outcome::Refused;
    ElectionGate::Refusal refusal = ElectionGate::Refusal::None;
};

// "Liberar": lets one voter go to the booths. The voter goes from "NAO" to "LIBERADO" in one
// transaction of the record connection that checks the election first, so a close elsewhere
// cannot slip in between. With `audio` the booth is asked to speak to this voter; a voter who is
// not released keeps no such request. Database errors reach the caller after the rollback.
class IVoterRelease {
public:
    virtual ~IVoterRelease() = default;
    virtual ReleaseResult Release(qint32 voterId, bool audio) = 0;
};

class TVoterRelease final : public IVoterRelease {
public:
    static std::shared_ptr<IVoterRelease> New();

    ReleaseResult Release(qint32 voterId, bool audio) override;
};
