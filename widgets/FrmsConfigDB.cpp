#include "widgets/FrmsConfigDB.h"

#include "core/MessageDialog.h"
#include "core/config/FilesDFUtils.h"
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

    protocolLabel_ = MakeLabel(content, "Label6", QStringLiteral("Protocolo"));
    protocolCombo_ = new QComboBox(content);
    protocolCombo_->setObjectName(QStringLiteral("ComboBoxProtocolo"));
    protocolCombo_->setEditable(true);
    protocolCombo_->setInsertPolicy(QComboBox::NoInsert);
    protocolCombo_->addItems({SQLiteItem, MariaDBItem});
    protocolCombo_->setCurrentIndex(0);

    hostLabel_ = MakeLabel(content, "Label1", QStringLiteral("Host"));
    hostEdit_ = MakeEdit(content, "EditHost");
    databaseLabel_ = MakeLabel(content, "Label2", QStringLiteral("Nome do banco"));
    databaseEdit_ = MakeEdit(content, "EditNomeBanco");
    // What a first start of a single computer needs here.
    databaseEdit_->setPlaceholderText(QStringLiteral("database.sqlite"));
    userLabel_ = MakeLabel(content, "Label3", QStringLiteral("Usuário"));
    userEdit_ = MakeEdit(content, "EditUsuario");
    passwordLabel_ = MakeLabel(content, "Label4", QStringLiteral("Senha"));
    passwordEdit_ = MakeEdit(content, "EditSenha");
    passwordEdit_->setEchoMode(QLineEdit::Password);
    passwordEdit_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));
    libraryLabel_ = MakeLabel(content, "Label5", QStringLiteral("Local da biblioteca .dll"));
    libraryEdit_ = MakeEdit(content, "EditCaminhoBiblioteca");
    libraryEdit_->setText(QStringLiteral("sqlite3_64.dll"));

    chooseLibraryButton_ = new QPushButton(QStringLiteral("..."), content);
    chooseLibraryButton_->setObjectName(QStringLiteral("Button1"));
    chooseLibraryButton_->setFixedWidth(32);
    saveButton_ = new QPushButton(QStringLiteral("Gravar"), content);
    saveButton_->setObjectName(QStringLiteral("ButtonGravar"));
    saveButton_->setMinimumWidth(100);
    saveButton_->setDefault(true);

    libraryDialog_ = new QFileDialog(this);
    libraryDialog_->setObjectName(QStringLiteral("OpenDialog1"));
    libraryDialog_->setOption(QFileDialog::DontUseNativeDialog);
    libraryDialog_->setFileMode(QFileDialog::ExistingFile);
    libraryDialog_->setNameFilters({QStringLiteral("Extensão de aplicativo (Windows) (*.dll)"),
                                    QStringLiteral("Extensão de aplicativo (Linux) (*.so)")});

    int row = 0;
    const auto addField = [&](QLabel* label, QWidget* field) {
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addWidget(field, row++, 0, 1, 2);
        grid->setRowMinimumHeight(row++, 6);
    };
    addField(protocolLabel_, protocolCombo_);
    addField(hostLabel_, hostEdit_);
    addField(databaseLabel_, databaseEdit_);
    addField(userLabel_, userEdit_);
    addField(passwordLabel_, passwordEdit_);
    grid->addWidget(libraryLabel_, row++, 0, 1, 2);
    grid->addWidget(libraryEdit_, row, 0);
    grid->addWidget(chooseLibraryButton_, row++, 1);
    grid->setRowStretch(row++, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    grid->addLayout(buttons, row, 0, 1, 2);

    EventGuard::Connect(protocolCombo_, &QComboBox::currentTextChanged, this,
                        [this](const QString&) { ComboBoxProtocoloChange(); });
    // Choosing the item already shown ("SQLite" at first) counts as a choice too.
    EventGuard::Connect(protocolCombo_, &QComboBox::activated, this,
                        [this](int) { ComboBoxProtocoloChange(); });
    EventGuard::Connect(chooseLibraryButton_, &QPushButton::clicked, this,
                        [this](bool) { ChooseLibraryFile(); });
    EventGuard::Connect(saveButton_, &QPushButton::clicked, this,
                        [this](bool) { SaveTypedSettings(); });
}

void TFrmsConfigDB::FormCreate() {
    saved_ = false;
    // Only the Windows build loads a client library named here; elsewhere the field would ask
    // for something nothing reads.
    const bool choosesLibrary =
        QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
    libraryLabel_->setVisible(choosesLibrary);
    libraryEdit_->setVisible(choosesLibrary);
    chooseLibraryButton_->setVisible(choosesLibrary);
    // Ready for the engine shown, with the cursor where the first thing is typed.
    ComboBoxProtocoloChange();
    databaseEdit_->setFocus();
    TFilesDFUtils::New()->EnsureConfigFolder();
    const QString path = DatabaseConfig::FilePath();
    if (!QFile::exists(path))
        return;
    hostEdit_->setText(ReadIfPresent(path, QStringLiteral("Host")));
    databaseEdit_->setText(ReadIfPresent(path, QStringLiteral("DataBase")));
    userEdit_->setText(ReadIfPresent(path, QStringLiteral("User")));
    passwordEdit_->setText(
        SecretProtection::Unprotect(ReadIfPresent(path, QStringLiteral("Password"))));
    libraryEdit_->setText(ReadIfPresent(path, QStringLiteral("LibPath")));
}

void TFrmsConfigDB::FormShow() {
    TFormPadrao::FormShow();
}

void TFrmsConfigDB::ComboBoxProtocoloChange() {
    const bool sqlite = protocolCombo_->currentText() == SQLiteItem;
    databaseEdit_->setEnabled(true);
    libraryEdit_->setEnabled(true);
    hostEdit_->setEnabled(!sqlite);
    userEdit_->setEnabled(!sqlite);
    passwordEdit_->setEnabled(!sqlite);
}

void TFrmsConfigDB::ChooseLibraryFile() {
    // A cancelled choice keeps the library already typed.
    if (FormExibir::RunModal(libraryDialog_) != QDialog::Accepted)
        return;
    const QStringList files = libraryDialog_->selectedFiles();
    if (!files.isEmpty())
        libraryEdit_->setText(files.first());
}

void TFrmsConfigDB::SaveTypedSettings() {
    saved_ = true;
    const QString protocol = protocolCombo_->currentText();
    // A typed text that names neither engine is refused like an empty one.
    if (protocol != SQLiteItem && protocol != MariaDBItem) {
        TMessageDialog::New()->ShowPlain(QStringLiteral("Escolha um protocolo"));
        return;
    }
    SaveSettings(hostEdit_->text(), databaseEdit_->text(), userEdit_->text(), passwordEdit_->text(),
                 libraryEdit_->text(), protocol == SQLiteItem ? 0 : 1);
    accept();
}

void TFrmsConfigDB::SaveSettings(const QString& host, const QString& database, const QString& user,
                                 const QString& password, const QString& library, int kind) {
    const bool sqlite = kind == 0;
    DatabaseSettings settings;
    settings.host = host;
    settings.database = database;
    settings.user = user;
    settings.password = password;
    settings.protocol = sqlite ? DbProtocol::SQLite : DbProtocol::MariaDB;
    settings.port = sqlite ? 0 : 3306;
    settings.libPath = library;
    DatabaseConfig::Write(settings);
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
