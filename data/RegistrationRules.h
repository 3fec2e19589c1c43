#pragma once

#include <QString>
#include <QtGlobal>

// What a slate or a voter must be for the booth and the release station to serve it. Each check
// answers the reason for refusing in Portuguese, or an empty text when the registration may be
// saved. The database checks read the record connection afresh; a failed read is logged and
// fails with "Não foi possível realizar essa consulta".
namespace RegistrationRules {

// What the booth can type: one or two digits 0 to 9.
bool IsSlateNumber(const QString& numero);
// The number's form, and another slate (ID other than `ownId`) with the same number.
QString SlateNumberProblem(const QString& numero, qint32 ownId);
// A description that the booth would take for its own blank or null vote.
QString SlateDescriptionProblem(const QString& descricao);
// Another voter (ID other than `ownId`) with the same RA: the release station finds voters by
// RA alone, without regard to letter case.
QString VoterProblem(const QString& ra, qint32 ownId);

} // namespace RegistrationRules
