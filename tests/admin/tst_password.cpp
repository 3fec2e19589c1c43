/*
 * Tests the password-change window, both on its own and as opened from the login window's change
 * button, each case against its own temporary installation and database. A case builds a Fixture,
 * stores a known digest in the administrator row, and registers a handler on the modal recorder
 * that fills and submits the window. It then drives the login window and checks the recorded
 * dialogs, the handler's outcome and the stored digest. Fill is always called before OpenChange,
 * so the handler is in place when the window opens. Later login attempts show which password the
 * login window accepts.
 */
#include "admin/FormAlteraSenha.h"
#include "admin/FormLogin.h"
#include "core/AppInfo.h"
#include "core/FilesEDCrypt.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowDriver.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

using namespace WindowDriver;

namespace {

// Exact message texts compared against recorded dialogs, so any change to the forms' wording must
// be repeated here.
const QString Refused = QStringLiteral("Usuário ou Senha Inválidos!");
const QString EmptyField = QStringLiteral("Campo não pode estar vazio");
const QString WrongCurrent = QStringLiteral("Senha atual não está correta!");
const QString Mismatch = QStringLiteral("Senhas não são iguais, redigite novamente.");
const QString Updated = QStringLiteral("Senha atualizada.");
const QString NotUpdated = QStringLiteral("A senha não foi atualizada: ");
// The row "wrong current password" uses this value in lower case, so it relies on the
// current-password check being case-sensitive.
const QString OldPassword = QStringLiteral("Segredo1");
const QString NewPassword = QStringLiteral("Nova#Senha 2");

// Stored passwords are compared as digests, so every check of the SENHA column goes through this
// same encryption call.
QString Digest(const QString& password) {
    return TFilesEDCrypt::New()->EncryptMD5(password);
}

// What the password window was left with.
struct ChangeOutcome {
    // Stays false if the handler never ran, meaning the window never opened.
    bool shown = false;
    // -1 means the result was never read, which keeps it apart from QDialog's Rejected (0) and
    // Accepted (1).
    int result = -1;
};

} // namespace

class TestPassword : public QObject {
    Q_OBJECT

    struct Fixture {
        // install is declared before db and members are built in declaration order, so the
        // installation exists before the database is created from it.
        explicit Fixture(DbEngine engine) : db(install, engine) {}
        TempInstallation install;
        TestDatabase db;
        DialogRecorder dialogs;
        ModalRecorder modals;
    };

    // Expects exactly one updated row, which requires the administrator row with ID 1 to exist.
    static void SetAdminPassword(TestDatabase& db, const QString& password) {
        QCOMPARE(db.Exec(QStringLiteral("update usuarios set SENHA = :SENHA where ID = 1"),
                         {{QStringLiteral("SENHA"), Digest(password)}}),
                 1);
    }

    static QString StoredDigest(TestDatabase& db, int id) {
        DataSet rows = db.Select(QStringLiteral("select SENHA from usuarios where ID = :ID"),
                                 {{QStringLiteral("ID"), id}});
        // A missing row yields an empty string, so comparing it with a digest fails instead of
        // reading a field from nothing.
        return rows.IsEmpty() ? QString() : rows.FieldValue(QStringLiteral("SENHA")).toString();
    }

    // Fills the password window's three fields and presses "Gravar".
    static void Fill(ModalRecorder& modals, ChangeOutcome& outcome, const QString& current,
                     const QString& first, const QString& second) {
        // The strings are captured by copy because the handler runs later, after Fill has
        // returned. outcome is captured by reference so the test can see the results, and the
        // caller's outcome must still exist when the window opens.
        modals.OnWindow(QStringLiteral("TFormAlteraSenha"), [=, &outcome](QDialog* form) {
            outcome.shown = true;
            Type(form, QStringLiteral("Edit1"), current);
            Type(form, QStringLiteral("Edit2"), first);
            Type(form, QStringLiteral("Edit3"), second);
            Click(form, QStringLiteral("BitBtnGravar"));
            // The result is read right after the click, so it reflects whether Gravar closed the
            // window as accepted.
            outcome.result = form->result();
            return form->result();
        });
    }

    // From the login window, as the administrator typed it there.
    static void OpenChange(TFormLogin& login, const QString& password) {
        QVERIFY(Type(&login, QStringLiteral("EditUsuario"), QStringLiteral("admin")));
        QVERIFY(Type(&login, QStringLiteral("EditSenha"), password));
        QVERIFY(Click(&login, QStringLiteral("BitBtnAlterarSenha")));
    }

