/*
 * Asks for an administrator's name and password in a modal dialog. The dialog accepts only a pair
 * that UsuarioLogin::Matches finds at administrator level and whose password is not the initial
 * one. Confirmed builds the form on the stack and reports whether it ended accepted. The
 * "Confirmar" click runs ConfirmAdministrator through EventGuard. That method either returns so
 * the user can try again, accepts, or rejects after a database failure or the initial password.
 */
#include "forms/FormSenhaAdministrador.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/QuietLog.h"
#include "core/db/LoginCheck.h"
#include "core/db/Query.h"
#include "data/UsuarioLogin.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDesignedWidth = 400;
constexpr int kDesignedHeight = 230;

constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 32;

QLineEdit* MakeEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Shown as a warning when a matching pair carries the initial password; the dialog then ends
// refused.
const QString TFormSenhaAdministrador::InitialPasswordRefused = QStringLiteral(
    "A senha do administrador ainda é a senha inicial do sistema, que todos podem conhecer, e "
    "não serve para confirmar esta ação. Troque-a primeiro no Quorvix: entre com ela em \"Login "
    "do Sistema\", que pede a nova senha.\r\rNada foi alterado.");

TFormSenhaAdministrador::TFormSenhaAdministrador(QWidget* owner, const QString& action)
    : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormSenhaAdministrador"));
    BuildControls(action);
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Senha do administrador"), kDesignedHeight,
                                          kDesignedWidth, TBorderStyle::Dialog);
}

// The form lives only on this stack frame. Only the accept() in ConfirmAdministrator yields true;
// "Cancelar", closing the window and every reject path give false.
bool TFormSenhaAdministrador::Confirmed(QWidget* owner, const QString& action) {
    TFormSenhaAdministrador form(owner, action);
    return form.ShowModal() == QDialog::Accepted;
}

void TFormSenhaAdministrador::BuildControls(const QString& action) {
    QWidget* panel = ContentPanel();
    // The action text leads the prompt: an action "Apagar" reads "Apagar: informe o usuário e a
    // senha do administrador."
    actionLabel_ = new QLabel(action + QStringLiteral(": informe o usuário e a senha do "
                                                      "administrador."),
                              panel);
    actionLabel_->setObjectName(QStringLiteral("LabelAcao"));
    actionLabel_->setWordWrap(true);
    QFont bold = actionLabel_->font();
    bold.setBold(true);
    actionLabel_->setFont(bold);
    userLabel_ = new QLabel(QStringLiteral("Usuário"), panel);
    userLabel_->setObjectName(QStringLiteral("LabelUsuario"));
    userEdit_ = MakeEdit(panel, QStringLiteral("EditUsuario"));
    // Login names are kept in upper case, as the main program's login types them.
    connect(userEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = userEdit_->cursorPosition();
        userEdit_->setText(text.toUpper());
        userEdit_->setCursorPosition(cursor);
    });
    passwordLabel_ = new QLabel(QStringLiteral("Senha"), panel);
    passwordLabel_->setObjectName(QStringLiteral("LabelSenha"));
    passwordEdit_ = MakeEdit(panel, QStringLiteral("EditSenha"));
    passwordEdit_->setEchoMode(QLineEdit::Password);
    userLabel_->setBuddy(userEdit_);
    passwordLabel_->setBuddy(passwordEdit_);

    confirmButton_ =
        MakeButton(panel, QStringLiteral("BitBtnConfirmar"), QStringLiteral("Confirmar"));
    cancelButton_ = MakeButton(panel, QStringLiteral("BitBtnCancelar"), QStringLiteral("Cancelar"));
    // Enter in the password confirms it.
    confirmButton_->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(userLabel_, userEdit_);
    fields->addRow(passwordLabel_, passwordEdit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->addWidget(actionLabel_);
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    EventGuard::Connect(confirmButton_, &QPushButton::clicked, this,
                        [this](bool) { ConfirmAdministrator(); });
    // Cancel rejects directly and never reaches the guarded check.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    userEdit_->setFocus();
}

void TFormSenhaAdministrador::ConfirmAdministrator() {
    const auto fields = TFieldsConfigure::New();
    // Both fields are checked before any database access. An empty one returns and leaves the
    // dialog open.
    fields->ValidateNotEmpty(userEdit_).ValidateNotEmpty(passwordEdit_);
    if (fields->HasEmptyField())
        return;
    bool admitted = false;
    try {
        // The name is upper-cased again here, so text put in by code matches too. The password
        // goes in as typed.
        admitted = UsuarioLogin::Matches(*TQuery::New(), userEdit_->text().toUpper(),
                                         passwordEdit_->text(), LoginCheck::AdminLevel);
    } catch (const std::exception& error) {
        QuietLog::Write(QStringLiteral("Senha do administrador"), ErrorText(error));
        TMessageDialog::New()->ShowError(
            QStringLiteral("Não foi possível conferir a senha do administrador, pois o banco de "
                           "dados não pôde ser lido:\r\r") +
            ErrorText(error) + QStringLiteral("\r\rNada foi alterado."));
        reject();
        return;
    }
    // A wrong pair keeps the dialog open: the password is cleared and focused for another try, and
    // the user name stays.
    if (!admitted) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Usuário ou Senha Inválidos!"));
        passwordEdit_->clear();
        passwordEdit_->setFocus();
        return;
    }
    // Everyone can know it, so it confirms nobody; nothing here can change it.
    if (LoginCheck::IsInitialPassword(passwordEdit_->text())) {
        TMessageDialog::New()->ShowWarning(InitialPasswordRefused);
        reject();
        return;
    }
    accept();
}
