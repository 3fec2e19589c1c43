/*
 * Builds and runs the administrator's password-change dialog. The constructor lays out three
 * password fields and a save button. Focus exits run checks that only show errors, and the button
 * runs SavePassword. SavePassword checks the current password at administrator level, then that
 * both new entries agree, then LoginCheck's rules, and finally rewrites the administrator record
 * and accepts. In the initial-password mode the current field is filled and locked, and a notice
 * is added with the window grown to fit it.
 */
#include "admin/FormAlteraSenha.h"

#include "admin/FocusExit.h"
#include "admin/LineEditModes.h"
#include "core/MessageDialog.h"
#include "core/db/LoginCheck.h"
#include "data/CRUDUsuario.h"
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

const QString WrongCurrent = QStringLiteral("Senha atual não está correta!");
const QString Mismatch = QStringLiteral("Senhas não são iguais, redigite novamente.");

// Height given to ConfigureForm without the notice; with it the height becomes 210 + 60 = 270.
constexpr int kDesignedHeight = 210;
// The notice above the fields when the initial password brought the window up.
constexpr int kNoticeHeight = 60;

QLineEdit* MakePasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    LineEditModes::Password(edit);
    return edit;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

std::shared_ptr<IFormExibir> TFormAlteraSenha::New(QWidget* owner, const QString& loginName,
                                                   const QString& password) {
    // Dropping the password leaves checkedPassword empty, which keeps the current field editable
    // and the notice off.
    Q_UNUSED(password);
    return FormExibir::Share<IFormExibir>(new TFormAlteraSenha(owner, loginName));
}

std::shared_ptr<IFormExibir> TFormAlteraSenha::NewForInitialPassword(QWidget* owner,
                                                                     const QString& loginName,
                                                                     const QString& password) {
    return FormExibir::Share<IFormExibir>(new TFormAlteraSenha(owner, loginName, password));
}

TFormAlteraSenha::TFormAlteraSenha(QWidget* owner, const QString& loginName,
                                   const QString& checkedPassword)
    : TFormPadrao(owner), loginName_(loginName) {
    setObjectName(QStringLiteral("FormAlteraSenha"));
    // Any non-empty password selects the initial-password mode. BuildControls and FormCreate both
    // need the flag, the second to size the window from it.
    const bool initialPassword = !checkedPassword.isEmpty();
    BuildControls(initialPassword);
    if (initialPassword) {
        // Disabled, the field still holds the text that CurrentPasswordIsRight checks on save.
        currentEdit_->setText(checkedPassword);
        currentEdit_->setEnabled(false);
        newEdit_->setFocus();
    }
    FormCreate(initialPassword);
}

void TFormAlteraSenha::BuildControls(bool initialPassword) {
    QWidget* content = ContentPanel();
    if (initialPassword) {
        noticeLabel_ = new QLabel(
            QStringLiteral("Esta é a senha inicial do sistema, que todos podem conhecer. Escolha "
                           "uma nova senha, com pelo menos %1 caracteres, para continuar.")
                .arg(LoginCheck::MinimumPasswordLength),
            content);
        noticeLabel_->setObjectName(QStringLiteral("LabelSenhaInicial"));
        noticeLabel_->setWordWrap(true);
        QFont bold = noticeLabel_->font();
        bold.setBold(true);
        noticeLabel_->setFont(bold);
    }
    currentEdit_ = MakePasswordEdit(content, "Edit1");
    newEdit_ = MakePasswordEdit(content, "Edit2");
    repeatEdit_ = MakePasswordEdit(content, "Edit3");
    currentLabel_ = MakeLabel(content, "Label1", QStringLiteral("Senha atual"), currentEdit_);
    newLabel_ = MakeLabel(content, "Label2", QStringLiteral("Nova senha"), newEdit_);
    repeatLabel_ = MakeLabel(content, "Label3", QStringLiteral("Redigite a senha"), repeatEdit_);
    saveButton_ = new QPushButton(QStringLiteral("Gravar"), content);
    saveButton_->setObjectName(QStringLiteral("BitBtnGravar"));
    // With autoDefault off the dialog does not make Gravar its default button, so Enter in a field
    // does not save.
    saveButton_->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->addRow(currentLabel_, currentEdit_);
    form->addRow(newLabel_, newEdit_);
    form->addRow(repeatLabel_, repeatEdit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 18, 24, 8);
    if (noticeLabel_) {
        layout->addWidget(noticeLabel_);
        layout->addSpacing(8);
    }
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addStretch();

    // Exits only warn; nothing is blocked until SavePassword repeats both checks.
    FocusExit::OnExit(currentEdit_, [this] { CheckCurrentPassword(); });
    FocusExit::OnExit(repeatEdit_, [this] { CheckRepeatedPassword(); });
    EventGuard::Connect(saveButton_, &QPushButton::clicked, this, [this](bool) { SavePassword(); });
}

