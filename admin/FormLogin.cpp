/*
 * Builds the login window and runs the login. The constructor lays out the controls, then
 * FormCreate applies the house form settings and the product title. LogIn checks that both fields
 * are filled and that the connection settings exist. It then asks the user registry to verify the
 * name and password at the administrator level and records the attempt, admitted or refused. A
 * thrown error is reported and leaves the window as it is, and refused credentials show a message.
 * An admitted user who typed the initial password must save a new one first. Then the start form
 * runs modally, and once it returns this window closes. The remaining button and clickable labels
 * only open documents.
 */
#include "admin/FormLogin.h"

#include "admin/ClickAction.h"
#include "admin/DatabaseUnreachable.h"
#include "admin/FormAlteraSenha.h"
#include "admin/FormInicial.h"
#include "admin/LineEditModes.h"
#include "admin/QuorvixLogo.h"
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/config/FilesCheckConfig.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/LoginCheck.h"
#include "data/ActRecord.h"
#include "data/CRUDUsuario.h"
#include "forms/CharCase.h"
#include "widgets/ControlColors.h"
#include "widgets/DocumentLinks.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"
#include "widgets/LabelsConfigure.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A one-pixel plain horizontal rule; the fixed height keeps the layout from giving it any extra
// height.
QFrame* MakeLine(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Auto-default is off so that only the button later marked default answers Enter, not whichever
// button last took focus.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The controls must exist before FormCreate, which configures the form and writes the product
// title into productLabel_.
TFormLogin::TFormLogin(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormLogin"));
    BuildControls();
    FormCreate();
}

void TFormLogin::BuildControls() {
    QWidget* content = ContentPanel();

    // With centred alignment, the fixed 170 by 160 size leaves 10 pixels either side of the 150 by
    // 150 logo and 5 above and below.
    logo_ = new QLabel(content);
    logo_->setObjectName(QStringLiteral("Image1"));
    logo_->setPixmap(QuorvixLogo::Pixmap(150, 150));
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setCursor(Qt::PointingHandCursor);
    logo_->setFixedSize(170, 160);

    userLabel_ = MakeLabel(content, "Label1", QStringLiteral("Usuário"));
    userEdit_ = new QLineEdit(content);
    userEdit_->setObjectName(QStringLiteral("EditUsuario"));
    CharCase::SetUpper(userEdit_);
    passwordLabel_ = MakeLabel(content, "Label2", QStringLiteral("Senha"));
    passwordEdit_ = new QLineEdit(content);
    passwordEdit_->setObjectName(QStringLiteral("EditSenha"));
    LineEditModes::Password(passwordEdit_);
    userLabel_->setBuddy(userEdit_);
    passwordLabel_->setBuddy(passwordEdit_);

    loginButton_ = MakeButton(content, "BitBtnEntrar", QStringLiteral("Entrar"));
    // Enter in either field logs in.
    loginButton_->setDefault(true);
    changePasswordButton_ =
        MakeButton(content, "BitBtnAlterarSenha", QStringLiteral("Alterar senha"));

    productLabel_ = MakeLabel(content, "Label3", QString());
    // Only the weight is the label's own; the rest follows the form's font.
    QFont bold;
    bold.setBold(true);
    productLabel_->setFont(bold);
    readMeLink_ = MakeLabel(content, "LabelLeiaMe", QStringLiteral("Antes de começar LEIA-ME !"));
    readMeLink_->setToolTip(QStringLiteral("Clique aqui para mais instruções de como utilizar a "
                                           "Quorvix. Manual e Login do sistema."));
    manualButton_ = MakeButton(content, "BitBtnManual", QStringLiteral("Manual"));
    upperLine_ = MakeLine(content, "Shape1");
    lowerLine_ = MakeLine(content, "Shape2");

    // One column: each caption sits above its field in rows 0 to 3, row 4 is an empty gap of at
    // least 10 pixels, and row 5 holds the two buttons side by side.
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    fields->addWidget(userLabel_, 0, 0);
    fields->addWidget(userEdit_, 1, 0);
    fields->addWidget(passwordLabel_, 2, 0);
    fields->addWidget(passwordEdit_, 3, 0);
    fields->setRowMinimumHeight(4, 10);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(loginButton_);
    buttons->addWidget(changePasswordButton_);
    fields->addLayout(buttons, 5, 0);

    // Stretches above and below centre the fields vertically beside the logo, and stretch factor 1
    // gives that column all extra width.
    auto* top = new QHBoxLayout;
    top->addWidget(logo_);
    top->addSpacing(8);
    auto* right = new QVBoxLayout;
    right->addStretch();
    right->addLayout(fields);
    right->addStretch();
    top->addLayout(right, 1);

    // The product title stays at the left, while the stretch pushes the read-me link and the
    // Manual button to the right.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(productLabel_);
    bottom->addStretch();
    bottom->addWidget(readMeLink_);
    bottom->addSpacing(8);
    bottom->addWidget(manualButton_);

    // The top part takes all extra height (stretch 1), and the two rules frame the bottom row.
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 12, 16, 4);
    layout->addLayout(top, 1);
    layout->addWidget(upperLine_);
    layout->addLayout(bottom);
    layout->addWidget(lowerLine_);

    EventGuard::Connect(loginButton_, &QPushButton::clicked, this, [this](bool) { LogIn(); });
    EventGuard::Connect(changePasswordButton_, &QPushButton::clicked, this,
                        [this](bool) { ChangePassword(); });
    EventGuard::Connect(manualButton_, &QPushButton::clicked, this, [this](bool) { OpenManual(); });
    // The read-me link and the logo are labels, so clicks reach them through ClickAction rather
    // than a clicked signal.
    ClickAction::OnClick(readMeLink_, [this] { OpenReadMe(); });
    ClickAction::OnClick(logo_, [this] { OpenDeveloperSite(); });
    // Focus starts in the user field; Enter there presses the default login button.
    userEdit_->setFocus();
}

