#pragma once

#include "widgets/FormPadrao.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Login do Sistema", the main window of the administration program. Only an administrator
// (level "9") gets in; the start form then runs modally over it, and when the start form closes
// this window closes too, which ends the program. The initial password opens "Alterar Senha"
// first, and the start form only once a new password is saved.
class TFormLogin final : public TFormPadrao {
    Q_OBJECT

public:
    explicit TFormLogin(QWidget* owner = nullptr);

    void LogIn();
    void ChangePassword();
    void OpenManual();
    void OpenReadMe();
    void OpenDeveloperSite();

private:
    void FormCreate();
    void BuildControls();

    QLabel* logo_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QLineEdit* userEdit_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QPushButton* loginButton_ = nullptr;
    QPushButton* changePasswordButton_ = nullptr;
    QLabel* productLabel_ = nullptr;
    QLabel* readMeLink_ = nullptr;
    QPushButton* manualButton_ = nullptr;
    QFrame* upperLine_ = nullptr;
    QFrame* lowerLine_ = nullptr;
};
