/*
 * Qt Test suite that drives the login window end to end against temporary installations and
 * databases, then checks what the user would see and what was stored. Most tests build a Fixture:
 * a temporary installation, a database of the chosen engine, and recorders of message dialogs and
 * of modal windows. Each modal window is answered by a callback registered with OnWindow before
 * the login step that opens it. The steps type into the form's fields by object name, click, and
 * then compare the recorded messages and windows, the database rows, the settings file and whether
 * the login window stayed visible. Data-driven tests repeat their rows for every engine
 * TestEngines::All returns, and initTestCase sets paths, umask and application title once for them
 * all.
 */
#include "admin/FormLogin.h"
#include "admin/QuorvixEntry.h"
#include "core/AppInfo.h"
#include "core/FilesEDCrypt.h"
#include "core/FilesLogsUtils.h"
#include "core/db/DatabaseConfig.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/FileMode.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowDriver.h"
#include "widgets/DocumentLinks.h"
#include "widgets/FrmsConfigDB.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

using namespace WindowDriver;

namespace {

// Expected message texts, compared whole or by prefix and suffix against what the dialog recorder
// captured, so a changed wording in the form makes these comparisons fail.
const QString Refused = QStringLiteral("Usuário ou Senha Inválidos!");
const QString EmptyField = QStringLiteral("Campo não pode estar vazio");
const QString WrongCurrent = QStringLiteral("Senha atual não está correta!");
const QString Mismatch = QStringLiteral("Senhas não são iguais, redigite novamente.");
const QString Updated = QStringLiteral("Senha atualizada.");
// SetAdminPassword stores this password's digest for row ID 1; without it the fixture's
// administrator still has InitialPassword, which initialPasswordMustGiveWay relies on.
const QString AdminPassword = QStringLiteral("Segredo1");
const QString Unreachable = QStringLiteral("Não foi possível conectar ao banco de dados.");
const QString InitialPassword = QStringLiteral("admin");
const QString NotInitial = QStringLiteral("A nova senha não pode ser a senha inicial do sistema.");
const QString TooShort = QStringLiteral("A nova senha deve ter pelo menos 6 caracteres.");

// A settings file that is not what the settings dialog writes.
void WriteSettingsFile(const QByteArray& content) {
    // The relative path works because the tests read config and the database relative to the
    // working directory; the folder must exist before the open below can create the file.
    QDir().mkpath(QStringLiteral("config"));
    QFile file(DatabaseConfig::FilePath());
    // QVERIFY and QCOMPARE in a void helper return from the helper alone on failure; the failure
    // is recorded, but the calling test goes on past the call.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // write returns the number of bytes written, so comparing it with the size also catches a
    // short write.
    QCOMPARE(file.write(content), content.size());
}

// The last sentence of the connection-failure question, checked with endsWith in the tests below.
const QString OfferSettings =
    QStringLiteral("Deseja abrir os dados para conexão com o banco, com os valores gravados, para "
                   "corrigi-los?");

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray RawFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteWhole(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Puts depth empty nested a elements inside Connection ahead of Protocol; each level costs 7
// bytes, so depth 2 gives <a><a></a></a> and depth 200000 about 1.4 MB.
QByteArray NestedSettings(int depth) {
    QByteArray content = "<?xml version=\"1.0\"?><ConnectionString><Connection>";
    content += QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    return content + "<Protocol>sqlite-3</Protocol></Connection></ConnectionString>";
}

// Stored passwords are compared as this digest, so rows written or checked by the tests hold
// Digest(password) rather than the plain text.
QString Digest(const QString& password) {
    return TFilesEDCrypt::New()->EncryptMD5(password);
}

// NOME and USUARIO both get the login; values go in through named binds, not by building the
// statement from text.
void AddUser(TestDatabase& db, int id, const QString& login, const QString& password,
             const QString& level) {
    db.Exec(QStringLiteral("insert into usuarios (ID, NOME, USUARIO, SENHA, NIVEL) values (:ID, "
                           ":NOME, :USUARIO, :SENHA, :NIVEL)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("NOME"), login},
             {QStringLiteral("USUARIO"), login},
             {QStringLiteral("SENHA"), Digest(password)},
             {QStringLiteral("NIVEL"), level}});
}

// A user's extra rows, named in the data tables.
void AddExtraUsers(TestDatabase& db, const QString& extra) {
    // An empty or unknown name adds nothing; both known cases use ID 2, so at most one extra row
    // is added, and "administrator twice" makes the ADMIN login and password match two rows.
    if (extra == QLatin1String("level 1 user"))
        AddUser(db, 2, QStringLiteral("PROFESSOR"), QStringLiteral("aula"), QStringLiteral("1"));
    else if (extra == QLatin1String("administrator twice"))
        AddUser(db, 2, QStringLiteral("ADMIN"), AdminPassword, QStringLiteral("9"));
}

// Opens a document only in the test's list.
struct DocumentRecorder {
    // Addresses in the order they were opened.
    QStringList opened;
    DocumentRecorder() {
        // The lambda captures this, which is why the destructor removes the hook before the
        // recorder goes away.
        DocumentLinks::SetOpenerForTests([this](const QString& address) {
            opened << address;
            return true;
        });
    }
    // Clears the hook so no later opening reaches a destroyed recorder.
    ~DocumentRecorder() { DocumentLinks::SetOpenerForTests({}); }
};

void ClickLabel(QWidget* label) {
    // Sends the press and release straight to the label's center, since the Click helper is used
    // only for buttons here.
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
}

} // namespace

// Each slot is one test; the _data slots give rows to the test of the same name without the
// suffix.
class TestLogin : public QObject {
    Q_OBJECT

