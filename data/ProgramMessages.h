#pragma once

#include <QString>

// The main program's table of texts, shared by its data layer and its windows. The entries keep
// their table names without the two leading underscores, which C++ reserves.
namespace ProgramMessages {

inline const QString nomebanco = QStringLiteral("database.sqlite");
inline const QString nomebancovazio = QStringLiteral("void.sqlite");
inline const QString titulomsgerro = QStringLiteral("Algo deu errado!");
inline const QString naorealizou = QStringLiteral("Não foi possível realizar essa consulta");
inline const QString dadosnil = QStringLiteral("Dados em contrutor New() está nulo");

} // namespace ProgramMessages
