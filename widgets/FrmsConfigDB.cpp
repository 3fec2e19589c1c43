#include "widgets/FrmsConfigDB.h"

#include "core/MessageDialog.h"
#include "core/config/FilesDFUtils.h"
#include "core/config/FilesReadXml.h"
#include "core/db/DatabaseConfig.h"
#include "core/platform/SecretProtection.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QOperatingSystemVersion>
#include <QPushButton>

namespace {

const QString SQLiteItem = QStringLiteral("SQLite");
const QString MariaDBItem = QStringLiteral("MariaDB");

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEnabled(false);
    return edit;
}

// An element of an existing file, or nothing when it cannot be read.
QString ReadIfPresent(const QString& path, const QString& key) {
    try {
        return DatabaseConfig::ReadElement(path, key);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::shared_ptr<IFormExibir> TFrmsConfigDB::New() {
    return FormExibir::Share<IFormExibir>(new TFrmsConfigDB());
}

TFrmsConfigDB::TFrmsConfigDB(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FrmsConfigDB"));
    BuildControls();
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Dados para conexão com o banco"), 408,
                                          431, TBorderStyle::Dialog);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    EventGuard::Run([this] { FormCreate(); });
}

void TFrmsConfigDB::BuildControls() {
    QWidget* content = ContentPanel();
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(16, 12, 16, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    Label6 = MakeLabel(content, "Label6", QStringLiteral("Protocolo"));
    ComboBoxProtocolo = new QComboBox(content);
    ComboBoxProtocolo->setObjectName(QStringLiteral("ComboBoxProtocolo"));
    ComboBoxProtocolo->setEditable(true);
    ComboBoxProtocolo->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxProtocolo->addItems({SQLiteItem, MariaDBItem});
    ComboBoxProtocolo->setCurrentIndex(0);

    Label1 = MakeLabel(content, "Label1", QStringLiteral("Host"));
    EditHost = MakeEdit(content, "EditHost");
    Label2 = MakeLabel(content, "Label2", QStringLiteral("Nome do banco"));
    EditNomeBanco = MakeEdit(content, "EditNomeBanco");
    // What a first start of a single computer needs here.
    EditNomeBanco->setPlaceholderText(QStringLiteral("database.sqlite"));
    Label3 = MakeLabel(content, "Label3", QStringLiteral("Usuário"));
    EditUsuario = MakeEdit(content, "EditUsuario");
    Label4 = MakeLabel(content, "Label4", QStringLiteral("Senha"));
    EditSenha = MakeEdit(content, "EditSenha");
    EditSenha->setEchoMode(QLineEdit::Password);
    EditSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));
    Label5 = MakeLabel(content, "Label5", QStringLiteral("Local da biblioteca .dll"));
    EditCaminhoBiblioteca = MakeEdit(content, "EditCaminhoBiblioteca");
    EditCaminhoBiblioteca->setText(QStringLiteral("sqlite3_64.dll"));

    Button1 = new QPushButton(QStringLiteral("..."), content);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedWidth(32);
    ButtonGravar = new QPushButton(QStringLiteral("Gravar"), content);
    ButtonGravar->setObjectName(QStringLiteral("ButtonGravar"));
    ButtonGravar->setMinimumWidth(100);
    ButtonGravar->setDefault(true);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilters({QStringLiteral("Extensão de aplicativo (Windows) (*.dll)"),
                                 QStringLiteral("Extensão de aplicativo (Linux) (*.so)")});

    int row = 0;
    const auto addField = [&](QLabel* label, QWidget* field) {
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addWidget(field, row++, 0, 1, 2);
        grid->setRowMinimumHeight(row++, 6);
    };
    addField(Label6, ComboBoxProtocolo);
    addField(Label1, EditHost);
    addField(Label2, EditNomeBanco);
    addField(Label3, EditUsuario);
    addField(Label4, EditSenha);
    grid->addWidget(Label5, row++, 0, 1, 2);
    grid->addWidget(EditCaminhoBiblioteca, row, 0);
    grid->addWidget(Button1, row++, 1);
    grid->setRowStretch(row++, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(ButtonGravar);
    grid->addLayout(buttons, row, 0, 1, 2);

    EventGuard::Connect(ComboBoxProtocolo, &QComboBox::currentTextChanged, this,
                        [this](const QString&) { ComboBoxProtocoloChange(); });
    // Choosing the item already shown ("SQLite" at first) counts as a choice too.
    EventGuard::Connect(ComboBoxProtocolo, &QComboBox::activated, this,
                        [this](int) { ComboBoxProtocoloChange(); });
    EventGuard::Connect(Button1, &QPushButton::clicked, this, [this](bool) { Button1Click(); });
    EventGuard::Connect(ButtonGravar, &QPushButton::clicked, this,
                        [this](bool) { ButtonGravarClick(); });
}

void TFrmsConfigDB::FormCreate() {
    saved_ = false;
    // Only the Windows build loads a client library named here; elsewhere the field would ask
    // for something nothing reads.
    const bool choosesLibrary =
        QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
    Label5->setVisible(choosesLibrary);
    EditCaminhoBiblioteca->setVisible(choosesLibrary);
    Button1->setVisible(choosesLibrary);
    // Ready for the engine shown, with the cursor where the first thing is typed.
    ComboBoxProtocoloChange();
    EditNomeBanco->setFocus();
    TFilesDFUtils::New()->EnsureConfigFolder();
    const QString path = DatabaseConfig::FilePath();
    if (!QFile::exists(path))
        return;
    EditHost->setText(ReadIfPresent(path, QStringLiteral("Host")));
    EditNomeBanco->setText(ReadIfPresent(path, QStringLiteral("DataBase")));
    EditUsuario->setText(ReadIfPresent(path, QStringLiteral("User")));
    EditSenha->setText(
        SecretProtection::Unprotect(ReadIfPresent(path, QStringLiteral("Password"))));
    EditCaminhoBiblioteca->setText(ReadIfPresent(path, QStringLiteral("LibPath")));
}

void TFrmsConfigDB::FormShow() {
    TFormPadrao::FormShow();
}

void TFrmsConfigDB::ComboBoxProtocoloChange() {
    const bool sqlite = ComboBoxProtocolo->currentText() == SQLiteItem;
    EditNomeBanco->setEnabled(true);
    EditCaminhoBiblioteca->setEnabled(true);
    EditHost->setEnabled(!sqlite);
    EditUsuario->setEnabled(!sqlite);
    EditSenha->setEnabled(!sqlite);
}

void TFrmsConfigDB::Button1Click() {
    // A cancelled choice keeps the library already typed.
    if (FormExibir::RunModal(OpenDialog1) != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog1->selectedFiles();
    if (!files.isEmpty())
        EditCaminhoBiblioteca->setText(files.first());
}

void TFrmsConfigDB::ButtonGravarClick() {
    saved_ = true;
    const QString protocol = ComboBoxProtocolo->currentText();
    // A typed text that names neither engine is refused like an empty one.
    if (protocol != SQLiteItem && protocol != MariaDBItem) {
        TMessageDialog::New()->ShowPlain(QStringLiteral("Escolha um protocolo"));
        return;
    }
    SaveSettings(EditHost->text(), EditNomeBanco->text(), EditUsuario->text(), EditSenha->text(),
                 EditCaminhoBiblioteca->text(), protocol == SQLiteItem ? 0 : 1);
    accept();
}

void TFrmsConfigDB::SaveSettings(const QString& host, const QString& database, const QString& user,
                                 const QString& password, const QString& library, int kind) {
    const bool sqlite = kind == 0;
    TFilesDFUtils::New()->EnsureConfigFolder();
    TFilesReadXml writer(DatabaseConfig::FilePath());
    writer.CreateDocument(QStringLiteral("ConnectionString"))
        .AddSection(QStringLiteral("Connection"))
        .AddElement(QStringLiteral("Host"), host)
        .AddElement(QStringLiteral("DataBase"), database)
        .AddElement(QStringLiteral("User"), user)
        .AddElement(QStringLiteral("Password"),
                    password.isEmpty() ? QString() : SecretProtection::Protect(password))
        .AddElement(QStringLiteral("Protocol"), sqlite ? DbProtocol::SQLite : DbProtocol::MariaDB)
        .AddElement(QStringLiteral("Port"), sqlite ? QStringLiteral("0") : QStringLiteral("3306"))
        .AddElement(QStringLiteral("LibPath"), library)
        .Save();
}

void TFrmsConfigDB::reject() {
    if (saved_)
        TFormPadrao::reject();
}

void TFrmsConfigDB::closeEvent(QCloseEvent* event) {
    if (!saved_) {
        event->ignore();
        return;
    }
    TFormPadrao::closeEvent(event);
}
