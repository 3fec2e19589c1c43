/*
 * Holds the fixed Portuguese texts the booth shows when a vote fails, and turns a refused
 * VoteOutcome into a sentence. The two Show functions write the engine's text to QuietLog first
 * and then open an error dialog with the fixed text and the engine's text beside it.
 */
#include "election/BoothMessages.h"

#include "core/MessageDialog.h"
#include "core/QuietLog.h"
#include "rules/ElectionGate.h"

namespace BoothMessages {

const QString VoteNotStored =
    QStringLiteral("O seu voto NÃO foi gravado.\n\nA urna não conseguiu acessar o banco de dados. "
                   "Chame o mesário.");

const QString VoteNotConfirmed =
    QStringLiteral("A urna perdeu o banco de dados enquanto gravava o seu voto e não conseguiu "
                   "confirmar se ele foi gravado.\n\nChame o mesário: na liberação, o seu nome "
                   "com \"SIM\" quer dizer que o voto foi gravado.");

// Stored gives an empty string and a voter no longer released has its own text. The election-state
// cases borrow ElectionGate's reason and lower its first letter, so the reason carries on the
// sentence after the colon.
QString Refusal(VoteOutcome outcome) {
    QString reason;
    switch (outcome) {
    case VoteOutcome::Stored:
        return QString();
    case VoteOutcome::VoterNotReleased:
        return QStringLiteral("Este eleitor não está mais liberado para votar: o voto dele já foi "
                              "registrado ou a liberação mudou. Nenhum voto foi gravado.");
    case VoteOutcome::ElectionNotStarted:
        reason = ElectionGate::Reason(ElectionGate::Refusal::NotStarted);
        break;
    case VoteOutcome::ElectionFinished:
        reason = ElectionGate::Reason(ElectionGate::Refusal::Finished);
        break;
    case VoteOutcome::NoOpenShift:
        reason = ElectionGate::Reason(ElectionGate::Refusal::NoOpenShift);
        break;
    }
    return QStringLiteral("O seu voto NÃO foi gravado: ") + reason.at(0).toLower() + reason.mid(1) +
           QStringLiteral("\n\nChame o mesário.");
}

// Logged under "Urna / " followed by the context, before the dialog is shown.
void ShowVoteNotStored(const QString& context, const QString& engineText) {
    QuietLog::Write(QStringLiteral("Urna / ") + context, engineText);
    TMessageDialog::New()->ShowError(VoteNotStored, engineText);
}

// Same order as above, under the fixed context "Urna / Voto".
void ShowVoteOutcomeUnknown(const QString& engineText) {
    QuietLog::Write(QStringLiteral("Urna / Voto"), engineText);
    TMessageDialog::New()->ShowError(VoteNotConfirmed, engineText);
}

} // namespace BoothMessages