    // Clears earlier dialogs so the caller sees only this attempt's messages. A login counts as
    // successful only when exactly one more main window (TFormInicial) was shown than before the
    // click.
    static bool LogsIn(Fixture& f, TFormLogin& login, const QString& password) {
        f.dialogs.Clear();
        Type(&login, QStringLiteral("EditUsuario"), QStringLiteral("ADMIN"));
        Type(&login, QStringLiteral("EditSenha"), password);
        const int before = f.modals.Shown().count(QStringLiteral("TFormInicial"));
        Click(&login, QStringLiteral("BitBtnEntrar"));
        return f.modals.Shown().count(QStringLiteral("TFormInicial")) == before + 1;
    }

private Q_SLOTS:
    void initTestCase() {
        // Qt's test mode sends standard-path lookups to test locations, keeping the user's real
        // settings and data out of the run.
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    void windowLooksAsDesigned() {
        TFormAlteraSenha form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Alterar Senha"));
        QCOMPARE(form.width(), 463);
        // All three fields must mask what is typed.
        for (const char* name : {"Edit1", "Edit2", "Edit3"})
            QCOMPARE(Control<QLineEdit>(&form, QString::fromLatin1(name))->echoMode(),
                     QLineEdit::Password);
        SaveShot(&form, QStringLiteral("alterasenha.png"));
    }

    // One data row per database engine, so the whole change runs on each engine.
    void newPasswordReplacesTheOld_data() { TestEngines::AddEngineRows(); }

    void newPasswordReplacesTheOld() {
        QFETCH(DbEngine, engine);
        Fixture f(engine);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db, OldPassword);
        ChangeOutcome outcome;
        Fill(f.modals, outcome, OldPassword, NewPassword, NewPassword);
        TFormLogin login;
        login.show();

        OpenChange(login, OldPassword);

        QVERIFY(outcome.shown);
        QCOMPARE(outcome.result, int(QDialog::Accepted));
        QCOMPARE(f.dialogs.Texts(DialogKind::Information), QStringList{Updated});
        QCOMPARE(f.dialogs.Dialogs().size(), 1);
        // The other columns must keep their seeded values, which shows that only SENHA was
        // written.
        DataSet row = f.db.Select(QStringLiteral("select * from usuarios where ID = 1"));
        QCOMPARE(row.FieldValue(QStringLiteral("NOME")).toString(),
                 QStringLiteral("ADMINISTRADOR"));
        QCOMPARE(row.FieldValue(QStringLiteral("USUARIO")).toString(), QStringLiteral("ADMIN"));
        QCOMPARE(row.FieldValue(QStringLiteral("SENHA")).toString(), Digest(NewPassword));
        QCOMPARE(row.FieldValue(QStringLiteral("NIVEL")).toString(), QStringLiteral("9"));

        // The old password is now refused with exactly one message, and the new one logs in
        // without any dialog.
        QVERIFY(!LogsIn(f, login, OldPassword));
        QCOMPARE(f.dialogs.Texts(), QStringList{Refused});
        QVERIFY(LogsIn(f, login, NewPassword));
        QVERIFY(f.dialogs.Texts().isEmpty());
    }