void TFormAlteraSenha::FormCreate(bool initialPassword) {
    TFormsConfigure::New()->ConfigureForm(
        this, *TFontDefault::NewHouse(), QStringLiteral("Alterar Senha"),
        kDesignedHeight + (initialPassword ? kNoticeHeight : 0), 463, TBorderStyle::Dialog);
    // System menu and minimise only.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint) & ~Qt::WindowMaximizeButtonHint);
}

// The check uses the login name given at creation, not one typed here, and requires administrator
// level.
bool TFormAlteraSenha::CurrentPasswordIsRight() {
    if (TCRUDUsuario::New(this)->CheckLogin(loginName_, currentEdit_->text(),
                                            LoginCheck::AdminLevel))
        return true;
    TMessageDialog::New()->ShowError(WrongCurrent);
    return false;
}

bool TFormAlteraSenha::NewPasswordsMatch() {
    if (newEdit_->text() != repeatEdit_->text()) {
        TMessageDialog::New()->ShowError(Mismatch);
        return false;
    }
    // newPassword_ is set only here, so SavePassword reads it only after this check has passed.
    newPassword_ = repeatEdit_->text();
    return true;
}

void TFormAlteraSenha::CheckCurrentPassword() {
    CurrentPasswordIsRight();
}

void TFormAlteraSenha::CheckRepeatedPassword() {
    NewPasswordsMatch();
}

void TFormAlteraSenha::SavePassword() {
    TFieldsConfigure::New()
        ->ValidateNotEmpty(currentEdit_)
        .ValidateNotEmpty(newEdit_)
        .ValidateNotEmpty(repeatEdit_);
    // Short-circuit: a wrong current password shows only its own error, and the two new entries
    // are not compared.
    if (!CurrentPasswordIsRight() || !NewPasswordsMatch())
        return;
    // An empty text means the password is accepted; otherwise the text is shown as is and nothing
    // is written.
    const QString problem = LoginCheck::NewPasswordProblem(newPassword_);
    if (!problem.isEmpty()) {
        TMessageDialog::New()->ShowError(problem);
        return;
    }

    // The whole record is rewritten from fixed or given values (name, login, password, level), not
    // read back from the stored one.
    usuario_.NOME = QStringLiteral("ADMINISTRADOR");
    usuario_.USUARIO = loginName_;
    usuario_.SENHA = newPassword_;
    usuario_.NIVEL = LoginCheck::AdminLevel;
    const auto usuarios = TCRUDUsuario::New(this);
    // The update always targets AdministratorId (1), whatever login name opened the window.
    if (!usuarios->UpdateWithDigest(AdministratorId, &usuario_)) {
        // The record layer swallows the failure; say it rather than announce a change not made.
        const QString reason = usuarios->LastError().isEmpty()
                                   ? QStringLiteral("o registro do administrador não foi "
                                                    "encontrado.")
                                   : usuarios->LastError();
        TMessageDialog::New()->ShowError(QStringLiteral("A senha não foi atualizada: ") + reason);
        return;
    }
    TMessageDialog::New()->ShowInformation(QStringLiteral("Senha atualizada."));
    // accept is reached only after the record was written, so an accepted dialog means a saved
    // password.
    accept();
}
