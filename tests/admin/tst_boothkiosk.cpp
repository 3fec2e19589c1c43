#include "admin/FormInicial.h"
#include "admin/FormLogin.h"
#include "core/AppInfo.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "tests/support/AdministratorAnswer.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <functional>

using namespace WindowDriver;

namespace {

const QString Password = QStringLiteral("Urna#2024");
const QString Refused = QStringLiteral("Usuário ou Senha Inválidos!");
const QString CloseAction =
    QStringLiteral("Fechar a urna: informe o usuário e a senha do administrador.");
const QString FullScreenAction =
    QStringLiteral("Sair da tela cheia: informe o usuário e a senha do administrador.");

// What a pupil (or the administrator) does to get the booth out of the way.
enum class Route { Escape, Close, WindowManagerClose, Backspace };

// How the administrator's window is answered.
enum class Reply { RightPair, WrongPassword, LevelOneUser, Cancel };

QString ActionOf(Route route) {
    return route == Route::Backspace ? FullScreenAction : CloseAction;
}

void Take(Route route, TFormTolvek* booth) {
    switch (route) {
    case Route::Escape:
        QTest::keyClick(booth, Qt::Key_Escape);
        break;
    case Route::Close:
        booth->close();
        break;
    case Route::WindowManagerClose:
        // Alt+F4 and the title bar's close button: the window system asks the window to close,
        // as the platform window's own close does.
        QTest::keyClick(booth, Qt::Key_F4, Qt::AltModifier);
        booth->windowHandle()->close();
        break;
    case Route::Backspace:
        QTest::keyClick(booth, Qt::Key_Backspace);
        break;
    }
}

QString Text(const QWidget* window, const char* label) {
    return Control<QLabel>(window, QString::fromLatin1(label))->text();
}

bool PollActive(const TFormTolvek* booth) {
    return Control<QTimer>(booth, QStringLiteral("Timer1"))->isActive();
}

} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Reply)

class TestBoothKiosk : public QObject {
    Q_OBJECT

    // A running election with one voter released, and a login whose start form runs the test's
    // scenario while it is open.
    struct Fixture {
        Fixture() : db(install, DbEngine::SQLite) {
            TFormTolvek::SetPausaFimMs(3000);
            if (!db.IsReady())
                return;
            ElectionSeed::AddRunningElection(db);
            ElectionSeed::AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
            ElectionSeed::AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"),
                                   QStringLiteral("LIBERADO"));
            ElectionSeed::AddVoter(db, QStringLiteral("BRUNO DIAS"), QStringLiteral("1002"));
            ElectionSeed::AddVoter(db, QStringLiteral("CAIO LIMA"), QStringLiteral("1003"));
            db.ChangeAdminPassword(Password);
        }

        // Logs in, runs `scenario` with the start form open, and leaves it.
        void WithStartForm(const std::function<void(TFormLogin&, TFormInicial*)>& scenario) {
            TFormLogin login;
            bool ran = false;
            modals.OnWindow(QStringLiteral("TFormInicial"), [&](QDialog* form) {
                scenario(login, static_cast<TFormInicial*>(form));
                ran = true;
                return int(QDialog::Rejected);
            });
            login.show();
            QVERIFY(Type(&login, QStringLiteral("EditUsuario"), QStringLiteral("admin")));
            QVERIFY(Type(&login, QStringLiteral("EditSenha"), Password));
            QVERIFY(Click(&login, QStringLiteral("BitBtnEntrar")));
            QVERIFY(ran);
        }

        int AdministratorWindows() const {
            return int(modals.Shown().count(QStringLiteral("TFormSenhaAdministrador")));
        }

