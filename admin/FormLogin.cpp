#include "admin/FormLogin.h"

#include "admin/ClickAction.h"
#include "admin/FormAlteraSenha.h"
#include "admin/FormInicial.h"
#include "admin/LineEditModes.h"
#include "admin/QuorvixLogo.h"
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/config/FilesCheckConfig.h"
#include "core/db/DatabaseConfig.h"
#include "data/CRUDUsuario.h"
#include "election/base/CharCase.h"
#include "widgets/ControlColors.h"
#include "widgets/DocumentLinks.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"
#include "widgets/LabelsConfigure.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString TFormLogin::RoleAdmin = QStringLiteral("ADMIN");
const QString TFormLogin::AdminLevel = QStringLiteral("9");

namespace {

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

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// The reason comes from the engine or the settings file; the rest says what to do about it.
QString DatabaseUnreachable(const QString& reason) {
    const QString file =
        QDir::toNativeSeparators(QStringLiteral("config/") + DatabaseConfig::FileName());
    return QStringLiteral("Não foi possível conectar ao banco de dados.\n\nMotivo: ") + reason +
           QStringLiteral("\n\nConfira se o banco de dados indicado em ") + file +
           QStringLiteral(" existe e, com MariaDB, se o servidor está ligado e aceita o usuário "
                          "e a senha gravados. Para informar os dados de conexão de novo, apague "
                          "o arquivo ") +
           file + QStringLiteral(" e clique em \"Entrar\".");
}

} // namespace

TFormLogin::TFormLogin(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormLogin"));
    BuildControls();
    FormCreate();
}

void TFormLogin::BuildControls() {
    QWidget* content = ContentPanel();

    Image1 = new QLabel(content);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QuorvixLogo::Pixmap(150, 150));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setFixedSize(170, 160);

    Label1 = MakeLabel(content, "Label1", QStringLiteral("Usuário"));
    EditUsuario = new QLineEdit(content);
    EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
    CharCase::SetUpper(EditUsuario);
    Label2 = MakeLabel(content, "Label2", QStringLiteral("Senha"));
    EditSenha = new QLineEdit(content);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    LineEditModes::Password(EditSenha);
    Label1->setBuddy(EditUsuario);
    Label2->setBuddy(EditSenha);

    BitBtnEntrar = MakeButton(content, "BitBtnEntrar", QStringLiteral("Entrar"));
    // Enter in either field logs in.
    BitBtnEntrar->setDefault(true);
    BitBtnAlterarSenha = MakeButton(content, "BitBtnAlterarSenha", QStringLiteral("Alterar senha"));

    Label3 = MakeLabel(content, "Label3", QString());
    // Only the weight is the label's own; the rest follows the form's font.
    QFont bold;
    bold.setBold(true);
    Label3->setFont(bold);
    LabelLeiaMe = MakeLabel(content, "LabelLeiaMe", QStringLiteral("Antes de começar LEIA-ME !"));
    LabelLeiaMe->setToolTip(QStringLiteral("Clique aqui para mais instruções de como utilizar a "
                                           "Quorvix. Manual e Login do sistema."));
    BitBtnManual = MakeButton(content, "BitBtnManual", QStringLiteral("Manual"));
    Shape1 = MakeLine(content, "Shape1");
    Shape2 = MakeLine(content, "Shape2");

    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(EditUsuario, 1, 0);
    fields->addWidget(Label2, 2, 0);
    fields->addWidget(EditSenha, 3, 0);
    fields->setRowMinimumHeight(4, 10);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnEntrar);
    buttons->addWidget(BitBtnAlterarSenha);
    fields->addLayout(buttons, 5, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(8);
    auto* right = new QVBoxLayout;
    right->addStretch();
    right->addLayout(fields);
    right->addStretch();
    top->addLayout(right, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label3);
    bottom->addStretch();
    bottom->addWidget(LabelLeiaMe);
    bottom->addSpacing(8);
    bottom->addWidget(BitBtnManual);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 12, 16, 4);
    layout->addLayout(top, 1);
    layout->addWidget(Shape1);
    layout->addLayout(bottom);
    layout->addWidget(Shape2);

    EventGuard::Connect(BitBtnEntrar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnEntrarClick(); });
    EventGuard::Connect(BitBtnAlterarSenha, &QPushButton::clicked, this,
                        [this](bool) { BitBtnAlterarSenhaClick(); });
    EventGuard::Connect(BitBtnManual, &QPushButton::clicked, this,
                        [this](bool) { BitBtnManualClick(); });
    ClickAction::OnClick(LabelLeiaMe, [this] { LabelLeiaMeClick(); });
    ClickAction::OnClick(Image1, [this] { Image1Click(); });
    EditUsuario->setFocus();
}

void TFormLogin::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Login do Sistema"), 294, 514,
                                          TBorderStyle::Dialog);
    TLabelsConfigure::New(LabelLeiaMe, HouseStyle::FromColorWord(0xFF0000));
    ControlColors::SetFontColor(LabelLeiaMe, Qt::red);
    Label3->setText(AppInfo::ProductTitle());
}

void TFormLogin::BitBtnEntrarClick() {
    const auto fields = TFieldsConfigure::New();
    fields->ValidateNotEmpty(EditUsuario).ValidateNotEmpty(EditSenha);
    if (fields->HasEmptyField())
        return;
    // On a first start the connection settings are asked for before the database is read.
    TFilesCheckConfig::New()->CheckConfig(DatabaseConfig::FileName());
    bool admitted = false;
    try {
        admitted = TCRUDUsuario::New(this)->VerifyLogin(EditUsuario->text(), EditSenha->text(),
                                                        AdminLevel);
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(DatabaseUnreachable(ErrorText(error)));
        return;
    }
    if (!admitted) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Usuário ou Senha Inválidos!"));
        return;
    }
    TFormInicial::New(this, RoleAdmin)->Exibir();
    close();
}

void TFormLogin::BitBtnAlterarSenhaClick() {
    const auto fields = TFieldsConfigure::New();
    fields->ValidateNotEmpty(EditUsuario).ValidateNotEmpty(EditSenha);
    if (fields->HasEmptyField())
        return;
    TFormAlteraSenha::New(this, EditUsuario->text(), EditSenha->text())->Exibir();
}

void TFormLogin::BitBtnManualClick() {
    DocumentLinks::Open(TDocument::Manual);
}

void TFormLogin::LabelLeiaMeClick() {
    DocumentLinks::Open(TDocument::LeiaMe);
}

void TFormLogin::Image1Click() {
    DocumentLinks::Open(TDocument::Site);
}
