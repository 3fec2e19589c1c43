#pragma once

#include "widgets/FormPadrao.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Trelvane {

// "Senha do administrador": the administrator's login name and password, checked as the main
// program's login checks them, before an action that destroys or replaces the election's data.
// Accepted only for a right pair; closing or "Cancelar" refuses.
class TFormSenhaAdministrador final : public TFormPadrao {
    Q_OBJECT

public:
    explicit TFormSenhaAdministrador(QWidget* owner, const QString& action);

    // Shows the window modally over `owner`; true once the administrator was confirmed.
    static bool Confirmed(QWidget* owner, const QString& action);

    void BitBtnConfirmarClick();

private:
    void BuildControls(const QString& action);

    QLabel* LabelAcao = nullptr;
    QLabel* LabelUsuario = nullptr;
    QLineEdit* EditUsuario = nullptr;
    QLabel* LabelSenha = nullptr;
    QLineEdit* EditSenha = nullptr;
    QPushButton* BitBtnConfirmar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
};

} // namespace Trelvane
