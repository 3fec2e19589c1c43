#pragma once

#include <QString>

class ModalRecorder;

// Answers every "Senha do administrador" window of the recorder as the administrator would:
// types this login name and password and presses "Confirmar"; counts the windows answered.
void AnswerAdministratorWindow(ModalRecorder& windows, const QString& user, const QString& password,
                               int* answered = nullptr);
