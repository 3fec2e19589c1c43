#include "DialogRecorder.h"
#include "FormLogin.h"
#include "ModalRecorder.h"
#include "TempInstallation.h"
#include "TestDatabase.h"
#include "WindowDriver.h"
#include "core/AppInfo.h"
#include "core/FilesEDCrypt.h"
#include "ui/DocumentLinks.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace WindowDriver;

namespace {

const QString Refused = QStringLiteral("Usuário ou Senha Inválidos!");
const QString EmptyField = QStringLiteral("Campo não pode estar vazio");
const QString WrongCurrent = QStringLiteral("Senha atual não está correta!");
const QString Mismatch = QStringLiteral("Senhas não são iguais, redigite novamente.");
const QString Updated = QStringLiteral("Senha atualizada.");
const QString AdminPassword = QStringLiteral("Segredo1");

QString Digest(const QString& password) {
    return TFilesEDCrypt::New()->EncryptMD5(password);
}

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
    if (extra == QLatin1String("level 1 user"))
        AddUser(db, 2, QStringLiteral("PROFESSOR"), QStringLiteral("aula"), QStringLiteral("1"));
    else if (extra == QLatin1String("administrator twice"))
        AddUser(db, 2, QStringLiteral("ADMIN"), AdminPassword, QStringLiteral("9"));
    else if (extra == QLatin1String("users table gone"))
        db.Exec(QStringLiteral("drop table usuarios"));
}

// Opens a document only in the test's list.
struct DocumentRecorder {
    QStringList opened;
    DocumentRecorder() {
        DocumentLinks::SetOpenerForTests([this](const QString& address) {
            opened << address;
            return true;
        });
    }
    ~DocumentRecorder() { DocumentLinks::SetOpenerForTests({}); }
};

void ClickLabel(QWidget* label) {
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT

    // One test's installation, database and recorders; the administrator's password is set.
    struct Fixture {
        explicit Fixture(DbEngine engine) : db(install, engine) {}
        TempInstallation install;
        TestDatabase db;
        DialogRecorder dialogs;
        ModalRecorder modals;
    };

    static void SetAdminPassword(TestDatabase& db) {
        QCOMPARE(db.Exec(QStringLiteral("update usuarios set SENHA = :SENHA where ID = 1"),
                         {{QStringLiteral("SENHA"), Digest(AdminPassword)}}),
                 1);
    }

    static void LogIn(TFormLogin& login, const QString& user, const QString& password) {
        QVERIFY(Type(&login, QStringLiteral("EditUsuario"), user));
        QVERIFY(Type(&login, QStringLiteral("EditSenha"), password));
        QVERIFY(Click(&login, QStringLiteral("BitBtnEntrar")));
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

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
        Type(password, QStringLiteral("abc"));
        QCOMPARE(password->displayText(), QStringLiteral("***"));
        password->clear();
        QCOMPARE(login.size(), QSize(514, 294));
        login.grab().save(QDir::temp().filePath(QStringLiteral("qvx-login.png")));
    }

    void loginNeedsExactlyOneAdministratorRow_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        for (DbEngine engine : TestEngines::All()) {
            const auto row = [engine](const char* name) {
                return &(QTest::newRow(TestEngines::RowName(engine, name)) << engine);
            };
            *row("administrator") << QString() << "ADMIN" << AdminPassword << true;
            *row("login typed in lower case") << QString() << "admin" << AdminPassword << true;
            *row("wrong password") << QString() << "ADMIN"
                                   << "segredo1" << false;
            *row("unknown user") << QString() << "DIRETOR" << AdminPassword << false;
            *row("right password of a level 1 user") << "level 1 user"
                                                     << "PROFESSOR"
                                                     << "aula" << false;
            *row("two matching rows") << "administrator twice"
                                      << "ADMIN" << AdminPassword << false;
            *row("quote in the login") << QString() << "ADMIN' OR '1'='1" << AdminPassword << false;
            // A database that fails the check refuses as a wrong password does.
            *row("database error") << "users table gone"
                                   << "ADMIN" << AdminPassword << false;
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
        f.modals.OnWindow(QStringLiteral("TFormInicial"), [&role](QDialog* form) {
            // The main menu is there only for the administrator's role.
            role = WindowDriver::MenuItem(form, {QStringLiteral("Arquivo")}) ? "ADMIN" : "";
            return int(QDialog::Rejected);
        });
        TFormLogin login;
        login.show();

        LogIn(login, user, password);

        if (accepted) {
            QVERIFY(f.dialogs.Texts().isEmpty());
            QCOMPARE(f.modals.Shown(), QStringList{QStringLiteral("TFormInicial")});
            QCOMPARE(role, QStringLiteral("ADMIN"));
            // The start form closed: the login window closed after it.
            QVERIFY(!login.isVisible());
        } else {
            QCOMPARE(f.dialogs.Texts(DialogKind::Information), QStringList{Refused});
            QCOMPARE(f.dialogs.Dialogs().size(), 1);
            QVERIFY(f.modals.Shown().isEmpty());
            QVERIFY(login.isVisible());
            QCOMPARE(Control<QLineEdit>(&login, QStringLiteral("EditUsuario"))->text(),
                     user.toUpper());
            QCOMPARE(Control<QLineEdit>(&login, QStringLiteral("EditSenha"))->text(), password);
        }
    }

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
        QVERIFY(QTest::qWaitForWindowActive(&login));

        QVERIFY(Type(&login, QStringLiteral("EditUsuario"), user));
        QVERIFY(Type(&login, QStringLiteral("EditSenha"), password));
        for (const char* button : {"BitBtnEntrar", "BitBtnAlterarSenha"}) {
            f.dialogs.Clear();
            QVERIFY(Click(&login, QString::fromLatin1(button)));
            // Each click warns once, for the first empty field, and opens nothing.
            QCOMPARE(f.dialogs.Texts(), QStringList{EmptyField});
            QCOMPARE(f.dialogs.Dialogs().first().kind, DialogKind::Warning);
            QVERIFY(f.modals.Shown().isEmpty());
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        }
    }

    void documentLinksOpenTheirAddresses() {
        DocumentRecorder documents;
        TFormLogin login;
        login.show();

        QVERIFY(Click(&login, QStringLiteral("BitBtnManual")));
        ClickLabel(Control<QLabel>(&login, QStringLiteral("LabelLeiaMe")));
        ClickLabel(Control<QLabel>(&login, QStringLiteral("Image1")));

        QCOMPARE(documents.opened, (QStringList{DocumentLinks::Address(TDocument::Manual),
                                                DocumentLinks::Address(TDocument::LeiaMe),
                                                DocumentLinks::Address(TDocument::Site)}));
        QVERIFY(documents.opened.at(0).endsWith(QStringLiteral("/manual.pdf")));
        QVERIFY(documents.opened.at(1).endsWith(QStringLiteral("/leiame.pdf")));
        QVERIFY(documents.opened.at(2).startsWith(QStringLiteral("https://")));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