    // Empty fields give warnings and every other refusal gives an error, so each row lists both
    // columns.
    void refusedChangeStoresNothing_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("wrong current password") << "segredo1" << NewPassword << NewPassword
                                                << QStringList{WrongCurrent} << QStringList();
        QTest::newRow("new entries differ")
            << OldPassword << NewPassword << "Outra" << QStringList{Mismatch} << QStringList();
        // "abc" is also shorter than six characters, but only the mismatch is expected, so the
        // length error must not be reported alongside it.
        QTest::newRow("new entries differ in case only")
            << OldPassword << "abc"
            << "ABC" << QStringList{Mismatch} << QStringList();
        QTest::newRow("current password empty")
            << "" << NewPassword << NewPassword << QStringList() << QStringList{EmptyField};
        QTest::newRow("repeated password empty")
            << OldPassword << NewPassword << "" << QStringList() << QStringList{EmptyField};
        QTest::newRow("new password of five characters")
            << OldPassword << "abc12"
            << "abc12"
            << QStringList{QStringLiteral("A nova senha deve ter pelo menos 6 caracteres.")}
            << QStringList();
        // The system's initial password is refused even though it meets the length rule.
        QTest::newRow("new password is the initial one")
            << OldPassword << "admin"
            << "admin"
            << QStringList{QStringLiteral("A nova senha não pode ser a senha inicial do sistema.")}
            << QStringList();
    }

    void refusedChangeStoresNothing() {
        QFETCH(QString, current);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, warnings);
        // Runs only on SQLite, because these refusals happen before anything is written.
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db, OldPassword);
        ChangeOutcome outcome;
        Fill(f.modals, outcome, current, first, second);
        TFormLogin login;
        login.show();

        OpenChange(login, OldPassword);

        QVERIFY(outcome.shown);
        QVERIFY(outcome.result != int(QDialog::Accepted));
        QCOMPARE(f.dialogs.Texts(DialogKind::Error), errors);
        QCOMPARE(f.dialogs.Texts(DialogKind::Warning), warnings);
        QVERIFY(f.dialogs.Texts(DialogKind::Information).isEmpty());
        // The stored digest is still the old one, so a refused change writes nothing.
        QCOMPARE(StoredDigest(f.db, 1), Digest(OldPassword));
    }

    void failedUpdateIsReported_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        // Two failure causes for each engine; reason is the text the error message must contain.
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, "administrator row missing"))
                << engine << "missing row"
                << "o registro do administrador não foi encontrado.";
            QTest::newRow(TestEngines::RowName(engine, "database refuses the update"))
                << engine << "trigger"
                << "alteracao bloqueada";
        }
    }

    void failedUpdateIsReported() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        Fixture f(engine);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db, OldPassword);
        int adminId = 1;
        if (cause == QLatin1String("missing row")) {
            // The administrator still logs in, but the row the change writes is gone.
            f.db.Exec(QStringLiteral("update usuarios set ID = 7 where ID = 1"));
            // StoredDigest must then read the moved row, otherwise it would get an empty string.
            adminId = 7;
        } else if (engine == DbEngine::SQLite) {
            f.db.Exec(QStringLiteral("create trigger usuarios_bloqueio before update on usuarios "
                                     "begin select raise(abort, 'alteracao bloqueada'); end"));
        } else {
            // The other engines use SIGNAL SQLSTATE '45000' to reject the update with the same
            // message text.
            f.db.Exec(QStringLiteral("create trigger usuarios_bloqueio before update on usuarios "
                                     "for each row signal sqlstate '45000' set message_text = "
                                     "'alteracao bloqueada'"));
        }
        ChangeOutcome outcome;
        Fill(f.modals, outcome, OldPassword, NewPassword, NewPassword);
        TFormLogin login;
        login.show();

        OpenChange(login, OldPassword);

        QVERIFY(outcome.shown);
        QVERIFY(outcome.result != int(QDialog::Accepted));
        QVERIFY(f.dialogs.Texts(DialogKind::Information).isEmpty());
        const QStringList errors = f.dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        // QVERIFY2 prints the actual message when this fails. It must start with the fixed prefix
        // and carry the database's reason.
        QVERIFY2(errors.first().startsWith(NotUpdated), qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
        QCOMPARE(StoredDigest(f.db, adminId), Digest(OldPassword));
        // The old password still logs in, which confirms the failed change left the login data
        // untouched.
        QVERIFY(LogsIn(f, login, OldPassword));
    }

    // Leaving the current password or the repeated one checks it at once.
    void leavingAFieldChecksIt() {
        // The window is opened directly, without the login window, for the user name ADMIN.
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        SetAdminPassword(f.db, OldPassword);
        TFormAlteraSenha form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        // The window must be active so that the focus changes below produce real focus-out events.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* edit1 = Control<QLineEdit>(&form, QStringLiteral("Edit1"));
        auto* edit2 = Control<QLineEdit>(&form, QStringLiteral("Edit2"));
        auto* edit3 = Control<QLineEdit>(&form, QStringLiteral("Edit3"));

        edit1->setFocus(Qt::TabFocusReason);
        Type(edit1, QStringLiteral("errada"));
        edit2->setFocus(Qt::TabFocusReason);
        // Leaving Edit1 with a wrong value reports it at once.
        QCOMPARE(f.dialogs.Texts(), QStringList{WrongCurrent});

        f.dialogs.Clear();
        // Typing into Edit2 and then leaving it gives no dialog, since only the mismatch is
        // expected after Edit3 is left.
        Type(edit1, OldPassword);
        Type(edit2, QStringLiteral("abc"));
        edit3->setFocus(Qt::TabFocusReason);
        Type(edit3, QStringLiteral("abd"));
        // The check runs whatever the focus reason, here a mouse one.
        edit1->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.dialogs.Texts(), QStringList{Mismatch});

        f.dialogs.Clear();
        edit3->setFocus(Qt::TabFocusReason);
        Type(edit3, QStringLiteral("abc"));
        edit2->setFocus(Qt::TabFocusReason);
        // With equal entries, leaving Edit3 gives no dialog.
        QVERIFY(f.dialogs.Texts().isEmpty());
        // Gravar is never pressed in this test, so nothing is stored.
        QCOMPARE(StoredDigest(f.db, 1), Digest(OldPassword));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestPassword)
#include "tst_password.moc"
