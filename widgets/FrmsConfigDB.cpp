/*
 * Builds and runs the modal dialog that collects the database connection settings and writes them
 * through DatabaseConfig. The constructor lays out the controls, connects their signals, sizes the
 * window and then runs FormCreate, which shows the library row only on Windows and fills the
 * fields from an existing settings file. ComboBoxProtocoloChange is the one place that enables
 * fields per engine; the combo, the TLS box and FormCreate all call it. SaveTypedSettings checks
 * the engine and the required fields, sets saved_, writes through SaveSettings and accepts, while
 * reject and closeEvent refuse to close as long as saved_ is false.
 */
#include "widgets/FrmsConfigDB.h"

#include "core/MessageDialog.h"
#include "core/config/FilesDFUtils.h"
#include "core/db/DatabaseConfig.h"
#include "core/platform/SecretProtection.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QCheckBox>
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

// These texts are compared exactly, case included, with the editable combo's current text, so a
// typed "sqlite" matches neither item.
const QString SQLiteItem = QStringLiteral("SQLite");
const QString MariaDBItem = QStringLiteral("MariaDB");
// ComboBoxProtocoloChange clears this name only when the field holds it exactly, so a name the
// user typed survives a change of engine.
const QString SQLiteDatabase = QStringLiteral("database.sqlite");

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Every edit starts disabled; only ComboBoxProtocoloChange enables them, per engine.
QLineEdit* MakeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEnabled(false);
    return edit;
}

// An element of an existing file, or nothing when it cannot be read.
QString ReadIfPresent(const QString& path, const QString& key) {
    // Only exceptions derived from std::exception are turned into an empty string, so a missing
    // key leaves its field empty instead of ending FormCreate; any other exception still
    // propagates.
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

// BuildControls runs first so that every widget exists before ConfigureForm sizes the window and
// before FormCreate reads and fills the fields.
TFrmsConfigDB::TFrmsConfigDB(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FrmsConfigDB"));
    BuildControls();
    // Height 408 and width 431, in that parameter order, as client sizes; the Dialog border holds
    // the window at that size.
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Dados para conexão com o banco"), 408,
                                          431, TBorderStyle::Dialog);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    EventGuard::Run([this] { FormCreate(); });
}

// Lays out a two-column grid in which each field takes a label row, an edit row and a 6-pixel
// spacer row, and wires the controls' signals to the handlers.
void TFrmsConfigDB::BuildControls() {
    QWidget* content = ContentPanel();
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(16, 12, 16, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    protocolLabel_ = MakeLabel(content, "Label6", QStringLiteral("Protocolo"));
    protocolCombo_ = new QComboBox(content);
    protocolCombo_->setObjectName(QStringLiteral("ComboBoxProtocolo"));
    // Typed text is never added as an item; SaveTypedSettings refuses any text that names neither
    // engine.
    protocolCombo_->setEditable(true);
    protocolCombo_->setInsertPolicy(QComboBox::NoInsert);
    protocolCombo_->addItems({SQLiteItem, MariaDBItem});
    // No handler is connected yet, so selecting this item runs nothing; FormCreate calls
    // ComboBoxProtocoloChange itself.
    protocolCombo_->setCurrentIndex(0);

    hostLabel_ = MakeLabel(content, "Label1", QStringLiteral("Host"));
    hostEdit_ = MakeEdit(content, "EditHost");
    databaseLabel_ = MakeLabel(content, "Label2", QStringLiteral("Nome do banco"));
    databaseEdit_ = MakeEdit(content, "EditNomeBanco");
    // What a first start of a single computer needs here, as a value: a grey hint looked filled
    // in and was saved empty.
    databaseEdit_->setText(SQLiteDatabase);
    userLabel_ = MakeLabel(content, "Label3", QStringLiteral("Usuário"));
    userEdit_ = MakeEdit(content, "EditUsuario");
    passwordLabel_ = MakeLabel(content, "Label4", QStringLiteral("Senha"));
    passwordEdit_ = MakeEdit(content, "EditSenha");
    passwordEdit_->setEchoMode(QLineEdit::Password);
    passwordEdit_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));
    libraryLabel_ = MakeLabel(content, "Label5", QStringLiteral("Local da biblioteca .dll"));
    libraryEdit_ = MakeEdit(content, "EditCaminhoBiblioteca");
    libraryEdit_->setText(QStringLiteral("sqlite3_64.dll"));
    tlsCheck_ = new QCheckBox(QStringLiteral("Usar conexão criptografada (TLS)"), content);
    tlsCheck_->setObjectName(QStringLiteral("CheckBoxTLS"));
    tlsCheck_->setEnabled(false);
    caLabel_ = MakeLabel(content, "LabelCertificado", QStringLiteral("Certificado CA:"));
    caEdit_ = MakeEdit(content, "EditCertificado");
    caEdit_->setPlaceholderText(QStringLiteral("opcional: a autoridade que assinou o servidor"));
    caEdit_->setToolTip(QStringLiteral("Com o certificado da autoridade (CA), a conexão só é "
                                       "aceita se o servidor apresentar um certificado assinado "
                                       "por ela."));
    chooseCaButton_ = new QPushButton(QStringLiteral("..."), content);
    chooseCaButton_->setObjectName(QStringLiteral("ButtonCertificado"));
    chooseCaButton_->setFixedWidth(32);
    chooseCaButton_->setEnabled(false);

    chooseLibraryButton_ = new QPushButton(QStringLiteral("..."), content);
    chooseLibraryButton_->setObjectName(QStringLiteral("Button1"));
    chooseLibraryButton_->setFixedWidth(32);
    saveButton_ = new QPushButton(QStringLiteral("Gravar"), content);
    saveButton_->setObjectName(QStringLiteral("ButtonGravar"));
    saveButton_->setMinimumWidth(100);
    saveButton_->setDefault(true);

    // The dialog is kept as a child of the form and reused for every library choice.
    libraryDialog_ = new QFileDialog(this);
    libraryDialog_->setObjectName(QStringLiteral("OpenDialog1"));
    libraryDialog_->setOption(QFileDialog::DontUseNativeDialog);
    libraryDialog_->setFileMode(QFileDialog::ExistingFile);
    libraryDialog_->setNameFilters({QStringLiteral("Extensão de aplicativo (Windows) (*.dll)"),
                                    QStringLiteral("Extensão de aplicativo (Linux) (*.so)")});

    // Rows worked through: protocol takes 0 to 2, host 3 to 5, database 6 to 8, user 9 to 11,
    // password 12 to 14, TLS 15, the CA row 16, a spacer 17, the library label 18, its edit and
    // button 19, a stretch 20 and the Gravar button 21.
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
    grid->addWidget(tlsCheck_, row++, 0, 1, 2);
    auto* caRow = new QHBoxLayout();
    caRow->addWidget(caLabel_);
    caRow->addWidget(caEdit_, 1);
    // The CA label and edit share column 0, and the button takes column 1 of the same row, so row
    // advances only with the second add.
    grid->addLayout(caRow, row, 0);
    grid->addWidget(chooseCaButton_, row++, 1);
    grid->setRowMinimumHeight(row++, 6);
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
    // Toggling TLS reruns the whole enabling step, so the CA edit, its button and its label follow
    // the box.
    EventGuard::Connect(tlsCheck_, &QCheckBox::toggled, this,
                        [this](bool) { ComboBoxProtocoloChange(); });
    EventGuard::Connect(chooseCaButton_, &QPushButton::clicked, this,
                        [this](bool) { ChooseCaFile(); });
}

