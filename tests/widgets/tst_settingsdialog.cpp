/*
 * Tests the database settings dialog TFrmsConfigDB through its child widgets, found by object
 * name, checking both what it shows and the configuration file it writes. Most tests fill the
 * dialog with ChooseAndFill and click ButtonGravar. They then read the file back through
 * DatabaseConfig, element by element or as raw bytes, and check that the password is stored
 * protected and that file and folder modes are private. Other tests reach the dialog through
 * TFilesCheckConfig or a first form query, where ModalRecorder's callback fills and saves it in
 * place of a user. initTestCase calls DesktopFrontEnd::Install once before any test builds a
 * dialog.
 */
#include "core/AppInfo.h"
#include "core/config/FilesCheckConfig.h"
#include "core/db/Connection.h"
#include "core/db/DataBaseMySQLConnector.h"
#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/QueryComponent.h"
#include "core/platform/SecretProtection.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/FileMode.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "widgets/DesktopFrontEnd.h"
#include "widgets/FrmsConfigDB.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The five line edits in the order EnabledEdits reports them; this is also the expected list when
// every edit is enabled.
const QStringList EditNames = {"EditHost", "EditNomeBanco", "EditUsuario", "EditSenha",
                               "EditCaminhoBiblioteca"};

// A missing control aborts the whole run through qFatal instead of returning null. findChild
// searches all descendants, not only direct children.
template <class T> T* Child(QWidget* form, const char* name) {
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// Names come back in EditNames order, so comparisons depend on that order and not on tab order or
// layout.
QStringList EnabledEdits(QWidget* form) {
    QStringList enabled;
    for (const QString& name : EditNames) {
        if (form->findChild<QLineEdit*>(name)->isEnabled())
            enabled << name;
    }
    return enabled;
}

// What the file holds, element by element, as written (password still protected).
QString Stored(const QString& key) {
    return DatabaseConfig::ReadElement(DatabaseConfig::FilePath(), key);
}

// A missing file gives empty bytes, so every contains check on it comes out false.
QByteArray RawFile() {
    QFile file(DatabaseConfig::FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ChooseAndFill(QWidget* form, const QString& protocol, const QString& host,
                   const QString& database, const QString& user, const QString& password,
                   const QString& library) {
    auto* combo = Child<QComboBox>(form, "ComboBoxProtocolo");
    // findText gives -1 for a protocol not in the list.
    const int item = combo->findText(protocol);
    if (item >= 0) {
        // setCurrentIndex alone does not emit activated, which Qt fires only for user picks.
        // Emitting it by hand runs the dialog's reaction to a user choice.
        combo->setCurrentIndex(item);
        Q_EMIT combo->activated(item); // as when the user picks it from the list
    } else {
        // A protocol not in the list is only set as the current text, without an activated signal;
        // typedProtocolIsRefused relies on this path.
        combo->setCurrentText(protocol);
    }
    const QList<QPair<const char*, QString>> texts = {{"EditHost", host},
                                                      {"EditNomeBanco", database},
                                                      {"EditUsuario", user},
                                                      {"EditSenha", password},
                                                      {"EditCaminhoBiblioteca", library}};
    for (const auto& [name, text] : texts) {
        auto* edit = Child<QLineEdit>(form, name);
        // Every edit is cleared, but only enabled ones are typed into. Fields the protocol
        // disables therefore stay empty; for SQLite, host, user and password end up blank whatever
        // was passed.
        edit->clear();
        if (edit->isEnabled())
            QTest::keyClicks(edit, text);
    }
}

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Test mode points QStandardPaths at test-only folders, so the user's real settings are
        // left untouched.
        QStandardPaths::setTestModeEnabled(true);
        // The usual umask: files would be readable by every user unless made otherwise.
        ::umask(022);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
        // Installed once for the whole run, before any test builds a dialog.
        DesktopFrontEnd::Install();
    }

    void freshDialog() {
        TempInstallation install;
        TFrmsConfigDB dialog;
        SaveShot(&dialog, QStringLiteral("settingsdialog.png"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dados para conexão com o banco"));
        // A fixed size: minimum equals maximum, yet a minimize button is still offered.
        QCOMPARE(dialog.size(), QSize(431, 408));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        auto* combo = Child<QComboBox>(&dialog, "ComboBoxProtocolo");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("SQLite"));
        QCOMPARE(combo->itemText(1), QStringLiteral("MariaDB"));
        QCOMPARE(combo->currentText(), QStringLiteral("SQLite"));
        // Ready for the engine shown: what SQLite needs is enabled, the cursor in its field.
        QCOMPARE(EnabledEdits(&dialog), QStringList({"EditNomeBanco", "EditCaminhoBiblioteca"}));
        QCOMPARE(dialog.focusWidget(), Child<QLineEdit>(&dialog, "EditNomeBanco"));
        // The library default is filled in even though that row is hidden off Windows.
        QCOMPARE(Child<QLineEdit>(&dialog, "EditCaminhoBiblioteca")->text(),
                 QStringLiteral("sqlite3_64.dll"));
        // Only Windows loads a client library named here; elsewhere the row is not shown.
        for (const char* name : {"Label5", "EditCaminhoBiblioteca", "Button1"})
            QCOMPARE(Child<QWidget>(&dialog, name)->isVisibleTo(&dialog), false);
        QCOMPARE(Child<QLineEdit>(&dialog, "EditSenha")->echoMode(), QLineEdit::Password);
        const QList<QPair<const char*, QString>> labels = {
            {"Label6", "Protocolo"}, {"Label1", "Host"},  {"Label2", "Nome do banco"},
            {"Label3", "Usuário"},   {"Label4", "Senha"}, {"Label5", "Local da biblioteca .dll"}};
        for (const auto& [name, caption] : labels)
            QCOMPARE(Child<QLabel>(&dialog, name)->text(), caption);
        QCOMPARE(Child<QPushButton>(&dialog, "Button1")->text(), QStringLiteral("..."));
        QCOMPARE(Child<QPushButton>(&dialog, "ButtonGravar")->text(), QStringLiteral("Gravar"));
        const auto* chooser = Child<QFileDialog>(&dialog, "OpenDialog1");
        // The file chooser offers .dll and .so filters, in that order.
        QCOMPARE(chooser->nameFilters(), QStringList({"Extensão de aplicativo (Windows) (*.dll)",
                                                      "Extensão de aplicativo (Linux) (*.so)"}));
        // The configuration folder exists as soon as the dialog does.
        QVERIFY(QFileInfo(install.FilePath(QStringLiteral("config"))).isDir());
    }

    void choosingTheShownItemEnablesItsEdits() {
        TempInstallation install;
        TFrmsConfigDB dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* combo = Child<QComboBox>(&dialog, "ComboBoxProtocolo");
        // The popup is opened and item 0 clicked with the mouse, so the choice arrives as a real
        // user activation even though SQLite was already current.
        combo->showPopup();
        auto* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        const QRect item = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(combo->currentText(), QStringLiteral("SQLite"));
        // Choosing the already-current item must still leave exactly the SQLite edits enabled.
        QCOMPARE(EnabledEdits(&dialog), QStringList({"EditNomeBanco", "EditCaminhoBiblioteca"}));
    }

    void editsFollowTheProtocol() {
        TempInstallation install;
        TFrmsConfigDB dialog;
        auto* combo = Child<QComboBox>(&dialog, "ComboBoxProtocolo");
        auto* host = Child<QLineEdit>(&dialog, "EditHost");
        host->setText(QStringLiteral("servidor"));
        // The edits follow a change of current text, with no activated signal emitted.
        combo->setCurrentText(QStringLiteral("MariaDB"));
        QCOMPARE(EnabledEdits(&dialog), EditNames);

        combo->setCurrentText(QStringLiteral("SQLite"));
        QCOMPARE(EnabledEdits(&dialog), QStringList({"EditNomeBanco", "EditCaminhoBiblioteca"}));
        // Disabling an edit keeps the text already in it.
        QCOMPARE(host->text(), QStringLiteral("servidor"));
        // Text not in the list enables all five edits, as MariaDB does.
        combo->setCurrentText(QStringLiteral("Outro"));
        QCOMPARE(EnabledEdits(&dialog), EditNames);
    }

    void cannotCloseBeforeGravar() {
        TempInstallation install;
        DialogRecorder dialogs;
        TFrmsConfigDB dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // close returns false and Escape is ignored: the dialog stays open until a Gravar click.
        QVERIFY(!dialog.close());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialogs.Texts().isEmpty());

        // An empty protocol: the message, nothing written, and now the dialog may close.
        Child<QComboBox>(&dialog, "ComboBoxProtocolo")->setCurrentText(QString());
        QTest::mouseClick(Child<QPushButton>(&dialog, "ButtonGravar"), Qt::LeftButton);
        // An empty protocol is reported in a plain message, unlike empty fields, which get a
        // warning.
        QCOMPARE(dialogs.Texts(DialogKind::Plain), QStringList{"Escolha um protocolo"});
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(DatabaseConfig::FilePath()));
        QVERIFY(dialog.close());
    }

    void typedProtocolIsRefused() {
        TempInstallation install;
        DialogRecorder dialogs;
        TFrmsConfigDB dialog;
        // Oracle is not in the list, so ChooseAndFill only sets it as text. Every edit is then
        // enabled and filled, yet the save is still refused.
        ChooseAndFill(&dialog, QStringLiteral("Oracle"), QStringLiteral("h"), QStringLiteral("d"),
                      QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("l"));
        QTest::mouseClick(Child<QPushButton>(&dialog, "ButtonGravar"), Qt::LeftButton);
        QCOMPARE(dialogs.Texts(), QStringList{"Escolha um protocolo"});
        QVERIFY(!QFile::exists(DatabaseConfig::FilePath()));
    }

    void gravarWritesTheFile_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QStringList>("typed");  // host, database, user, password, library
        QTest::addColumn<QStringList>("stored"); // Host, DataBase, User, Protocol, Port, LibPath
        // For SQLite, host and user are stored empty because their edits are disabled. The
        // protocol is written as sqlite-3 and the port as 0.
        QTest::newRow("SQLite") << "SQLite"
                                << QStringList{"h", "database.sqlite", "u", "p", "sqlite3_64.dll"}
                                << QStringList{"",  "database.sqlite", "", "sqlite-3",
                                               "0", "sqlite3_64.dll"};
        // The MariaDB row uses a password containing a blank and an @. The file gets protocol
        // MariaDB-5 and port 3306.
        QTest::newRow("MariaDB") << "MariaDB"
                                 << QStringList{"10.0.0.5", "eleicao", "mesa", "s3nh@ forte",
                                                "libmariadb.so.3"}
                                 << QStringList{"10.0.0.5",  "eleicao", "mesa",
                                                "MariaDB-5", "3306",    "libmariadb.so.3"};
    }

    void gravarWritesTheFile() {
        QFETCH(QString, protocol);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, stored);
        TempInstallation install;
        DialogRecorder dialogs;
        TFrmsConfigDB dialog;
        dialog.show();
        // typed[3] is the password, whose plain form must never appear in the raw file.
        ChooseAndFill(&dialog, protocol, typed[0], typed[1], typed[2], typed[3], typed[4]);
        QTest::mouseClick(Child<QPushButton>(&dialog, "ButtonGravar"), Qt::LeftButton);
        QVERIFY(dialogs.Texts().isEmpty());
        QVERIFY(dialog.Saved());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The file holds the server's password: its owner's alone, and so is its folder.
        QCOMPARE(FileMode(DatabaseConfig::FilePath()), 0600);
        QCOMPARE(FileMode(install.FilePath(QStringLiteral("config"))), 0700);

        const QByteArray raw = RawFile();
        QVERIFY(raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        const QStringList keys = {"Host", "DataBase", "User", "Protocol", "Port", "LibPath"};
        for (int i = 0; i < keys.size(); ++i) {
            const QByteArray key = keys[i].toUtf8();
            // An empty expected value may be written as a self-closing element or as an empty
            // pair; both pass.
            if (stored[i].isEmpty())
                QVERIFY2(raw.contains(QByteArray("<" + key + "/>")) ||
                             raw.contains(QByteArray("<" + key + "></" + key + ">")),
                         qPrintable(keys[i]));
            else
                QCOMPARE(Stored(keys[i]), stored[i]);
        }
        if (protocol == QLatin1String("SQLite")) {
            QVERIFY(raw.contains("<Password/>") || raw.contains("<Password></Password>"));
        } else {
            // The raw bytes must not hold the typed password in clear, and Unprotect must give it
            // back exactly.
            QVERIFY(!raw.contains(typed[3].toUtf8()));
            QCOMPARE(SecretProtection::Unprotect(Stored(QStringLiteral("Password"))), typed[3]);
        }
        // The order of the elements is the file's layout.
        const QList<QByteArray> order = {"<Host",     "<DataBase", "<User",   "<Password",
                                         "<Protocol", "<Port",     "<LibPath"};
        // Comparing the first positions of each neighbouring pair, for example <Host before
        // <DataBase, fixes the whole sequence.
        for (int i = 1; i < order.size(); ++i)
            QVERIFY(raw.indexOf(order[i - 1]) < raw.indexOf(order[i]));
    }

    // "Usar conexão criptografada (TLS)" belongs to the server: offered for MariaDB only, with
    // the CA file once it is checked; what is saved reads back as the connection's settings.
    void tlsChoice_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("storedTls");
        // TLS is stored as "1" or "0". The CA element appears only when a CA path was typed, as in
        // the first row.
        QTest::newRow("MariaDB com TLS e CA") << "MariaDB" << true << "certs/ca.pem"
                                              << "1";
        QTest::newRow("MariaDB com TLS sem CA") << "MariaDB" << true << ""
                                                << "1";
        QTest::newRow("MariaDB sem TLS") << "MariaDB" << false << ""
                                         << "0";
        // For SQLite the TLS box stays disabled and unchecked, so "0" is stored.
        QTest::newRow("SQLite") << "SQLite" << false << ""
                                << "0";
    }
    void tlsChoice() {
        QFETCH(QString, protocol);
        QFETCH(bool, checked);
        QFETCH(QString, ca);
        QFETCH(QString, storedTls);
        TempInstallation install;
        DialogRecorder dialogs;
        TFrmsConfigDB dialog;
        dialog.show();
        auto* tls = Child<QCheckBox>(&dialog, "CheckBoxTLS");
        auto* caEdit = Child<QLineEdit>(&dialog, "EditCertificado");
        QCOMPARE(tls->text(), QStringLiteral("Usar conexão criptografada (TLS)"));
        QVERIFY(!tls->isChecked());
        ChooseAndFill(&dialog, protocol, QStringLiteral("10.0.0.5"), QStringLiteral("eleicao"),
                      QStringLiteral("mesa"), QStringLiteral("senha"),
                      QStringLiteral("libmariadb.so.3"));
        const bool server = protocol == QLatin1String("MariaDB");
        // The TLS box is enabled only for MariaDB. The CA edit stays disabled until the box is
        // checked.
        QCOMPARE(tls->isEnabled(), server);
        QVERIFY(!caEdit->isEnabled());
        if (checked) {
            // The mouse click checks the box the way a user would, and the CA edit must become
            // enabled at once.
            QTest::mouseClick(tls, Qt::LeftButton, {}, QPoint(8, tls->height() / 2));
            QVERIFY(tls->isChecked());
            QVERIFY(caEdit->isEnabled());
            QTest::keyClicks(caEdit, ca);
        }
        if (checked)
            SaveShot(&dialog, QStringLiteral("configdb-tls.png"));
        QTest::mouseClick(Child<QPushButton>(&dialog, "ButtonGravar"), Qt::LeftButton);
        QVERIFY(dialogs.Texts().isEmpty());

        QCOMPARE(Stored(QStringLiteral("TLS")), storedTls);
        // Without a CA path the TLSCA element is left out entirely rather than written empty.
        QCOMPARE(RawFile().contains("<TLSCA"), !ca.isEmpty());
        if (server) {
            const DatabaseSettings read =
                DatabaseConfig::ReadMariaDBNow(DatabaseConfig::FilePath());
            // Read back as connection settings, tls and tlsCaFile must match what was chosen in
            // the dialog.
            QCOMPARE(read.tls, checked);
            QCOMPARE(read.tlsCaFile, ca);
        }
        // Opened again on that file, the dialog shows the choice.
        TFrmsConfigDB again;
        // A second dialog built on the same file restores both the box and the CA text.
        QCOMPARE(Child<QCheckBox>(&again, "CheckBoxTLS")->isChecked(), checked);
        QCOMPARE(Child<QLineEdit>(&again, "EditCertificado")->text(), ca);
    }

    // A file written before the setting existed reads as "off"; older programs skip the new
    // elements of a newer file.
    void fileWithoutTlsReadsAsOff() {
        TempInstallation install;
        QVERIFY(QDir().mkpath(install.FilePath(QStringLiteral("config"))));
        QFile file(DatabaseConfig::FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds every connection element except TLS and TLSCA.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ConnectionString><Connection>"
                   "<Host>srv</Host><DataBase>eleicao</DataBase><User>mesa</"
                   "User><Password>segredo</Password>"
                   "<Protocol>MariaDB-5</Protocol><Port>3306</Port><LibPath>lib.so</LibPath>"
                   "</Connection></ConnectionString>\n");
        file.close();
        // The missing elements read as TLS off with no CA file, while the other elements, such as
        // the host, still read normally.
        const DatabaseSettings read = DatabaseConfig::ReadMariaDBNow(DatabaseConfig::FilePath());
        QVERIFY(!read.tls);
        QVERIFY(read.tlsCaFile.isEmpty());
        QCOMPARE(read.host, QStringLiteral("srv"));
        TFrmsConfigDB dialog;
        // A dialog opened on this file shows the box unchecked.
        QVERIFY(!Child<QCheckBox>(&dialog, "CheckBoxTLS")->isChecked());
    }

    // Files written for SQLite serve both connections, whatever Host/User/Password hold.
    void savedSQLiteSettingsServeBothConnections() {
        TempInstallation install;
        // void.sqlite, copied to database.sqlite, gives the connections a database file to open.
        QVERIFY(QFile::copy(install.FilePath(QStringLiteral("void.sqlite")),
                            install.FilePath(QStringLiteral("database.sqlite"))));
        TFrmsConfigDB dialog;
        // The last argument 0 stands for SQLite here, as 1 gives MariaDB in
        // existingFileFillsTheEdits. Host, user and password are left empty.
        dialog.SaveSettings(QString(), QStringLiteral("database.sqlite"), QString(), QString(),
                            QStringLiteral("sqlite3_64.dll"), 0);
        // Both TConnection and TDataBaseMySQLConnector open their connection from these same
        // SQLite settings.
        QVERIFY(TConnection::New()->GetConnection().isOpen());
        QVERIFY(TDataBaseMySQLConnector::New()->GetConnection().isOpen());
    }

    void existingFileFillsTheEdits() {
        TempInstallation install;
        {
            // The block ends the writer dialog before the second one is built, so only the file
            // carries the settings across.
            TFrmsConfigDB writer;
            writer.SaveSettings(QStringLiteral("srv"), QStringLiteral("banco"),
                                QStringLiteral("usr"), QStringLiteral("segredo"),
                                QStringLiteral("lib.so"), 1);
        }
        TFrmsConfigDB dialog;
        QCOMPARE(Child<QLineEdit>(&dialog, "EditHost")->text(), QStringLiteral("srv"));
        QCOMPARE(Child<QLineEdit>(&dialog, "EditNomeBanco")->text(), QStringLiteral("banco"));
        QCOMPARE(Child<QLineEdit>(&dialog, "EditUsuario")->text(), QStringLiteral("usr"));
        // The password edit shows the plain value, so the protected form in the file is turned
        // back into text when the dialog loads.
        QCOMPARE(Child<QLineEdit>(&dialog, "EditSenha")->text(), QStringLiteral("segredo"));
        QCOMPARE(Child<QLineEdit>(&dialog, "EditCaminhoBiblioteca")->text(),
                 QStringLiteral("lib.so"));
        // Opened again over server settings, it shows the server's engine.
        QCOMPARE(Child<QComboBox>(&dialog, "ComboBoxProtocolo")->currentText(),
                 QStringLiteral("MariaDB"));
        // With MariaDB shown, all five edits are enabled.
        QCOMPARE(EnabledEdits(&dialog), EditNames);
    }

    // The first start of a single computer: "Gravar" at once writes a name that works.
    void firstStartWithTheProposedName() {
        TempInstallation install;
        QVERIFY(QFile::copy(install.FilePath(QStringLiteral("void.sqlite")),
                            install.FilePath(QStringLiteral("database.sqlite"))));
        DialogRecorder dialogs;
        TFrmsConfigDB dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* name = Child<QLineEdit>(&dialog, "EditNomeBanco");
        // The proposed name is already filled in, with no typing, and names the database copied in
        // above.
        QCOMPARE(name->text(), QStringLiteral("database.sqlite"));

        QTest::mouseClick(Child<QPushButton>(&dialog, "ButtonGravar"), Qt::LeftButton);

        QVERIFY(dialogs.Texts().isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(Stored(QStringLiteral("DataBase")), QStringLiteral("database.sqlite"));
        // The connection opens on the copied file, proving that the saved name works.
        QVERIFY(TConnection::New()->GetConnection().isOpen());
    }

    // The proposed file name is no server database's name, and comes back for SQLite.
    void proposedNameFollowsTheProtocol() {
        TempInstallation install;
        TFrmsConfigDB dialog;
        auto* combo = Child<QComboBox>(&dialog, "ComboBoxProtocolo");
        auto* name = Child<QLineEdit>(&dialog, "EditNomeBanco");
        combo->setCurrentText(QStringLiteral("MariaDB"));
        // Switching to MariaDB clears the proposed file name.
        QCOMPARE(name->text(), QString());
        combo->setCurrentText(QStringLiteral("SQLite"));
        // Back on SQLite the proposal returns.
        QCOMPARE(name->text(), QStringLiteral("database.sqlite"));
        name->setText(QStringLiteral("outro.sqlite"));
        combo->setCurrentText(QStringLiteral("MariaDB"));
        // A name the user typed is kept across a switch; only the proposal is cleared.
        QCOMPARE(name->text(), QStringLiteral("outro.sqlite"));
    }

    void requiredFieldEmptyIsRefused_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QStringList>("typed"); // host, database, user, password
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("SQLite, name erased")
            << "SQLite" << QStringList{"", "", "", ""} << "EditNomeBanco"
            << "Nome do banco";
        // A name made only of blanks counts as empty.
        QTest::newRow("SQLite, blanks for a name")
            << "SQLite" << QStringList{"", "   ", "", ""} << "EditNomeBanco"
            << "Nome do banco";
        // Each MariaDB row leaves exactly one of host, database or user empty while filling the
        // rest.
        QTest::newRow("MariaDB, no host")
            << "MariaDB" << QStringList{"", "eleicao", "mesa", "s"} << "EditHost"
            << "Host";
        QTest::newRow("MariaDB, no database")
            << "MariaDB" << QStringList{"10.0.0.5", "", "mesa", "s"} << "EditNomeBanco"
            << "Nome do banco";
        QTest::newRow("MariaDB, no user")
            << "MariaDB" << QStringList{"10.0.0.5", "eleicao", "", "s"} << "EditUsuario"
            << "Usuário";
    }

    // Saved empty, the settings would stop every later start: refused, and the dialog stays
    // with the cursor in the field.
    void requiredFieldEmptyIsRefused() {
        QFETCH(QString, protocol);
        QFETCH(QStringList, typed);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        TempInstallation install;
        DialogRecorder dialogs;
        TFrmsConfigDB dialog;
        dialog.show();
        // The dialog must be the active window, because the focus check below reads
        // QApplication::focusWidget.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The library is left empty: a save still succeeds once the field is filled, so the
        // library is not required.
        ChooseAndFill(&dialog, protocol, typed[0], typed[1], typed[2], typed[3], QString());

        QTest::mouseClick(Child<QPushButton>(&dialog, "ButtonGravar"), Qt::LeftButton);

        // The warning names the empty field by its label caption.
        QCOMPARE(dialogs.Texts(DialogKind::Warning),
                 QStringList{QStringLiteral("Preencha o campo \"") + caption +
                             QStringLiteral("\" antes de gravar.")});
        QVERIFY(!QFile::exists(DatabaseConfig::FilePath()));
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.Saved());
        // A refused empty field keeps closing blocked, unlike the refused protocol in
        // cannotCloseBeforeGravar.
        QVERIFY(!dialog.close());
        // The cursor is put back in the empty field.
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit*>(field));
        // Filled in, the same click saves.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(field), QStringLiteral("x"));
        QTest::mouseClick(Child<QPushButton>(&dialog, "ButtonGravar"), Qt::LeftButton);
        QVERIFY(QFile::exists(DatabaseConfig::FilePath()));
        QVERIFY(!dialog.isVisible());
    }

    void libraryChooser() {
        TempInstallation install;
        // ModalRecorder answers each modal window of the named class through the callback given to
        // OnWindow, and records its class name.
        ModalRecorder modals;
        const QString library = install.FilePath(QStringLiteral("libsqlite3.so"));
        QFile(library).open(QIODevice::WriteOnly);
        TFrmsConfigDB dialog;
        auto* edit = Child<QLineEdit>(&dialog, "EditCaminhoBiblioteca");
        // Rejecting the chooser leaves the default library name.
        modals.OnWindow(QStringLiteral("QFileDialog"), [](QDialog*) { return QDialog::Rejected; });
        QTest::mouseClick(Child<QPushButton>(&dialog, "Button1"), Qt::LeftButton);
        QCOMPARE(edit->text(), QStringLiteral("sqlite3_64.dll"));
        modals.OnWindow(QStringLiteral("QFileDialog"), [&](QDialog* form) {
            // The chosen path is selected in the chooser before it is accepted, and the edit then
            // shows it.
            static_cast<QFileDialog*>(form)->selectFile(library);
            return QDialog::Accepted;
        });
        QTest::mouseClick(Child<QPushButton>(&dialog, "Button1"), Qt::LeftButton);
        QCOMPARE(edit->text(), library);
        // Both clicks showed the file chooser class, in order.
        QCOMPARE(modals.Shown(), QStringList({"QFileDialog", "QFileDialog"}));
    }

    void checkConfigShowsTheDialogOnlyWithoutFile() {
        TempInstallation install;
        ModalRecorder modals;
        // The callback fills SQLite settings and clicks Gravar. Returning the dialog's result
        // passes on whether the save accepted it.
        modals.OnWindow(QStringLiteral("TFrmsConfigDB"), [](QDialog* form) {
            ChooseAndFill(form, QStringLiteral("SQLite"), QString(),
                          QStringLiteral("database.sqlite"), QString(), QString(),
                          QStringLiteral("sqlite3_64.dll"));
            QTest::mouseClick(Child<QPushButton>(form, "ButtonGravar"), Qt::LeftButton);
            return form->result();
        });
        // With no file yet, CheckConfig shows the dialog once.
        TFilesCheckConfig::New()->CheckConfig(QStringLiteral("Tolvek.config"));
        QCOMPARE(modals.Shown(), QStringList{"TFrmsConfigDB"});
        // The stored sqlite-3 protocol proves that the callback's save reached the file.
        QCOMPARE(Stored(QStringLiteral("Protocol")), QStringLiteral("sqlite-3"));
        // With the file present, the second call shows nothing more.
        TFilesCheckConfig::New()->CheckConfig(QStringLiteral("Tolvek.config"));
        QCOMPARE(modals.Shown().size(), 1);
    }

    // The first window that opens a form query brings the dialog up when the file is missing.
    void firstFormQueryAsksForTheSettings() {
        TempInstallation install;
        QVERIFY(QFile::copy(install.FilePath(QStringLiteral("void.sqlite")),
                            install.FilePath(QStringLiteral("database.sqlite"))));
        ModalRecorder modals;
        DialogRecorder dialogs;
        modals.OnWindow(QStringLiteral("TFrmsConfigDB"), [](QDialog* form) {
            ChooseAndFill(form, QStringLiteral("SQLite"), QString(),
                          QStringLiteral("database.sqlite"), QString(), QString(),
                          QStringLiteral("sqlite3_64.dll"));
            QTest::mouseClick(Child<QPushButton>(form, "ButtonGravar"), Qt::LeftButton);
            return form->result();
        });
        // Opening the query with the settings file missing is expected to bring up the dialog
        // before the SQL runs.
        TQueryComponent query;
        TDataBaseMySQLQuery::New(&query)
            ->SQL(QStringLiteral("select USUARIO from usuarios"))
            .Open();
        QCOMPARE(modals.Shown(), QStringList{"TFrmsConfigDB"});
        // The query reads from the copied database, whose usuarios table is expected to hold
        // ADMIN.
        QCOMPARE(query.FieldByName(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
        QVERIFY(dialogs.Texts().isEmpty());
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
