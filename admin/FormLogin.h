#pragma once

#include "widgets/FormPadrao.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Login do Sistema", the main window of the administration program. Only an administrator
// (level "9") gets in; the start form then runs modally over it, and when the start form closes
// this window closes too, which ends the program.
class TFormLogin final : public TFormPadrao {
    Q_OBJECT

public:
    explicit TFormLogin(QWidget* owner = nullptr);

    void BitBtnEntrarClick();
    void BitBtnAlterarSenhaClick();
    void BitBtnManualClick();
    void LabelLeiaMeClick();
    void Image1Click();

    // The role text the start form gets; its main menu is built only for this one.
    static const QString RoleAdmin;
    // The only level the administration program lets in.
    static const QString AdminLevel;

private:
    void FormCreate();
    void BuildControls();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditUsuario = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditSenha = nullptr;
    QPushButton* BitBtnEntrar = nullptr;
    QPushButton* BitBtnAlterarSenha = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelLeiaMe = nullptr;
    QPushButton* BitBtnManual = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
};
