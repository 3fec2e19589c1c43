#pragma once

#include <QString>
#include <QtGlobal>

enum class CancelOutcome {
    // The voter reads "NAO" again; the booth that held the voter is free.
    Cancelled,
    // The voter's row no longer reads "LIBERADO" (the vote was stored meanwhile, or the release
    // was already undone): nothing was changed.
    NotReleased
};

// "Cancelar liberação": takes back the release of a voter who has not voted, for instance one
// whose booth crashed or was closed. In one transaction that locks the booth rows first, as the
// claim and the vote do: the voter goes from "LIBERADO" back to "NAO" only while no vote was
// stored, and the booth that held the voter lets go of it. Logged. Errors are QuorvixError.
class TReleaseCanceller {
public:
    struct Result {
        CancelOutcome outcome = CancelOutcome::NotReleased;
        // The voter's VOTOU as found, and the name of the booth that held the voter (if any).
        QString votou;
        QString cabine;
    };

    static Result Cancel(qint32 voterId);
};