        TempInstallation install;
        TestDatabase db;
        DialogRecorder dialogs;
        ModalRecorder modals;
    };

    // Opens the booth from the start form, as the poll worker does, and waits for its voter.
    static TFormTolvek* OpenBooth(TFormInicial* start) {
        const auto before = start->findChildren<TFormTolvek*>();
        if (!Click(start, QStringLiteral("SpeedButtonTolvek")))
            return nullptr;
        for (TFormTolvek* booth : start->findChildren<TFormTolvek*>()) {
            if (!before.contains(booth)) {
                booth->Poll();
                return booth;
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // Every way out of the booth asks for the administrator. A refusal leaves the booth exactly
    // as it was; the administrator's pair closes it (or, for Backspace, leaves full screen) and
    // the start form comes back.
    void onlyTheAdministratorGetsOutOfTheBooth_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<Reply>("reply");
        const QList<QPair<const char*, Route>> routes{
            {"Esc", Route::Escape},
            {"close()", Route::Close},
            {"Alt+F4 / close button", Route::WindowManagerClose},
            {"Backspace in full screen", Route::Backspace}};
        const QList<QPair<const char*, Reply>> replies{{"right pair", Reply::RightPair},
                                                       {"wrong password", Reply::WrongPassword},
                                                       {"level 1 user", Reply::LevelOneUser},
                                                       {"Cancelar", Reply::Cancel}};
        for (const auto& route : routes) {
            for (const auto& reply : replies) {
                QTest::addRow("%s, %s", route.first, reply.first) << route.second << reply.second;
            }
        }
    }

    void onlyTheAdministratorGetsOutOfTheBooth() {
        QFETCH(Route, route);
        QFETCH(Reply, reply);
        Fixture f;
        QUORVIX_USE_DATABASE(f.db);
        if (reply == Reply::LevelOneUser) {
            // The right password of a user who is no administrator.
            f.db.Exec(QStringLiteral("insert into usuarios (ID, NOME, USUARIO, SENHA, NIVEL) "
                                     "select 2, 'MESARIO', 'MESARIO', SENHA, '1' from usuarios "
                                     "where ID = 1"));
        }
        const QString user = reply == Reply::Cancel         ? QString()
                             : reply == Reply::LevelOneUser ? QStringLiteral("MESARIO")
                                                            : QStringLiteral("ADMIN");
        const QString password =
            reply == Reply::WrongPassword ? QStringLiteral("urna#2024") : Password;
        QStringList actions;
        AdministratorAnswer::Answer(f.modals, user, password, &actions);

        f.WithStartForm([&](TFormLogin& login, TFormInicial* start) {
            TFormTolvek* booth = OpenBooth(start);
            QVERIFY(booth);
            QTest::keyClick(booth, Qt::Key_Space);
            QVERIFY(booth->windowState().testFlag(Qt::WindowFullScreen));
            QCOMPARE(Text(booth, "Label11"), QStringLiteral("ANA PAULA"));
            QTest::keyClick(booth, '1');
            QCOMPARE(Text(booth, "PanelNumeroUm"), QStringLiteral("1"));
            QVERIFY(!start->isEnabled());
            QVERIFY(!login.isEnabled());

            Take(route, booth);

            QCOMPARE(f.AdministratorWindows(), 1);
            QCOMPARE(actions, QStringList{ActionOf(route)});
            const bool admitted = reply == Reply::RightPair;
            QCOMPARE(f.dialogs.Texts(),
                     admitted || reply == Reply::Cancel ? QStringList() : QStringList{Refused});
            // The voter's digit is never touched.
            QCOMPARE(Text(booth, "PanelNumeroUm"), QStringLiteral("1"));
            QCOMPARE(Text(booth, "Label11"), QStringLiteral("ANA PAULA"));
            if (!admitted || route == Route::Backspace) {
                QVERIFY(booth->isVisible());
                QVERIFY(PollActive(booth));
                QCOMPARE(booth->windowState().testFlag(Qt::WindowFullScreen), !admitted);
                QVERIFY(!start->isEnabled());
                QVERIFY(!login.isEnabled());
                QVERIFY(!Click(start, QStringLiteral("SpeedButtonTolvek")));
                // The voter goes on and votes.
                QTest::keyClick(booth, '2');
                QTest::keyClick(booth, Qt::Key_Return);
                QVERIFY(booth->IsShowingFim());
                QCOMPARE(ElectionSeed::VotouOf(f.db, QStringLiteral("1001")),
                         QStringLiteral("SIM"));
                booth->EndFimPause();
                return;
            }
            QVERIFY(!booth->isVisible());
            QVERIFY(!PollActive(booth));
            QCOMPARE(ElectionSeed::VotouOf(f.db, QStringLiteral("1001")),
                     QStringLiteral("LIBERADO"));
            // The start form is the administrator's again: another booth opens from it.
            QVERIFY(start->isEnabled());
            QVERIFY(login.isEnabled());
            TFormTolvek* next = OpenBooth(start);
            QVERIFY(next);
            QCOMPARE(Text(next, "Label11"), QStringLiteral("ANA PAULA"));
            QVERIFY(!start->isEnabled());
            Take(route, next);
            QVERIFY(!next->isVisible());
            QVERIFY(start->isEnabled());
        });
    }

    // The start form and the login cannot be used or closed while the booth is open; a release
    // station opened before the booth stays the poll worker's.
    void startFormAndLoginAreLockedWhileTheBoothIsOpen() {
        Fixture f;
        QUORVIX_USE_DATABASE(f.db);
        AdministratorAnswer::Answer(f.modals, QStringLiteral("ADMIN"), Password);
        f.WithStartForm([&](TFormLogin& login, TFormInicial* start) {
            QVERIFY(Click(start, QStringLiteral("SpeedButtonLiberar")));
            auto* station = start->findChild<TFormLiberacao*>();
            QVERIFY(station);
            TFormTolvek* booth = OpenBooth(start);
            QVERIFY(booth);
            SaveShot(booth, QStringLiteral("urna-quiosque.png"));
            QSignalSpy startFinished(start, &QDialog::finished);

            QVERIFY(!start->isEnabled());
            QVERIFY(!login.isEnabled());
            for (const QString& button :
                 {QStringLiteral("SpeedButtonTolvek"), QStringLiteral("SpeedButtonLiberar"),
                  QStringLiteral("SpeedButtonEleitores"), QStringLiteral("SpeedButtonFerramentas")})
                QVERIFY2(!Click(start, button), qPrintable(button));
            // Keys on the start form reach nothing: the menu's Alt letters, Escape.
            QTest::keyClick(start, Qt::Key_A, Qt::AltModifier);
            QTest::keyClick(start, Qt::Key_Escape);
            // Neither window closes, by the program or by the window system.
            start->close();
            login.close();
            start->windowHandle()->close();
            login.windowHandle()->close();
            QVERIFY(start->isVisible());
            QVERIFY(login.isVisible());
            QCOMPARE(startFinished.count(), 0);
            QCOMPARE(f.modals.Shown(), QStringList{QStringLiteral("TFormInicial")});

            // A locked window that comes to the front hands it back to the booth; the release
            // station keeps it.
            start->activateWindow();
            QTRY_VERIFY(booth->isActiveWindow());
            station->activateWindow();
            QTRY_VERIFY(station->isActiveWindow());
            QCoreApplication::processEvents();
            QVERIFY(station->isActiveWindow());

            // The release station works: the poll worker releases the next voter.
            QVERIFY(station->isEnabled());
            QVERIFY(Type(station, QStringLiteral("EditRA"), QStringLiteral("1002")));
            QTest::keyClick(Control<QWidget>(station, QStringLiteral("EditRA")), Qt::Key_Return);
            QCOMPARE(Control<QLineEdit>(station, QStringLiteral("EditNomeAluno"))->text(),
                     QStringLiteral("BRUNO DIAS"));

            // The administrator closes the booth: both windows are usable again.
            QTest::keyClick(booth, Qt::Key_Escape);
            QVERIFY(!booth->isVisible());
            QVERIFY(start->isEnabled());
            QVERIFY(login.isEnabled());
            QVERIFY(station->isEnabled());
            QVERIFY(Click(start, QStringLiteral("SpeedButtonEleitores")));
            start->close();
            QCOMPARE(startFinished.count(), 1);
        });
    }

    // Keys that close or switch windows elsewhere do nothing in the booth, and ask no one.
    void windowKeysOfOtherProgramsDoNothing() {
        Fixture f;
        QUORVIX_USE_DATABASE(f.db);
        f.WithStartForm([&](TFormLogin&, TFormInicial* start) {
            TFormTolvek* booth = OpenBooth(start);
            QVERIFY(booth);
            QTest::keyClick(booth, Qt::Key_Space);
            QTest::keyClick(booth, '1');
            const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys{
                {Qt::Key_W, Qt::ControlModifier},  {Qt::Key_Q, Qt::ControlModifier},
                {Qt::Key_F4, Qt::AltModifier},     {Qt::Key_F4, Qt::ControlModifier},
                {Qt::Key_Tab, Qt::NoModifier},     {Qt::Key_Tab, Qt::AltModifier},
                {Qt::Key_Backtab, Qt::NoModifier}, {Qt::Key_Menu, Qt::NoModifier},
                {Qt::Key_Space, Qt::AltModifier},  {Qt::Key_Alt, Qt::NoModifier},
                {Qt::Key_F10, Qt::NoModifier},     {Qt::Key_F1, Qt::NoModifier}};
            for (const auto& key : keys)
                QTest::keyClick(booth, key.first, key.second);
            QVERIFY(booth->isVisible());
            QVERIFY(booth->windowState().testFlag(Qt::WindowFullScreen));
            QCOMPARE(Text(booth, "PanelNumeroUm"), QStringLiteral("1"));
            QVERIFY(!start->isEnabled());
            QCOMPARE(f.modals.Shown(), QStringList{QStringLiteral("TFormInicial")});
            QVERIFY(f.dialogs.Texts().isEmpty());
        });
    }

    // A vote being stored is never cut: on the "FIM" screen no close is taken, nor asked for.
    void noCloseWhileTheVoteIsStored() {
        Fixture f;
        QUORVIX_USE_DATABASE(f.db);
        AdministratorAnswer::Answer(f.modals, QStringLiteral("ADMIN"), Password);
        f.WithStartForm([&](TFormLogin&, TFormInicial* start) {
            TFormTolvek* booth = OpenBooth(start);
            QVERIFY(booth);
            QTest::keyClicks(booth, QStringLiteral("12"));
            QTest::keyClick(booth, Qt::Key_Return);
            QVERIFY(booth->IsShowingFim());
            for (Route route : {Route::Escape, Route::Close, Route::WindowManagerClose})
                Take(route, booth);
            QVERIFY(booth->isVisible());
            QCOMPARE(f.AdministratorWindows(), 0);
            booth->EndFimPause();
            QCOMPARE(ElectionSeed::VotouOf(f.db, QStringLiteral("1001")), QStringLiteral("SIM"));
            // After "FIM" the administrator closes it.
            Take(Route::Close, booth);
            QCOMPARE(f.AdministratorWindows(), 1);
            QVERIFY(!booth->isVisible());
            QVERIFY(start->isEnabled());
        });
    }

    // The help line offers the voter the voting keys, not the poll worker's.
    void helpLineOffersNoWayOut() {
        Fixture f;
        QUORVIX_USE_DATABASE(f.db);
        TFormTolvek booth;
        booth.show();
        const QString help = Text(&booth, "LabelTeclas");
        QVERIFY2(help.contains(QStringLiteral("Enter CONFIRMA")), qPrintable(help));
        QVERIFY2(!help.contains(QStringLiteral("Esc")), qPrintable(help));
        QVERIFY2(!help.contains(QStringLiteral("Backspace")), qPrintable(help));
        booth.FormClose();
    }
};

QTEST_MAIN(TestBoothKiosk)
#include "tst_boothkiosk.moc"