// The caption, the two sizes 294 and 514 and a dialog border go to the form configuration, and the
// product title is filled in only after that.
void TFormLogin::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Login do Sistema"), 294, 514,
                                          TBorderStyle::Dialog);
    TLabelsConfigure::New(readMeLink_, HouseStyle::FromColorWord(0xFF0000));
    ControlColors::SetFontColor(readMeLink_, Qt::red);
    productLabel_->setText(AppInfo::ProductTitle());
}

void TFormLogin::LogIn() {
    const auto fields = TFieldsConfigure::New();
    // Both fields go through one validation chain, and any empty one stops the login before the
    // configuration or the database is touched.
    fields->ValidateNotEmpty(userEdit_).ValidateNotEmpty(passwordEdit_);
    if (fields->HasEmptyField())
        return;
    // On a first start the connection settings are asked for before the database is read.
    TFilesCheckConfig::New()->CheckConfig(DatabaseConfig::FileName());
    // admitted stays false if VerifyLogin throws, but the catch returns, so it is read below only
    // after a completed check.
    bool admitted = false;
    try {
        admitted = TCRUDUsuario::New(this)->VerifyLogin(userEdit_->text(), passwordEdit_->text(),
                                                        LoginCheck::AdminLevel);
        // The login name typed, never the password.
        if (admitted)
            ActRecord::SetUser(userEdit_->text().trimmed());
        // Every completed check is recorded. A success is recorded after the user is set, and a
        // refusal carries the typed name, trimmed, as its detail.
        ActRecord::Record(admitted ? ActRecord::Act::Login : ActRecord::Act::LoginRecusado,
                          admitted ? QString()
                                   : QStringLiteral("usuário ") + userEdit_->text().trimmed());
    } catch (const std::exception& error) {
        // A thrown error is only reported: nothing is recorded, no invalid-login message appears,
        // and both fields keep their text for a retry.
        DatabaseUnreachable::Report(ErrorText(error));
        return;
    }
    if (!admitted) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Usuário ou Senha Inválidos!"));
        return;
    }
    // Everyone can know the initial password: nothing opens before the administrator's own.
    if (LoginCheck::IsInitialPassword(passwordEdit_->text()) &&
        TFormAlteraSenha::NewForInitialPassword(this, userEdit_->text(), passwordEdit_->text())
                ->Exibir() != QDialog::Accepted) {
        // Declining the change clears only the password, so the same user name stays for the next
        // try.
        passwordEdit_->clear();
        passwordEdit_->setFocus();
        return;
    }
    // Exibir blocks until the start form closes, and only then does this window close.
    TFormInicial::New(this, LoginCheck::AdminRole)->Exibir();
    close();
}

void TFormLogin::ChangePassword() {
    const auto fields = TFieldsConfigure::New();
    fields->ValidateNotEmpty(userEdit_).ValidateNotEmpty(passwordEdit_);
    if (fields->HasEmptyField())
        return;
    // The typed name and password are passed on to the password-change form; nothing is checked
    // against the database here.
    TFormAlteraSenha::New(this, userEdit_->text(), passwordEdit_->text())->Exibir();
}

void TFormLogin::OpenManual() {
    DocumentLinks::Open(TDocument::Manual);
}

void TFormLogin::OpenReadMe() {
    DocumentLinks::Open(TDocument::LeiaMe);
}

void TFormLogin::OpenDeveloperSite() {
    DocumentLinks::Open(TDocument::Site);
}