    // One test's installation, database and recorders; the administrator's password is set.
    struct Fixture {
        // install is declared before db, and members are built in declaration order, so the
        // installation exists when db is given it; they are destroyed in reverse, recorders first.
        explicit Fixture(DbEngine engine) : db(install, engine) {}
        TempInstallation install;
        TestDatabase db;
        DialogRecorder dialogs;
        ModalRecorder modals;
    };

    // Requires exactly one updated row, so the fixture's database must already hold the row with
    // ID 1.
    static void SetAdminPassword(TestDatabase& db) {
        QCOMPARE(db.Exec(QStringLiteral("update usuarios set SENHA = :SENHA where ID = 1"),
                         {{QStringLiteral("SENHA"), Digest(AdminPassword)}}),
                 1);
    }

    // Types both fields and clicks Entrar; any modal window or message that click opens is handled
    // by the recorders' callbacks during the click.
    static void LogIn(TFormLogin& login, const QString& user, const QString& password) {
        QVERIFY(Type(&login, QStringLiteral("EditUsuario"), user));
        QVERIFY(Type(&login, QStringLiteral("EditSenha"), password));
        QVERIFY(Click(&login, QStringLiteral("BitBtnEntrar")));
    }

private Q_SLOTS:
    void initTestCase() {
        // Sends QStandardPaths locations to test folders, so nothing is written to the real user's
        // locations.
        QStandardPaths::setTestModeEnabled(true);
        // The usual umask: files would be readable by every user unless made otherwise.
        ::umask(022);
        // The settings-path check further down expects config/Tolvek.config under the
        // installation.
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // Needs no database: only the form's texts, button, password masking and fixed size are
    // checked, and a screenshot is saved.
    void windowLooksAsDesigned() {
        TFormLogin login;
        login.show();
        QCOMPARE(login.windowTitle(), QStringLiteral("Login do Sistema"));
        QCOMPARE(Control<QLabel>(&login, QStringLiteral("Label3"))->text(),
                 QStringLiteral("Quorvix - 1.3.35"));
        QCOMPARE(Control<QLabel>(&login, QStringLiteral("LabelLeiaMe"))->text(),
                 QStringLiteral("Antes de começar LEIA-ME !"));
        auto* change = Control<QPushButton>(&login, QStringLiteral("BitBtnAlterarSenha"));
        QVERIFY(change->isVisible());
        QCOMPARE(change->text(), QStringLiteral("Alterar senha"));
        auto* password = Control<QLineEdit>(&login, QStringLiteral("EditSenha"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The three typed characters must show as three asterisks; the field is cleared afterwards
        // so the screenshot shows it empty.
        Type(password, QStringLiteral("abc"));
        QCOMPARE(password->displayText(), QStringLiteral("***"));
        password->clear();
        QCOMPARE(login.size(), QSize(514, 294));
        SaveShot(&login, QStringLiteral("login.png"));
    }

    // Accepted only for one matching administrator row: the login is matched without regard to
    // case, the password with it ("segredo1" differs from the stored one only in its first
    // letter), and a level 1 user, two matching rows or a login holding quotes are all refused.
    void loginNeedsExactlyOneAdministratorRow_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "administrator")
                << QString() << "ADMIN" << AdminPassword << true;
            TestEngines::NewRow(engine, "login typed in lower case")
                << QString() << "admin" << AdminPassword << true;
            TestEngines::NewRow(engine, "wrong password") << QString() << "ADMIN"
                                                          << "segredo1" << false;
            TestEngines::NewRow(engine, "unknown user")
                << QString() << "DIRETOR" << AdminPassword << false;
            TestEngines::NewRow(engine, "right password of a level 1 user") << "level 1 user"
                                                                            << "PROFESSOR"
                                                                            << "aula" << false;
            TestEngines::NewRow(engine, "two matching rows") << "administrator twice"
                                                             << "ADMIN" << AdminPassword << false;
            TestEngines::NewRow(engine, "quote in the login")
                << QString() << "ADMIN' OR '1'='1" << AdminPassword << false;
        }
    }

