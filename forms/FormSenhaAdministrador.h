#pragma once

#include "widgets/FormPadrao.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Senha do administrador": the administrator's login name and password, checked as the login
// checks them, before an action that destroys or replaces the election's data or ends a booth.
// Both programs use this one window.
// Accepted only for a right pair; closing or "Cancelar" refuses. The initial password, right as
// it may be, is refused with a warning that says to change it in the main program first.
class TFormSenhaAdministrador final : public TFormPadrao {
    Q_OBJECT

public:
    explicit TFormSenhaAdministrador(QWidget* owner, const QString& action);

    // Shows the window modally over `owner`; true once the administrator was confirmed.
    static bool Confirmed(QWidget* owner, const QString& action);

    void ConfirmAdministrator();

    static const QString InitialPasswordRefused;

private:
    void BuildControls(const QString& action);

    QLabel* actionLabel_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QLineEdit* userEdit_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
