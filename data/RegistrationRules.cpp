/*
 * Checks slate and voter registrations before they are saved, answering a refusal in Portuguese or
 * an empty text. The number's form and the description are checked in memory. Uniqueness of a
 * slate number or a voter RA is asked of the database through Read, which binds the value under
 * test and the row's own ID, so the row being edited never counts against itself. A failed read is
 * logged and replaced by the generic query failure message.
 */
#include "data/RegistrationRules.h"

#include "core/Errors.h"
#include "core/db/Query.h"
#include "data/CRUDTable.h"
#include "data/ProgramMessages.h"

#include <QRegularExpression>

namespace {

// The rows of a check; an error is logged and fails as the registries' own reads fail.
DataSet Read(const QString& sql, const QString& name, const QString& value, qint32 ownId) {
    try {
        // Both statements that use this take exactly these two parameters: the checked value under
        // `name` and `ownId` under ID.
        return TQuery::New()
            ->SQL(sql)
            .SetParam(name, value)
            .SetParamInt(QStringLiteral("ID"), ownId)
            .Open()
            .DataSet();
    } catch (const std::exception& error) {
        CRUDSupport::Log(QStringLiteral("Read"), ErrorText(error));
        // The engine's own words go only to the log; the caller sees the generic message.
        throw QuorvixError(ProgramMessages::naorealizou);
    }
}

} // namespace

namespace RegistrationRules {

bool IsSlateNumber(const QString& numero) {
    // Built once and shared by every call. "7" and "07" both pass; "123" and an empty text fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    return digits.match(numero).hasMatch();
}

QString SlateNumberProblem(const QString& numero, qint32 ownId) {
    if (!IsSlateNumber(numero))
        return QStringLiteral("O número da chapa deve ter um ou dois algarismos de 0 a 9, como "
                              "na urna.");
    // Equality on the text, so "07" and "7" count as different numbers here, as they do for the
    // booth's lookup.
    const int others = Read(QStringLiteral("select count(*) as N from chapas where NUMERO = "
                                           ":NUMERO and ID <> :ID"),
                            QStringLiteral("NUMERO"), numero, ownId)
                           .FieldValue(QStringLiteral("N"))
                           .toInt();
    if (others > 0)
        return QStringLiteral("Já existe uma chapa com o número ") + numero +
               QStringLiteral(". Cada chapa precisa de um número próprio.");
    return QString();
}

QString SlateDescriptionProblem(const QString& descricao) {
    // The booth stores a slate shown under these words as a blank or a null vote.
    if (descricao == QStringLiteral("BRANCO"))
        return QStringLiteral("A descrição da chapa não pode ser \"BRANCO\": a urna gravaria os "
                              "votos dela como votos em branco.");
    if (descricao == QStringLiteral("NULO"))
        return QStringLiteral("A descrição da chapa não pode ser \"NULO\": a urna gravaria os "
                              "votos dela como votos nulos.");
    return QString();
}

QString VoterProblem(const QString& ra, qint32 ownId) {
    // lower() on both sides makes "ab1" and "AB1" collide; the name in the message comes from the
    // first matching row.
    const DataSet others = Read(QStringLiteral("select NOME from eleitores where lower(RA) = "
                                               "lower(:RA) and ID <> :ID"),
                                QStringLiteral("RA"), ra, ownId);
    if (others.RecordCount() > 0)
        return QStringLiteral("Já existe um eleitor com o RA ") + ra + QStringLiteral(" (") +
               others.FieldByName(QStringLiteral("NOME")) +
               QStringLiteral("). Cada eleitor precisa de um RA próprio.");
    return QString();
}

} // namespace RegistrationRules