void TFrmsConfigDB::FormCreate() {
    // Reset on each creation; until Gravar succeeds, the dialog cannot be closed.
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
    // The folder is made before the file path is taken, so a later Write has somewhere to go.
    TFilesDFUtils::New()->EnsureConfigFolder();
    const QString path = DatabaseConfig::FilePath();
    // Without a file, the defaults set in BuildControls stay: SQLite, "database.sqlite" and the
    // library name.
    if (!QFile::exists(path))
        return;
    // Opened again over saved settings, it shows them as they are, engine included.
    if (ReadIfPresent(path, QStringLiteral("Protocol")) == DbProtocol::MariaDB)
        protocolCombo_->setCurrentText(MariaDBItem);
    hostEdit_->setText(ReadIfPresent(path, QStringLiteral("Host")));
    databaseEdit_->setText(ReadIfPresent(path, QStringLiteral("DataBase")));
    userEdit_->setText(ReadIfPresent(path, QStringLiteral("User")));
    // An unreadable password reaches Unprotect as an empty string.
    passwordEdit_->setText(
        SecretProtection::Unprotect(ReadIfPresent(path, QStringLiteral("Password"))));
    libraryEdit_->setText(ReadIfPresent(path, QStringLiteral("LibPath")));
    // A file too broken to read proposes the usual name again.
    ComboBoxProtocoloChange();
    // Only "1", after trimming, checks the box; "true" or "yes" read as unchecked.
    tlsCheck_->setChecked(ReadIfPresent(path, QStringLiteral("TLS")).trimmed() ==
                          QStringLiteral("1"));
    caEdit_->setText(ReadIfPresent(path, QStringLiteral("TLSCA")));
}

void TFrmsConfigDB::FormShow() {
    TFormPadrao::FormShow();
}

// Any text other than exactly "SQLite", including typed text, is treated as a server. For example,
// with "database.sqlite" shown, choosing MariaDB empties the field, and returning to SQLite with
// the field empty restores the name. A typed name such as "loja.db" stays in both directions.
void TFrmsConfigDB::ComboBoxProtocoloChange() {
    const bool sqlite = protocolCombo_->currentText() == SQLiteItem;
    // The file name proposed for SQLite is no server database's name.
    if (!sqlite && databaseEdit_->text() == SQLiteDatabase)
        databaseEdit_->clear();
    else if (sqlite && databaseEdit_->text().trimmed().isEmpty())
        databaseEdit_->setText(SQLiteDatabase);
    // The database and library edits are used by both engines and are enabled here for either.
    databaseEdit_->setEnabled(true);
    libraryEdit_->setEnabled(true);
    hostEdit_->setEnabled(!sqlite);
    userEdit_->setEnabled(!sqlite);
    passwordEdit_->setEnabled(!sqlite);
    // TLS is the server's: a local file has nothing to encrypt.
    tlsCheck_->setEnabled(!sqlite);
    // The CA file needs both a server engine and a checked TLS box; the button and label follow
    // the edit, so they are set after it.
    caEdit_->setEnabled(!sqlite && tlsCheck_->isChecked());
    chooseCaButton_->setEnabled(caEdit_->isEnabled());
    caLabel_->setEnabled(caEdit_->isEnabled());
}

