#pragma once

#include "rules/VoteRecorder.h"

#include <QString>

// What the booth tells the voter when something goes wrong: plain Portuguese that says whether
// the vote was stored and whom to call. The engine's own text goes to the log and under
// "Mostrar detalhes", never into the message itself.
namespace BoothMessages {

// A vote refused without an error (another booth took the voter, the election is not running).
QString Refusal(VoteOutcome outcome);

// A database error while a voter stood at the booth: the vote was NOT stored. Logged under
// `context` with the engine's text, then shown. A booth waiting for a voter says it on its own
// screen instead.
void ShowVoteNotStored(const QString& context, const QString& engineText);

// The vote's COMMIT failed and the voter's mark could not be read afterwards. Logged, then shown.
void ShowVoteOutcomeUnknown(const QString& engineText);

// The texts, for whoever checks them.
extern const QString VoteNotStored;
extern const QString VoteNotConfirmed;

} // namespace BoothMessages
