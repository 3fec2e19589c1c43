#include "admin/FormAlteraSenha.h"

#include "admin/FocusExit.h"
#include "admin/FormLogin.h"
#include "admin/LineEditModes.h"
#include "core/MessageDialog.h"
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
    Q_UNUSED(password);
    return FormExibir::Share<IFormExibir>(new TFormAlteraSenha(owner, loginName));
}

TFormAlteraSenha::TFormAlteraSenha(QWidget* owner, const QString& loginName)
    : TFormPadrao(owner), loginName_(loginName) {
    setObjectName(QStringLiteral("FormAlteraSenha"));
    BuildControls();
    FormCreate();
}

void TFormAlteraSenha::BuildControls() {
    QWidget* content = ContentPanel();
    Edit1 = MakePasswordEdit(content, "Edit1");
    Edit2 = MakePasswordEdit(content, "Edit2");
    Edit3 = MakePasswordEdit(content, "Edit3");
    Label1 = MakeLabel(content, "Label1", QStringLiteral("Senha atual"), Edit1);
    Label2 = MakeLabel(content, "Label2", QStringLiteral("Nova senha"), Edit2);
    Label3 = MakeLabel(content, "Label3", QStringLiteral("Redigite a senha"), Edit3);
    BitBtnGravar = new QPushButton(QStringLiteral("Gravar"), content);
    BitBtnGravar->setObjectName(QStringLiteral("BitBtnGravar"));
    BitBtnGravar->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->addRow(Label1, Edit1);
    form->addRow(Label2, Edit2);
    form->addRow(Label3, Edit3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnGravar);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 18, 24, 8);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addStretch();

    FocusExit::OnExit(Edit1, [this] { Edit1Exit(); });
    FocusExit::OnExit(Edit3, [this] { Edit3Exit(); });
    EventGuard::Connect(BitBtnGravar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnGravarClick(); });
}

void TFormAlteraSenha::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Alterar Senha"), 210, 463,
                                          TBorderStyle::Dialog);
    // System menu and minimise only.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint) & ~Qt::WindowMaximizeButtonHint);
}

bool TFormAlteraSenha::CurrentPasswordIsRight() {
    if (TCRUDUsuario::New(this)->CheckLogin(loginName_, Edit1->text(), TFormLogin::AdminLevel))
        return true;
    TMessageDialog::New()->ShowError(WrongCurrent);
    return false;
}

bool TFormAlteraSenha::NewPasswordsMatch() {
    if (Edit2->text() != Edit3->text()) {
        TMessageDialog::New()->ShowError(Mismatch);
        return false;
    }
    newPassword_ = Edit3->text();
    return true;
}

void TFormAlteraSenha::Edit1Exit() {
    CurrentPasswordIsRight();
}

void TFormAlteraSenha::Edit3Exit() {
    NewPasswordsMatch();
}

void TFormAlteraSenha::BitBtnGravarClick() {
    TFieldsConfigure::New()->ValidateNotEmpty(Edit1).ValidateNotEmpty(Edit2).ValidateNotEmpty(
        Edit3);
    if (!CurrentPasswordIsRight() || !NewPasswordsMatch())
        return;

    usuario_.NOME = QStringLiteral("ADMINISTRADOR");
    usuario_.USUARIO = loginName_;
    usuario_.SENHA = newPassword_;
    usuario_.NIVEL = TFormLogin::AdminLevel;
    const auto usuarios = TCRUDUsuario::New(this);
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
    accept();
}