void TFrmsConfigDB::ChooseCaFile() {
    // The dialog opens at the current CA text; a cancelled dialog returns an empty name and leaves
    // the field as it was.
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Certificado da autoridade (CA)"), caEdit_->text(),
        QStringLiteral("Certificado (*.pem *.crt *.cer);;Todos os arquivos (*)"));
    if (!file.isEmpty())
        caEdit_->setText(file);
}

void TFrmsConfigDB::ChooseLibraryFile() {
    // A cancelled choice keeps the library already typed.
    if (FormExibir::RunModal(libraryDialog_) != QDialog::Accepted)
        return;
    const QStringList files = libraryDialog_->selectedFiles();
    // Only the first selected file is used; ExistingFile mode allows a single choice.
    if (!files.isEmpty())
        libraryEdit_->setText(files.first());
}

// The first required field left empty, or null: SQLite needs the file's name, a server its
// address, database and user (the password may be empty).
QLineEdit* TFrmsConfigDB::EmptyRequiredField() const {
    // Text made only of spaces counts as empty. The list order decides which field is reported
    // when several are empty: host, then database, then user.
    QList<QLineEdit*> required{databaseEdit_};
    if (protocolCombo_->currentText() == MariaDBItem)
        required = {hostEdit_, databaseEdit_, userEdit_};
    for (QLineEdit* edit : required) {
        if (edit->text().trimmed().isEmpty())
            return edit;
    }
    return nullptr;
}

void TFrmsConfigDB::SaveTypedSettings() {
    // Compared exactly with the two item texts, as typed text may be anything.
    const QString protocol = protocolCombo_->currentText();
    // A typed text that names neither engine is refused like an empty one.
    if (protocol != SQLiteItem && protocol != MariaDBItem) {
        saved_ = true;
        TMessageDialog::New()->ShowPlain(QStringLiteral("Escolha um protocolo"));
        return;
    }
    // Saved empty, the settings would stop every later start; the dialog stays for the value.
    if (QLineEdit* empty = EmptyRequiredField()) {
        // Under SQLite only the database edit can come back, so userLabel_ covers the user edit
        // alone.
        const QLabel* label = empty == hostEdit_       ? hostLabel_
                              : empty == databaseEdit_ ? databaseLabel_
                                                       : userLabel_;
        TMessageDialog::New()->ShowWarning(QStringLiteral("Preencha o campo \"") + label->text() +
                                           QStringLiteral("\" antes de gravar."));
        // The dialog stays open with saved_ unchanged, so it still cannot be closed.
        empty->setFocus();
        return;
    }
    // Set before accept so that the close path through reject and closeEvent is let through.
    saved_ = true;
    SaveSettings(hostEdit_->text(), databaseEdit_->text(), userEdit_->text(), passwordEdit_->text(),
                 libraryEdit_->text(), protocol == SQLiteItem ? 0 : 1);
    accept();
}

void TFrmsConfigDB::SaveSettings(const QString& host, const QString& database, const QString& user,
                                 const QString& password, const QString& library, int kind) {
    // Host, user and password are stored as typed even under SQLite, where their edits are
    // disabled but may still hold text loaded from the file.
    const bool sqlite = kind == 0;
    DatabaseSettings settings;
    settings.host = host;
    settings.database = database;
    settings.user = user;
    settings.password = password;
    settings.protocol = sqlite ? DbProtocol::SQLite : DbProtocol::MariaDB;
    settings.port = sqlite ? 0 : 3306;
    settings.libPath = library;
    // TLS is read from the checkbox, not from a parameter, so the result depends on the dialog's
    // state. The CA path, trimmed, is stored only with TLS on and otherwise keeps its default in
    // DatabaseSettings.
    settings.tls = !sqlite && tlsCheck_->isChecked();
    if (settings.tls)
        settings.tlsCaFile = caEdit_->text().trimmed();
    DatabaseConfig::Write(settings);
}

// Escape and the dialog's reject path end here; while saved_ is false the call does nothing and
// the dialog stays.
void TFrmsConfigDB::reject() {
    if (saved_)
        TFormPadrao::reject();
}

// Closing from the title bar is ignored until a save has set saved_.
void TFrmsConfigDB::closeEvent(QCloseEvent* event) {
    if (!saved_) {
        event->ignore();
        return;
    }
    TFormPadrao::closeEvent(event);
}
