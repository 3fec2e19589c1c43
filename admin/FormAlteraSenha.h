#pragma once

#include "data/ModelUsuario.h"
#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

// "Alterar Senha": the administrator's new password, given twice, after the current one.
// It always rewrites the administrator record (ID 1). A new password has at least six characters
// and is not the initial one.
class TFormAlteraSenha final : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    // The password typed in the login window is not used: the current one is asked again.
    static std::shared_ptr<IFormExibir> New(QWidget* owner, const QString& loginName,
                                            const QString& password);

    // After a login with the initial password: that password is the current one, already
    // checked, and the window says why it opened. Accepted once a new password is saved.
    static std::shared_ptr<IFormExibir>
    NewForInitialPassword(QWidget* owner, const QString& loginName, const QString& password);

    // A non-empty checkedPassword fills "Senha atual" in, not to be changed.
    TFormAlteraSenha(QWidget* owner, const QString& loginName,
                     const QString& checkedPassword = QString());

    int Exibir() override { return ShowModal(); }

    void CheckCurrentPassword();
    void CheckRepeatedPassword();
    void SavePassword();

    static const qint32 AdministratorId = 1;

private:
    void FormCreate(bool initialPassword);
    void BuildControls(bool initialPassword);
    // The current password's check: false after its error was shown.
    bool CurrentPasswordIsRight();
    // Both new entries alike: false after their error was shown.
    bool NewPasswordsMatch();

    QString loginName_;
    QString newPassword_;
    TModelUsuario usuario_;

    QLabel* noticeLabel_ = nullptr;
    QLabel* currentLabel_ = nullptr;
    QLineEdit* currentEdit_ = nullptr;
    QLabel* newLabel_ = nullptr;
    QLineEdit* newEdit_ = nullptr;
    QLabel* repeatLabel_ = nullptr;
    QLineEdit* repeatEdit_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};