    void loginNeedsExactlyOneAdministratorRow() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, extra);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        Fixture f(engine);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db);
        AddExtraUsers(f.db, extra);
        QString role;
        // Closes the start form at once with Rejected, noting first whether the Arquivo menu is
        // there.
        f.modals.OnWindow(QStringLiteral("TFormInicial"), [&role](QDialog* form) {
            // The main menu is there only for the administrator's role.
            role = WindowDriver::MenuItem(form, {QStringLiteral("Arquivo")}) ? "ADMIN" : "";
            return int(QDialog::Rejected);
        });
        TFormLogin login;
        login.show();

        LogIn(login, user, password);

        // An accepted login shows no message, only the start form, and the login window hides once
        // that form closes.
        if (accepted) {
            QVERIFY(f.dialogs.Texts().isEmpty());
            QCOMPARE(f.modals.Shown(), QStringList{QStringLiteral("TFormInicial")});
            QCOMPARE(role, QStringLiteral("ADMIN"));
            // The start form closed: the login window closed after it.
            QVERIFY(!login.isVisible());
        } else {
            // A refusal is one Information dialog with Refused and nothing else; the login stays
            // open with both fields kept and the login shown in upper case.
            QCOMPARE(f.dialogs.Texts(DialogKind::Information), QStringList{Refused});
            QCOMPARE(f.dialogs.Dialogs().size(), 1);
            QVERIFY(f.modals.Shown().isEmpty());
            QVERIFY(login.isVisible());
            QCOMPARE(Control<QLineEdit>(&login, QStringLiteral("EditUsuario"))->text(),
                     user.toUpper());
            QCOMPARE(Control<QLineEdit>(&login, QStringLiteral("EditSenha"))->text(), password);
        }
    }

    // A fresh installation folder, no config/: the first "Entrar" asks for the settings, ready to
    // type the database's name; after "Gravar" the same login asks for a new password in place
    // of the initial one, and only then lets the administrator in.
    void firstStartAsksForTheSettingsThenLetsTheAdministratorIn() {
        // A fresh installation has void.sqlite but no config folder, which is what makes the first
        // Entrar ask for the settings.
        TempInstallation install;
        QVERIFY(!QFileInfo::exists(install.FilePath(QStringLiteral("config"))));
        QVERIFY(QFileInfo::exists(install.FilePath(QStringLiteral("void.sqlite"))));
        DialogRecorder dialogs;
        ModalRecorder modals;
        QStringList enabled;
        QString focused;
        bool libraryShown = true;
        // The typing below goes to whichever widget has focus, so the saved DataBase element at
        // the end checks the focus as well as the field list does.
        modals.OnWindow(QStringLiteral("TFrmsConfigDB"), [&](QDialog* form) {
            for (const char* name : {"EditHost", "EditNomeBanco", "EditUsuario", "EditSenha"}) {
                if (Control<QLineEdit>(form, QLatin1String(name))->isEnabled())
                    enabled << QLatin1String(name);
            }
            libraryShown = Control<QLineEdit>(form, QStringLiteral("EditCaminhoBiblioteca"))
                               ->isVisibleTo(form);
            focused = form->focusWidget() ? form->focusWidget()->objectName() : QString();
            SaveShot(form, QStringLiteral("settings.png"));
            // The user types where the cursor is, then saves.
            QTest::keyClicks(form->focusWidget(), QStringLiteral("database.sqlite"));
            QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("ButtonGravar")),
                              Qt::LeftButton);
            // Returns whatever result the dialog set when Gravar was clicked, as the dialog itself
            // would.
            return form->result();
        });
        bool currentChecked = false;
        // Edit1 must already hold the initial password and be disabled; both new-password fields
        // get the same text so Gravar succeeds.
        modals.OnWindow(QStringLiteral("TFormAlteraSenha"), [&currentChecked](QDialog* form) {
            auto* current = Control<QLineEdit>(form, QStringLiteral("Edit1"));
            currentChecked = current->text() == InitialPassword && !current->isEnabled();
            Type(form, QStringLiteral("Edit2"), QStringLiteral("Nova#Senha 2"));
            Type(form, QStringLiteral("Edit3"), QStringLiteral("Nova#Senha 2"));
            Click(form, QStringLiteral("BitBtnGravar"));
            return form->result();
        });
        modals.OnWindow(QStringLiteral("TFormInicial"),
                        [](QDialog*) { return int(QDialog::Rejected); });

        // Runs the program's entry with its arguments and installation folder; the callback gets
        // the login window, shows it and logs in with the initial password, and the test expects
        // Run to end with 0.
        const int code =
            QuorvixEntry::Run({QStringLiteral("quorvix")}, install.Path(), [](QWidget& window) {
                window.show();
                LogIn(static_cast<TFormLogin&>(window), QStringLiteral("ADMIN"), InitialPassword);
                return 0;
            });

        QCOMPARE(code, 0);
        // One Entrar click leads through all three windows in this order: settings, password
        // change, then the start form.
        QCOMPARE(modals.Shown(),
                 QStringList({QStringLiteral("TFrmsConfigDB"), QStringLiteral("TFormAlteraSenha"),
                              QStringLiteral("TFormInicial")}));
        // For these SQLite settings only the database name can be typed, it has focus, and the
        // library path field is hidden.
        QCOMPARE(enabled, QStringList{QStringLiteral("EditNomeBanco")});
        QCOMPARE(focused, QStringLiteral("EditNomeBanco"));
        QVERIFY(!libraryShown);
        QVERIFY(currentChecked);
        QCOMPARE(dialogs.Texts(), QStringList{Updated});
        QCOMPARE(
            DatabaseConfig::ReadElement(DatabaseConfig::FilePath(), QStringLiteral("DataBase")),
            QStringLiteral("database.sqlite"));
        QCOMPARE(DatabaseConfig::ReadProtocol(DatabaseConfig::FilePath()),
                 QStringLiteral("sqlite-3"));
        // The settings and the database are their owner's alone.
        QCOMPARE(FileMode(QStringLiteral("config")), 0700);
        QCOMPARE(FileMode(DatabaseConfig::FilePath()), 0600);
        QCOMPARE(FileMode(QStringLiteral("database.sqlite")), 0600);
    }

    // One row set per engine: two accepted passwords (six characters being the minimum), a closed
    // window, and three refusals with their error texts.
    void initialPasswordMustGiveWay_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("first"); // empty: the window is closed
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("error");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "new password saved") << "Nova#Senha 2"
                                                              << "Nova#Senha 2" << QString();
            TestEngines::NewRow(engine, "six characters are enough") << "abc123"
                                                                     << "abc123" << QString();
            TestEngines::NewRow(engine, "window closed") << QString() << QString() << QString();
            TestEngines::NewRow(engine, "five characters") << "abc12"
                                                           << "abc12" << TooShort;
            TestEngines::NewRow(engine, "the initial password again")
                << InitialPassword << InitialPassword << NotInitial;
            TestEngines::NewRow(engine, "entries differ") << "Nova#Senha 2"
                                                          << "Nova#Senha 3" << Mismatch;
        }
    }

    // The initial password lets the administrator in only as far as "Alterar Senha", with the
    // current password already checked; the start form follows once a new one is saved, and
    // closing the window returns to the login.
    void initialPasswordMustGiveWay() {
        // No SetAdminPassword here: the fixture's ADMIN still has the initial password.
        QFETCH(DbEngine, engine);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, error);
        Fixture f(engine);
        QUORVIX_USE_DATABASE(f.db);
        QString current;
        bool currentEditable = true;
        bool noticeShown = false;
        f.modals.OnWindow(QStringLiteral("TFormAlteraSenha"), [&](QDialog* form) {
            auto* edit1 = Control<QLineEdit>(form, QStringLiteral("Edit1"));
            current = edit1->text();
            currentEditable = edit1->isEnabled();
            noticeShown = Control<QLabel>(form, QStringLiteral("LabelSenhaInicial"))->isVisible();
            SaveShot(form, QStringLiteral("alterasenha-inicial.png"));
            // An empty first value stands for closing the window: nothing is typed and Rejected is
            // returned.
            if (first.isEmpty())
                return int(QDialog::Rejected);
            Type(form, QStringLiteral("Edit2"), first);
            Type(form, QStringLiteral("Edit3"), second);
            Click(form, QStringLiteral("BitBtnGravar"));
            return form->result();
        });
        f.modals.OnWindow(QStringLiteral("TFormInicial"),
                          [](QDialog*) { return int(QDialog::Rejected); });
        TFormLogin login;
        login.show();

        LogIn(login, QStringLiteral("ADMIN"), InitialPassword);

        QCOMPARE(current, InitialPassword);
        QVERIFY(!currentEditable);
        QVERIFY(noticeShown);
        const DataSet stored =
            f.db.Select(QStringLiteral("select SENHA from usuarios where ID = 1"));
        // The password is saved only when something was typed and no error was expected.
        const bool saved = !first.isEmpty() && error.isEmpty();
        if (saved) {
            // After a save the start form follows, Updated is the only message, and row ID 1 holds
            // the new digest.
            QCOMPARE(f.modals.Shown(), QStringList({QStringLiteral("TFormAlteraSenha"),
                                                    QStringLiteral("TFormInicial")}));
            QCOMPARE(f.dialogs.Texts(), QStringList{Updated});
            QCOMPARE(stored.FieldValue(QStringLiteral("SENHA")).toString(), Digest(first));
            QVERIFY(!login.isVisible());
        } else {
            // Otherwise only the password window opened, the only message is the expected Error
            // (none for a closed window), the stored digest is still the initial one, and the
            // login reopens with its password field emptied.
            QCOMPARE(f.modals.Shown(), QStringList{QStringLiteral("TFormAlteraSenha")});
            QCOMPARE(f.dialogs.Texts(DialogKind::Error),
                     error.isEmpty() ? QStringList() : QStringList{error});
            QVERIFY(f.dialogs.Texts(DialogKind::Information).isEmpty());
            QCOMPARE(stored.FieldValue(QStringLiteral("SENHA")).toString(),
                     Digest(InitialPassword));
            QVERIFY(login.isVisible());
            QVERIFY(Control<QLineEdit>(&login, QStringLiteral("EditSenha"))->text().isEmpty());
        }
    }

    // The fixture engine is SQLite in every row but the first; the faults replace the settings
    // file or damage the database after the fixture is built.
    void unreachableDatabaseIsNotAWrongPassword_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        // A SQLite file without the table is a damaged database (a table of its own below).
        if (TestEngines::All().contains(DbEngine::MariaDB))
            QTest::newRow("mariadb: users table gone") << DbEngine::MariaDB << "users table gone"
                                                       << "usuarios";
        QTest::newRow("sqlite: database folder missing")
            << DbEngine::SQLite << "folder missing"
            << "Problema na conexão com banco de dados";
        QTest::newRow("mariadb: server not answering") << DbEngine::SQLite << "server not answering"
                                                       << "Problema na conexão";
        // 200000 levels make about 1.4 MB of nesting; the 1 MB row is 1048576 spaces of plain
        // bulk; both must end in the same reading error.
        QTest::newRow("settings nested 200000 deep") << DbEngine::SQLite << "deep settings"
                                                     << "Não foi possível ler um ou mais elementos";
        QTest::newRow("settings of 1 MB") << DbEngine::SQLite << "large settings"
                                          << "Não foi possível ler um ou mais elementos";
    }

    // The database cannot be read: the login says so, with the reason and what to do, offers
    // the settings again, and never takes it for a wrong password.
    void unreachableDatabaseIsNotAWrongPassword() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        Fixture f(engine);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db);
        // Each fault is applied after SetAdminPassword, so the password itself would be right and
        // only the fault can stop the login.
        if (fault == QLatin1String("users table gone"))
            f.db.Exec(QStringLiteral("drop table usuarios"));
        else if (fault == QLatin1String("folder missing"))
            TestDatabase::WriteConfig({}, QStringLiteral("falta/database.sqlite"), {}, {},
                                      DbProtocol::SQLite, QStringLiteral("0"),
                                      QStringLiteral("sqlite3_64.dll"));
        else if (fault == QLatin1String("server not answering"))
            TestDatabase::WriteConfig(QStringLiteral("127.0.0.1"), QStringLiteral("eleicao"),
                                      QStringLiteral("mesa"), QStringLiteral("s"),
                                      DbProtocol::MariaDB, QStringLiteral("1"),
                                      QStringLiteral("libmariadb.so.3"));
        else if (fault == QLatin1String("deep settings"))
            WriteSettingsFile(NestedSettings(200000));
        else if (fault == QLatin1String("large settings"))
            WriteSettingsFile("<?xml version=\"1.0\"?><ConnectionString><Connection>" +
                              QByteArray(1024 * 1024, ' ') +
                              "<Protocol>sqlite-3</Protocol></Connection></ConnectionString>");
        TFormLogin login;
        login.show();

        LogIn(login, QStringLiteral("ADMIN"), AdminPassword);

        // Exactly one Question dialog: Unreachable, a blank line and "Motivo: " with the reason,
        // the full settings path, and OfferSettings at its end.
        QCOMPARE(f.dialogs.Dialogs().size(), 1);
        QCOMPARE(f.dialogs.Dialogs().first().kind, DialogKind::Question);
        const QString text = f.dialogs.Dialogs().first().text;
        QVERIFY2(text.startsWith(Unreachable + QStringLiteral("\n\nMotivo: ")), qPrintable(text));
        // The reason is matched without regard to case, since it may come from the driver or the
        // settings reader.
        QVERIFY2(text.contains(reason, Qt::CaseInsensitive), qPrintable(text));
        // The settings file by its whole path, not one relative to a folder nobody sees.
        QVERIFY2(
            text.contains(QDir::toNativeSeparators(f.install.FilePath("config/Tolvek.config"))),
            qPrintable(text));
        QVERIFY2(text.endsWith(OfferSettings), qPrintable(text));
        QVERIFY(!text.contains(Refused));
        // Answered "Não": nothing opens.
        QVERIFY(f.modals.Shown().isEmpty());
        QVERIFY(login.isVisible());
        // Every log line stays short, whatever the settings file held.
        QFile log(TFilesLogsUtils::LogFileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        QVERIFY(!lines.isEmpty());
        for (const QByteArray& line : lines)
            QVERIFY2(line.size() < 4200, line.left(200).constData());
    }

    // Settings that name no database: the message offers the dialog again, filled with the
    // saved values; corrected there, the next "Entrar" gets in.
    void failedConnectionOffersTheSettingsAgain() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db);
        // Settings pointing at a folder that does not exist, with no library path.
        TestDatabase::WriteConfig({}, QStringLiteral("falta/database.sqlite"), {}, {},
                                  DbProtocol::SQLite, QStringLiteral("0"), QString());
        TFormLogin login;
        login.show();
        LogIn(login, QStringLiteral("ADMIN"), AdminPassword);
        // Answered "Não" the first time: the same question comes with the same text.
        QCOMPARE(f.dialogs.Dialogs().size(), 1);
        const QString question = f.dialogs.Dialogs().first().text;
        QVERIFY2(question.endsWith(OfferSettings), qPrintable(question));
        // The question's default answer is No, so pressing Enter does not reopen the settings.
        QCOMPARE(f.dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
        // Cleared so the checks below count only the dialogs of the next click.
        f.dialogs.Clear();

        QString shownName;
        QString shownProtocol;
        // Notes the saved values the dialog was filled with, then corrects only the database name
        // and saves.
        f.modals.OnWindow(QStringLiteral("TFrmsConfigDB"), [&](QDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("EditNomeBanco"));
            shownName = name->text();
            shownProtocol =
                dialog->findChild<QComboBox*>(QStringLiteral("ComboBoxProtocolo"))->currentText();
            name->setText(QStringLiteral("database.sqlite"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonGravar")),
                              Qt::LeftButton);
            return dialog->result();
        });
        // Answers yes to this exact question text; the empty pending list below shows it was
        // asked.
        f.dialogs.ExpectQuestion(question, true);
        QVERIFY(Click(&login, QStringLiteral("BitBtnEntrar")));
        QVERIFY(f.dialogs.PendingQuestions().isEmpty());
        QCOMPARE(f.modals.Shown(), QStringList{QStringLiteral("TFrmsConfigDB")});
        QCOMPARE(shownName, QStringLiteral("falta/database.sqlite"));
        QCOMPARE(shownProtocol, QStringLiteral("SQLite"));
        QCOMPARE(
            DatabaseConfig::ReadElement(DatabaseConfig::FilePath(), QStringLiteral("DataBase")),
            QStringLiteral("database.sqlite"));
        // Saving the settings does not log in by itself; the login stays open for another Entrar.
        QVERIFY(login.isVisible());

        // The modal recorder is not cleared, so its list still starts with the settings window
        // from the earlier click.
        f.dialogs.Clear();
        QVERIFY(Click(&login, QStringLiteral("BitBtnEntrar")));
        QCOMPARE(f.modals.Shown(),
                 QStringList({QStringLiteral("TFrmsConfigDB"), QStringLiteral("TFormInicial")}));
        QVERIFY(f.dialogs.Texts().isEmpty());
    }

    // Settings written by the dialog for a server without password read back: the login reaches
    // the server instead of failing on the empty element.
    void serverWithoutPasswordReadsItsSettings() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        // The dialog writes the settings directly through SaveSettings, with an empty password and
        // library path.
        TFrmsConfigDB writer;
        writer.SaveSettings(QStringLiteral("127.0.0.1"), QStringLiteral("eleicao"),
                            QStringLiteral("mesa"), QString(), QString(), 1);
        // An empty password may be written as either form of an empty element; both are accepted.
        QVERIFY(RawFile(DatabaseConfig::FilePath()).contains("<Password/>") ||
                RawFile(DatabaseConfig::FilePath()).contains("<Password></Password>"));
        // Reading back must give the user, an empty password and an empty library path instead of
        // failing on the empty element.
        const DatabaseSettings read = DatabaseConfig::ReadMariaDBNow(DatabaseConfig::FilePath());
        QCOMPARE(read.user, QStringLiteral("mesa"));
        QCOMPARE(read.password, QString());
        QCOMPARE(read.libPath, QString());
    }

    // Three kinds of damage, each with the text expected to name the problem.
    void damagedDatabaseSaysHowToRestore_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not a database") << "not a database"
                                        << "não é um banco de dados SQLite";
        QTest::newRow("cut in half") << "cut in half"
                                     << "danificado";
        QTest::newRow("a table missing") << "table missing"
                                         << "faltam as tabelas usuarios";
    }

    // A damaged file is said to be damaged, where it is and how a backup comes back; never
    // touched, never taken for a wrong password or for wrong settings.
    void damagedDatabaseSaysHowToRestore() {
        QFETCH(QString, damage);
        QFETCH(QString, problem);
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db);
        const QString database = f.install.FilePath(QStringLiteral("database.sqlite"));
        // The table is dropped before the bytes are read, so the comparison at the end covers the
        // file as the drop left it.
        if (damage == QLatin1String("table missing"))
            f.db.Exec(QStringLiteral("drop table usuarios"));
        QByteArray bytes = RawFile(database);
        // The file must be over 4096 bytes, so cutting it in half leaves a partial database rather
        // than almost nothing.
        QVERIFY(bytes.size() > 4096);
        if (damage == QLatin1String("not a database"))
            bytes = QByteArray("Lista de eleitores\n").repeated(200);
        else if (damage == QLatin1String("cut in half"))
            bytes.truncate(bytes.size() / 2);
        // A dropped table leaves a valid file, so only the other two damages rewrite it.
        if (damage != QLatin1String("table missing"))
            WriteWhole(database, bytes);
        TFormLogin login;
        login.show();

        LogIn(login, QStringLiteral("ADMIN"), AdminPassword);

        QCOMPARE(f.dialogs.Dialogs().size(), 1);
        QCOMPARE(f.dialogs.Dialogs().first().kind, DialogKind::Error);
        const QString text = f.dialogs.Dialogs().first().text;
        // The message starts with the damage line, the database's full native path and a newline,
        // then names the problem and the backup menu path.
        QVERIFY2(text.startsWith(QStringLiteral("O arquivo do banco de dados está danificado e não "
                                                "pode ser usado:\n") +
                                 QDir::toNativeSeparators(database) + QLatin1Char('\n')),
                 qPrintable(text));
        QVERIFY2(text.contains(problem), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\"Ferramentas → Backup → Importar\"")),
                 qPrintable(text));
        // Damage is not blamed on the settings: the settings file is not named and no settings
        // window opens.
        QVERIFY(!text.contains(QStringLiteral("Tolvek.config")));
        QVERIFY(f.modals.Shown().isEmpty());
        QVERIFY(login.isVisible());
        // The file on disk must be byte for byte what the test wrote, so the login neither repairs
        // nor replaces it.
        QCOMPARE(RawFile(database), bytes);
    }

    // Focus goes to the first empty field, so with both empty it is EditUsuario.
    void emptyFieldStopsBeforeTheCheck_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no login") << "" << AdminPassword << "EditUsuario";
        QTest::newRow("no password") << "ADMIN"
                                     << ""
                                     << "EditSenha";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "EditUsuario";
    }

    void emptyFieldStopsBeforeTheCheck() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, focused);
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db);
        TFormLogin login;
        login.show();
        // Waits until the window is active, since QApplication::focusWidget is checked below and
        // focus only moves within the active window.
        QVERIFY(QTest::qWaitForWindowActive(&login));

        QVERIFY(Type(&login, QStringLiteral("EditUsuario"), user));
        QVERIFY(Type(&login, QStringLiteral("EditSenha"), password));
        // Both buttons check the fields before doing anything else, so each gets the same warning.
        for (const char* button : {"BitBtnEntrar", "BitBtnAlterarSenha"}) {
            f.dialogs.Clear();
            QVERIFY(Click(&login, QString::fromLatin1(button)));
            // Each click warns once, for the first empty field, and opens nothing.
            QCOMPARE(f.dialogs.Texts(), QStringList{EmptyField});
            QCOMPARE(f.dialogs.Dialogs().first().kind, DialogKind::Warning);
            QVERIFY(f.modals.Shown().isEmpty());
            // Focus must be moved to the first empty field after the warning.
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        }
    }

    void documentLinksOpenTheirAddresses() {
        // Lives for the whole test, so every click below is recorded and nothing is really opened.
        DocumentRecorder documents;
        TFormLogin login;
        login.show();

        QVERIFY(Click(&login, QStringLiteral("BitBtnManual")));
        ClickLabel(Control<QLabel>(&login, QStringLiteral("LabelLeiaMe")));
        ClickLabel(Control<QLabel>(&login, QStringLiteral("Image1")));

        // The list order follows the click order: manual button, readme label, then the image
        // label for the site.
        QCOMPARE(documents.opened, (QStringList{DocumentLinks::Address(TDocument::Manual),
                                                DocumentLinks::Address(TDocument::LeiaMe),
                                                DocumentLinks::Address(TDocument::Site)}));
        // The manual and readme are matched by file name, the site by its https scheme.
        QVERIFY(documents.opened.at(0).endsWith(QStringLiteral("/manual.pdf")));
        QVERIFY(documents.opened.at(1).endsWith(QStringLiteral("/leiame.pdf")));
        QVERIFY(documents.opened.at(2).startsWith(QStringLiteral("https://")));
    }
};

// Creates the application object and runs every test slot; the moc include after it is needed
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
