#pragma once

#include <QString>
#include <QStringList>

class ModalRecorder;

// The administrator's confirmation ("Senha do administrador") as a person answers it.
namespace AdministratorAnswer {

// Answers every "Senha do administrador" with this pair and "Confirmar"; an empty user answers
// "Cancelar" at once. A refused pair ("Usuário ou Senha Inválidos!") is followed by "Cancelar",
// the only way left out of the window. `actions`, when given, receives the text of each window's
// action line.
void Answer(ModalRecorder& windows, const QString& user, const QString& password,
            QStringList* actions = nullptr);

} // namespace AdministratorAnswer
