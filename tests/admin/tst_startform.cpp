/*
 * Tests the administrator's start form, TFormInicial, against a temporary installation and
 * database built by a Fixture for each test. Each test writes election rows into the database,
 * builds the form, and then drives its toolbar buttons and menu items. The fixture's recorders
 * capture message dialogs, modal windows and program launches, so a test asserts on the window,
 * dialog text or launch request that a trigger produced. The form reads the election state when it
 * is built or when RefreshState runs, so tests write the state before constructing the form or
 * call RefreshState afterwards. Data-driven slots pair a state and a trigger with the refusal or
 * window expected.
 */
#include "admin/FormInicial.h"
#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "rules/Apuracao.h"
#include "rules/ElectionPrintout.h"
#include "tests/support/AdministratorAnswer.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/ProgramRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowDriver.h"
#include "widgets/Branding.h"
#include "widgets/DocumentLinks.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace WindowDriver;

namespace {

// Refusal texts the form must show word for word. The comparisons are exact, so a change of
// wording in the form must be repeated here.
const QString Finished = QStringLiteral("Eleição está finalizada");
const QString NotStarted = QStringLiteral("Eleição não foi iniciada");
const QString SchoolMissing = QStringLiteral("Precisa ter pelo menos 1 Instituição cadastrada.");
const QString NoTally = QStringLiteral("Arquivo ainda não foi gerado.");

// Object names of the eight toolbar buttons, in the order the hover test expects them. Tests pick
// buttons by index: 0 and 1 are the slate and voter registries, disabled while running; 5 and 6
// are release and booth, enabled only while running; the last is the tools button at the right
// end. Reordering this list changes what those tests check.
const QStringList SpeedButtons{QStringLiteral("SpeedButtonTolvekCadastroChapas"),
                               QStringLiteral("SpeedButtonTolvekCadastroEleitor"),
                               QStringLiteral("SpeedButtonTolvekCadastroMesarioPresidente"),
                               QStringLiteral("SpeedButtonEleitores"),
                               QStringLiteral("SpeedButtonComprovante"),
                               QStringLiteral("SpeedButtonLiberar"),
                               QStringLiteral("SpeedButtonTolvek"),
                               QStringLiteral("SpeedButtonFerramentas")};

// "not started", "running" or "finished", written as the election windows write it.
void SetElectionState(TestDatabase& db, const QString& state) {
    // Both states reuse this insert and differ only in SITUACAO. "not started", or any other
    // string, writes nothing and leaves votacao empty. "running" writes one INICIADA row.
    // "finished" writes that row and then an ENCERRADA row with the same timestamp.
    const QString insert = QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) "
                                          "values ('2024-05-10 08:00:00', '', '', :SITUACAO)");
    if (state == QLatin1String("running") || state == QLatin1String("finished"))
        db.Exec(insert, {{QStringLiteral("SITUACAO"), QStringLiteral("INICIADA")}});
    if (state == QLatin1String("finished"))
        db.Exec(insert, {{QStringLiteral("SITUACAO"), QStringLiteral("ENCERRADA")}});
}

// The fewest rows that make the registries complete for a shift.
void CompleteRegistries(TestDatabase& db) {
    // Without this institution row, Turno is refused with SchoolMissing, as the refusal rows show
    // for fixtures that skip this helper.
    db.Exec(QStringLiteral("insert into instituicao (ID, NOME, TITULO) values (1, 'ESCOLA', "
                           "'GRÊMIO')"));
    // Three voters whose RA equals their name, all with VOTOU 'NAO', so no one has voted yet. The
    // :NOME placeholder appears twice and is bound once.
    for (const char* name : {"ANA", "BRUNO", "CAIO"})
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "('1A', :NOME, :NOME, '1', 'NAO')"),
                {{QStringLiteral("NOME"), QString::fromLatin1(name)}});
    // Two slates, numbered 12 and 34; the next rows add a president and one mesário.
    db.Exec(QStringLiteral("insert into chapas (ID, DESCRICAO, NUMERO) values (1, 'AZUL', '12')"));
    db.Exec(QStringLiteral("insert into chapas (ID, DESCRICAO, NUMERO) values (2, 'VERDE', '34')"));
    db.Exec(QStringLiteral("insert into mesario (ID, NOME, FUNCAO) values (1, 'ANA', "
                           "'PRESIDENTE')"));
    db.Exec(QStringLiteral("insert into mesario (ID, NOME, FUNCAO) values (2, 'BRUNO', "
                           "'MESARIO')"));
}

// A click on the button; a disabled one is enabled for the click, so its action runs anyway.
void Press(TFormInicial& form, const QString& button) {
    auto* control = Control<QToolButton>(&form, button);
    // A disabled QToolButton ignores mouse clicks, so enabling it first lets the form's own state
    // check run and produce its refusal.
    control->setEnabled(true);
    QTest::mouseClick(control, Qt::LeftButton);
}

// "menu:Registros>Cadastros>Eleitores" or "button:SpeedButtonLiberar".
void Trigger(TFormInicial& form, const QString& trigger) {
    // section takes the text between the first and second colon, so
    // "menu:Registros>Cadastros>Eleitores" becomes "Registros>Cadastros>Eleitores". Any prefix
    // other than "button:" is treated as a menu path.
    const QString target = trigger.section(QLatin1Char(':'), 1);
    if (trigger.startsWith(QLatin1String("button:"))) {
        Press(form, target);
        return;
    }
    QAction* item = MenuItem(&form, target.split(QLatin1Char('>')));
    // QVERIFY2 returns from this helper, not from the calling test. The failure is still recorded,
    // with the menu path as its message.
    QVERIFY2(item, qPrintable(target));
    item->trigger();
}

void Enter(QWidget* widget) {
    // Builds an enter event at local point (5, 5), with the matching global point, and delivers it
    // directly. This fires the form's hover handling without moving the real cursor.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Qt Test object: each private slot is a test, and a slot ending in _data supplies the rows for
// the slot of the same name.
class TestStartForm : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are initialised in declaration order, so install exists before db is built from
        // it. The recorders are created after both and destroyed before them.
        explicit Fixture(DbEngine engine) : db(install, engine) {}
        TempInstallation install;
        TestDatabase db;
        DialogRecorder dialogs;
        ModalRecorder modals;
        ProgramRecorder programs;
    };

private Q_SLOTS:
    void initTestCase() {
        // Makes QStandardPaths return test locations, so the user's real folders are left alone.
        QStandardPaths::setTestModeEnabled(true);
        // Set once, before any form is built; the start form's expected window title contains this
        // name.
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    void buttonsFollowTheElectionState_data() {
        // One row per engine and state. The running column is true only for "running" and drives
        // the expected enabled state of each button.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("running");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, "not started"))
                << engine << "not started" << false;
            QTest::newRow(TestEngines::RowName(engine, "running")) << engine << "running" << true;
            QTest::newRow(TestEngines::RowName(engine, "finished"))
                << engine << "finished" << false;
        }
    }

    void buttonsFollowTheElectionState() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, state);
        QFETCH(bool, running);
        Fixture f(engine);
        QUORVIX_USE_DATABASE(f.db);
        SetElectionState(f.db, state);

        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        const QStringList registries{SpeedButtons[0], SpeedButtons[1]};
        const QStringList election{SpeedButtons[5], SpeedButtons[6]};
        // Registry buttons are enabled unless running, and release and booth only while running;
        // every other button stays enabled. For "finished", running is false: registries are
        // enabled and Liberar and Tolvek are disabled, although the refusal rows show that
        // registries still refuse when clicked.
        for (const QString& name : SpeedButtons) {
            bool enabled = true;
            if (registries.contains(name))
                enabled = !running;
            else if (election.contains(name))
                enabled = running;
            QVERIFY2(Control<QToolButton>(&form, name)->isEnabled() == enabled, qPrintable(name));
        }
        // Opening the form in any state shows no dialog.
        QVERIFY(f.dialogs.Texts().isEmpty());
        // One screenshot per state, taken from the SQLite row only. The name comes from a copy of
        // the state with spaces replaced, e.g. "inicial-not-started.png".
        if (engine == DbEngine::SQLite)
            SaveShot(&form, QStringLiteral("inicial-%1.png").arg(QString(state).replace(' ', '-')));
    }

    // The buttons are read again once the election start and close window returns.
    void buttonsFollowTheElectionWindow() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        // While the intercepted window is "open", the callback moves the election to running and
        // then rejects. The form must therefore re-read the state after the window returns,
        // whatever its result.
        f.modals.OnWindow(QStringLiteral("TFormIniciaEleicao"), [&f](QDialog*) {
            SetElectionState(f.db, QStringLiteral("running"));
            return int(QDialog::Rejected);
        });
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        // The booth button is disabled at first because votacao is still empty.
        QVERIFY(!Control<QToolButton>(&form, SpeedButtons[6])->isEnabled());

        MenuItem(&form, {QStringLiteral("Eleições"), QStringLiteral("Iniciar / Encerrar Eleição")})
            ->trigger();

        // Only the start/close window opened; the following checks see the running-state layout.
        QCOMPARE(f.modals.Shown(), QStringList{QStringLiteral("TFormIniciaEleicao")});
        QVERIFY(Control<QToolButton>(&form, SpeedButtons[6])->isEnabled());
        QVERIFY(Control<QToolButton>(&form, SpeedButtons[5])->isEnabled());
        QVERIFY(!Control<QToolButton>(&form, SpeedButtons[0])->isEnabled());
        QVERIFY(!Control<QToolButton>(&form, SpeedButtons[1])->isEnabled());
    }

    // Another station starts and then closes the election: this form's buttons follow at its
    // next refresh, with no click that would only answer with a refusal.
    void buttonsFollowAnotherStation_data() { TestEngines::AddEngineRows(); }
    void buttonsFollowAnotherStation() {
        QFETCH(DbEngine, engine);
        Fixture f(engine);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        // The form must own an active TimerEstado. The test calls RefreshState itself instead of
        // waiting for the timer to fire.
        auto* timer = form.findChild<QTimer*>(QStringLiteral("TimerEstado"));
        QVERIFY(timer && timer->isActive());
        auto* liberar = Control<QToolButton>(&form, SpeedButtons[5]);
        auto* tolvek = Control<QToolButton>(&form, SpeedButtons[6]);
        auto* chapas = Control<QToolButton>(&form, SpeedButtons[0]);
        // Empty votacao counts as not started: release and booth are off and the registries are
        // on.
        QVERIFY(!liberar->isEnabled() && !tolvek->isEnabled() && chapas->isEnabled());

        SetElectionState(f.db, QStringLiteral("running"));
        form.RefreshState();
        QVERIFY(liberar->isEnabled() && tolvek->isEnabled() && !chapas->isEnabled());

        // A closing row written later, at 17:00, as another station would write it after the 08:00
        // start.
        f.db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                                 "('2024-05-10 17:00:00', '', '', 'ENCERRADA')"));
        form.RefreshState();
        // Closed counts as not running, so release and booth turn off again.
        QVERIFY(!liberar->isEnabled() && !tolvek->isEnabled());
        QVERIFY(f.dialogs.Texts().isEmpty());

        // A database that stops answering leaves the buttons as they were, without a dialog.
        f.db.Exec(QStringLiteral("alter table votacao rename to votacao_fora"));
        form.RefreshState();
        f.db.Exec(QStringLiteral("alter table votacao_fora rename to votacao"));
        // Liberar keeps the disabled state it had before the failed refresh, and the failure shows
        // no dialog.
        QVERIFY(!liberar->isEnabled());
        QVERIFY(f.dialogs.Texts().isEmpty());
    }

    // The tally and the licence are shown in the text panel, read afresh at each opening.
    void textPanelShowsTallyAndLicence() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        QStringList shownTexts;
        // Each opening of the text panel appends the text of its Memo1 to shownTexts, in order.
        f.modals.OnWindow(QStringLiteral("TFormPainelTexto"), [&shownTexts](QDialog* panel) {
            shownTexts << Control<QPlainTextEdit>(panel, QStringLiteral("Memo1"))->toPlainText();
            return int(QDialog::Rejected);
        });
        // The files are written in the current directory, where the form reads them. A failed open
        // returns from the lambda only.
        const auto write = [](const QString& name, const QByteArray& text) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        };
        // Written with CRLF line ends and a trailing break. The expected text below has single
        // breaks and no final break, so the panel must normalise both.
        write(QStringLiteral("qxa"), "APURAÇÃO\r\nCHAPA 12: 3 votos\r\n");
        write(QStringLiteral("license.txt"), "Licença, primeira versão\n");
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        MenuItem(&form, {QStringLiteral("Eleições"), QStringLiteral("Apuração dos Votos")})
            ->trigger();
        MenuItem(&form, {QStringLiteral("Ajuda"), QStringLiteral("Licença")})->trigger();
        // Overwritten between the two openings, so a second opening that showed the first version
        // would mean the licence was read only once.
        write(QStringLiteral("license.txt"), "Licença, segunda versão\n");
        MenuItem(&form, {QStringLiteral("Ajuda"), QStringLiteral("Licença")})->trigger();

        QCOMPARE(shownTexts, (QStringList{QStringLiteral("APURAÇÃO\nCHAPA 12: 3 votos"),
                                          QStringLiteral("Licença, primeira versão"),
                                          QStringLiteral("Licença, segunda versão")}));
        QVERIFY(f.dialogs.Texts().isEmpty());
    }

    // "Relatórios" prints the zero report and the tally as documents, from their printouts.
    void reportsMenuPrintsThePrintouts() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        CompleteRegistries(f.db);
        SetElectionState(f.db, QStringLiteral("finished"));
        // Composes and saves both printouts, from the school row, a tally over the registries and
        // the current time. The Relatórios items print from these saved printouts; without them,
        // the same items are refused with NoTally.
        TQueryComponent component;
        const auto query = TQuery::New();
        for (const TElectionPrintout& printout :
             {TElectionPrintout::ZeroReport(), TElectionPrintout::Tally()})
            printout.Save(printout.Compose(TElectionPrintout::ReadSchool(*query),
                                           *TApuracao::New(&component), Clock::Now()));
        QStringList captions;
        // Print preview windows are intercepted; their titles show which document each menu item
        // produced.
        f.modals.OnWindow(QStringLiteral("QPrintPreviewDialog"), [&captions](QDialog* preview) {
            captions << preview->windowTitle();
            return int(QDialog::Rejected);
        });
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        Trigger(form, QStringLiteral("menu:Relatórios>Zerésima"));
        Trigger(form, QStringLiteral("menu:Relatórios>Apuração"));

        QVERIFY(f.dialogs.Texts().isEmpty());
        QCOMPARE(captions,
                 QStringList({QStringLiteral("Zerésima"), QStringLiteral("Boletim de Apuração")}));
    }

    // The installation carries its licence, with the developer's name filled in.
    void shippedLicenceIsShown() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        // Copies the program's own licence into the temporary installation, instead of a
        // test-written file.
        QVERIFY(f.install.CopyFromApp(QStringLiteral("license.txt")));
        QString shown;
        f.modals.OnWindow(QStringLiteral("TFormPainelTexto"), [&shown](QDialog* panel) {
            shown = Control<QPlainTextEdit>(panel, QStringLiteral("Memo1"))->toPlainText();
            return int(QDialog::Rejected);
        });
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        MenuItem(&form, {QStringLiteral("Ajuda"), QStringLiteral("Licença")})->trigger();

        QVERIFY(f.dialogs.Texts().isEmpty());
        // The shipped text must start with its heading, contain the developer's name and contact,
        // and keep no "@QUORVIX" marker.
        QVERIFY2(shown.startsWith(QStringLiteral("LICENÇA DE USO DO QUORVIX")), qPrintable(shown));
        QVERIFY(shown.contains(Branding::DeveloperName()));
        QVERIFY(shown.contains(Branding::DeveloperContact()));
        QVERIFY2(!shown.contains(QLatin1Char('@') + QStringLiteral("QUORVIX")), qPrintable(shown));
    }

    void refusedActionsSayWhy_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // Kinds are stored as ints because the test compares the recorded dialog kind after an int
        // cast.
        const int info = int(DialogKind::Information);
        const int warning = int(DialogKind::Warning);
        const QString slates = QStringLiteral("menu:Registros>Cadastros>Chapas / Candidatos");
        const QString voters = QStringLiteral("menu:Registros>Cadastros>Eleitores");
        const QString workers = QStringLiteral("menu:Registros>Cadastros>Presidente / Mesário");
        const QString shifts = QStringLiteral("menu:Eleições>Turno");
        const QString tally = QStringLiteral("menu:Eleições>Apuração dos Votos");
        const QString import = QStringLiteral("menu:Arquivo>Importação>Importar Eleitores");
        const QString release = QStringLiteral("button:SpeedButtonLiberar");
        const QString booth = QStringLiteral("button:SpeedButtonTolvek");
        // Row names join state and trigger, e.g. "finished, button:SpeedButtonLiberar".
        const auto row = [](const QString& state, const QString& trigger, int kind,
                            const QString& text) {
            QTest::newRow(qPrintable(state + QStringLiteral(", ") + trigger))
                << state << trigger << kind << text;
        };

        const QString finished = QStringLiteral("finished");
        row(finished, slates, info, Finished);
        row(finished, QStringLiteral("button:SpeedButtonTolvekCadastroChapas"), info, Finished);
        row(finished, voters, info, Finished);
        row(finished, QStringLiteral("button:SpeedButtonTolvekCadastroEleitor"), info, Finished);
        row(finished, workers, info, Finished);
        row(finished, QStringLiteral("button:SpeedButtonTolvekCadastroMesarioPresidente"), info,
            Finished);
        row(finished, shifts, info, Finished);
        // The tally is refused with NoTally in every state because this fixture writes no tally
        // file.
        row(finished, tally, info, NoTally);
        // A finished election counts as not started for release and booth, so both warn with
        // NotStarted.
        row(finished, release, warning, NotStarted);
        // A closed election's "SIM" marks are its record of who voted: no import until a new
        // election.
        row(finished, import, info, Finished);
        row(finished, booth, warning, NotStarted);

        const QString running = QStringLiteral("running");
        // Slates and voters use different wordings while running, "foi iniciada" and "já foi
        // iniciada.", and each must match exactly.
        row(running, slates, warning, QStringLiteral("Eleição foi iniciada"));
        row(running, QStringLiteral("button:SpeedButtonTolvekCadastroChapas"), warning,
            QStringLiteral("Eleição foi iniciada"));
        row(running, voters, warning, QStringLiteral("Eleição já foi iniciada."));
        row(running, QStringLiteral("button:SpeedButtonTolvekCadastroEleitor"), warning,
            QStringLiteral("Eleição já foi iniciada."));
        row(running, import, info, QStringLiteral("Eleição foi iniciada"));
        // This fixture has no institution, so Turno is refused for the missing school, not for the
        // state. The running mesário registry is absent here because it opens.
        row(running, shifts, warning, SchoolMissing);
        row(running, tally, info, NoTally);

        const QString notStarted = QStringLiteral("not started");
        row(notStarted, release, warning, NotStarted);
        row(notStarted, booth, warning, NotStarted);
        row(notStarted, shifts, warning, SchoolMissing);
        row(notStarted, tally, info, NoTally);
        // The printed documents are made from the printouts, which do not exist yet.
        row(notStarted, QStringLiteral("menu:Relatórios>Zerésima"), info, NoTally);
        // While running, no tally printout has been saved yet, so the report item is refused.
        row(running, QStringLiteral("menu:Relatórios>Apuração"), info, NoTally);
    }

    void refusedActionsSayWhy() {
        QFETCH(QString, state);
        QFETCH(QString, trigger);
        QFETCH(int, kind);
        QFETCH(QString, text);
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        SetElectionState(f.db, state);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        Trigger(form, trigger);

        // Exactly one dialog must appear. If the count differs, QCOMPARE returns first, so first()
        // below never runs on an empty list.
        QCOMPARE(f.dialogs.Texts(), QStringList{text});
        QCOMPARE(int(f.dialogs.Dialogs().first().kind), kind);
        // A refusal opens no window, launches no program and leaves the start form open.
        QVERIFY(f.modals.Shown().isEmpty());
        QVERIFY(f.programs.Requests().isEmpty());
        QVERIFY(form.isVisible());
    }

    void permittedActionsOpenTheirWindows_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("window");
        const auto row = [](const QString& state, const QString& trigger, const char* window) {
            QTest::newRow(qPrintable(state + QStringLiteral(", ") + trigger))
                << state << trigger << QString::fromLatin1(window);
        };
        const QString notStarted = QStringLiteral("not started");
        const QString running = QStringLiteral("running");
        const QString finished = QStringLiteral("finished");
        const QString slates = QStringLiteral("menu:Registros>Cadastros>Chapas / Candidatos");
        const QString voters = QStringLiteral("menu:Registros>Cadastros>Eleitores");
        const QString workers = QStringLiteral("menu:Registros>Cadastros>Presidente / Mesário");
        row(notStarted, slates, "TFormCadastroChapas");
        row(notStarted, QStringLiteral("button:SpeedButtonTolvekCadastroChapas"),
            "TFormCadastroChapas");
        row(notStarted, voters, "TFormCadastroEleitores");
        row(notStarted, QStringLiteral("button:SpeedButtonTolvekCadastroEleitor"),
            "TFormCadastroEleitores");
        row(notStarted, workers, "TFormCadastroMesario");
        row(running, workers, "TFormCadastroMesario");
        row(running, QStringLiteral("button:SpeedButtonTolvekCadastroMesarioPresidente"),
            "TFormCadastroMesario");
        row(notStarted, QStringLiteral("menu:Eleições>Turno"), "TFormBuscaTurno");
        row(notStarted, QStringLiteral("menu:Arquivo>Importação>Importar Eleitores"),
            "TFormImportacao");
        // The vote receipt and the occurrence register open a print preview in every state, from
        // both the menu and the button.
        for (const QString& state : {notStarted, running, finished}) {
            row(state, QStringLiteral("menu:Relatórios>Comprovante de Votação"),
                "QPrintPreviewDialog");
            row(state, QStringLiteral("button:SpeedButtonComprovante"), "QPrintPreviewDialog");
            row(state, QStringLiteral("menu:Relatórios>Registro de Ocorrências"),
                "QPrintPreviewDialog");
        }
        // With the school present, Turno opens while running, where the refusal rows without a
        // school were refused.
        row(running, QStringLiteral("menu:Eleições>Turno"), "TFormBuscaTurno");
        // Searches open in every state.
        for (const QString& state : {notStarted, running, finished}) {
            row(state, QStringLiteral("menu:Registros>Buscas>Instituição"),
                "TFormBuscaInstituicao");
            row(state, QStringLiteral("menu:Registros>Buscas>Chapas / Candidatos"),
                "TFormBuscaChapa");
            row(state, QStringLiteral("menu:Registros>Buscas>Eleitores"), "TFormBuscaEleitores");
            row(state, QStringLiteral("button:SpeedButtonEleitores"), "TFormBuscaEleitores");
            row(state, QStringLiteral("menu:Registros>Buscas>Presidente / Mesário"),
                "TFormBuscaMesario");
        }
    }

    void permittedActionsOpenTheirWindows() {
        QFETCH(QString, state);
        QFETCH(QString, trigger);
        QFETCH(QString, window);
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        // Full registries and a school, so Turno and the other windows open instead of being
        // refused.
        CompleteRegistries(f.db);
        SetElectionState(f.db, state);
        // The sentinel stays "not seen" if the window has no EditID.
        QString emptyId = QStringLiteral("not seen");
        f.modals.OnWindow(window, [&emptyId](QDialog* form) {
            // A registry opens for a new record: nothing is loaded into it.
            if (auto* id = Control<QLineEdit>(form, QStringLiteral("EditID")))
                emptyId = id->text();
            return int(QDialog::Rejected);
        });
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        Trigger(form, trigger);

        QCOMPARE(f.modals.Shown(), QStringList{window});
        // Only registry windows are checked further. Because "not seen" fails the ID check, every
        // registry window must have an EditID, and it must be empty or "0".
        if (window.startsWith(QLatin1String("TFormCadastro"))) {
            QVERIFY2(f.dialogs.Texts().isEmpty(), qPrintable(f.dialogs.Texts().join(" | ")));
            QVERIFY2(emptyId.isEmpty() || emptyId == QLatin1String("0"), qPrintable(emptyId));
        }
    }

    // One new release station or booth per click, beside the start form. While a booth is open
    // the start form is locked; once the administrator closed it, the next click opens a new one.
    void releaseStationsAndBoothsOpenOnePerClick() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        CompleteRegistries(f.db);
        SetElectionState(f.db, QStringLiteral("running"));
        // The administrator password is changed, and the password window is answered with ADMIN
        // and Segredo1, so the clicks below pass the prompt.
        f.db.ChangeAdminPassword();
        AdministratorAnswer::Answer(f.modals, QStringLiteral("ADMIN"), QStringLiteral("Segredo1"));
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        QVERIFY(Click(&form, QStringLiteral("SpeedButtonLiberar")));
        QVERIFY(Click(&form, QStringLiteral("SpeedButtonLiberar")));
        // Closed booths are not deleted: on the second pass findChildren finds the closed first
        // booth plus the new one, giving 2.
        for (int click = 0; click < 2; ++click) {
            QVERIFY(Click(&form, QStringLiteral("SpeedButtonTolvek")));
            const auto booths = form.findChildren<TFormTolvek*>();
            QCOMPARE(booths.size(), click + 1);
            // A second click while a booth is open does not go through.
            QVERIFY(!Click(&form, QStringLiteral("SpeedButtonTolvek")));
            booths.last()->close();
            QVERIFY(!booths.last()->isVisible());
        }

        // The two release stations opened at the start are still open after both booths closed,
        // non-modal and enabled.
        const auto stations = form.findChildren<TFormLiberacao*>();
        QCOMPARE(stations.size(), 2);
        for (TFormLiberacao* station : stations) {
            QVERIFY(station->isVisible());
            QVERIFY(!station->isModal());
            QVERIFY(station->isEnabled());
        }
        for (TFormTolvek* booth : form.findChildren<TFormTolvek*>())
            QVERIFY(!booth->isModal());
        // Across the four clicks that went through, exactly two password windows were shown.
        // Stations and booths are not recorded, as they are not modal.
        QCOMPARE(f.modals.Shown(), QStringList(2, QStringLiteral("TFormSenhaAdministrador")));
        // Closing them leaves the start form as it was.
        for (TFormLiberacao* station : stations)
            station->close();
        QVERIFY(form.isVisible());
        QVERIFY(form.isEnabled());
    }

    void menuIsTheAdministratorsOnly() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial admin(nullptr, QStringLiteral("ADMIN"));
        admin.show();
        // The title contains the application title set in initTestCase.
        QCOMPARE(admin.windowTitle(), QStringLiteral("Gerenciamento de Tolvek"));
        // MenuTree lists every menu and item as a slash-joined path in menu order, so the
        // comparison also fixes the order of items.
        QCOMPARE(MenuTree(&admin), (QStringList{"Arquivo",
                                                "Arquivo/Importação",
                                                "Arquivo/Importação/Importar Eleitores",
                                                "Arquivo/Fechar",
                                                "Registros",
                                                "Registros/Buscas",
                                                "Registros/Buscas/Instituição",
                                                "Registros/Buscas/Chapas / Candidatos",
                                                "Registros/Buscas/Eleitores",
                                                "Registros/Buscas/Presidente / Mesário",
                                                "Registros/Cadastros",
                                                "Registros/Cadastros/Chapas / Candidatos",
                                                "Registros/Cadastros/Eleitores",
                                                "Registros/Cadastros/Presidente / Mesário",
                                                "Eleições",
                                                "Eleições/Turno",
                                                "Eleições/Iniciar / Encerrar Eleição",
                                                "Eleições/Apuração dos Votos",
                                                "Eleições/Urna de treinamento",
                                                "Relatórios",
                                                "Relatórios/Comprovante de Votação",
                                                "Relatórios/Zerésima",
                                                "Relatórios/Apuração",
                                                "Relatórios/Registro de Ocorrências",
                                                "Ajuda",
                                                "Ajuda/Pasta do Sistema",
                                                "Ajuda/Divulgação",
                                                "Ajuda/Divulgação/Cartazes",
                                                "Ajuda/Divulgação/Passo a Passo",
                                                "Ajuda/Divulgação/Painel Impresso Tolvek",
                                                "Ajuda/Manual",
                                                "Ajuda/Licença",
                                                "Ajuda/Tutoriais",
                                                "Ajuda/Sobre"}));

        // The user check is case-sensitive: lowercase "admin" gets no menu at all.
        TFormInicial other(nullptr, QStringLiteral("admin"));
        other.show();
        QVERIFY(MenuTree(&other).isEmpty());
    }

    void helpItemsOpenTheirDocuments() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        QStringList opened;
        // The opener records each address and reports success, so no real viewer starts.
        DocumentLinks::SetOpenerForTests([&opened](const QString& address) {
            opened << address;
            return true;
        });
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        for (const QStringList& path :
             {QStringList{"Ajuda", "Divulgação", "Cartazes"},
              QStringList{"Ajuda", "Divulgação", "Passo a Passo"},
              QStringList{"Ajuda", "Divulgação", "Painel Impresso Tolvek"},
              QStringList{"Ajuda", "Manual"}, QStringList{"Ajuda", "Tutoriais"}})
            MenuItem(&form, path)->trigger();
        // Reset before the assertions, so later tests use the normal opener.
        DocumentLinks::SetOpenerForTests({});

        // Addresses must arrive in the order the items were triggered, each ending in the
        // document's own file name.
        QCOMPARE(opened, (QStringList{DocumentLinks::Address(TDocument::Cartazes),
                                      DocumentLinks::Address(TDocument::PassoAPasso),
                                      DocumentLinks::Address(TDocument::PainelImpresso),
                                      DocumentLinks::Address(TDocument::Manual),
                                      DocumentLinks::Address(TDocument::Tutoriais)}));
        const QStringList files{"cartazes.pdf", "passoapasso.pdf", "painelimpressotolvek.pdf",
                                "manual.pdf", "tutoriais.pdf"};
        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(opened.at(i).endsWith('/' + files.at(i)), qPrintable(opened.at(i)));
        QVERIFY(f.dialogs.Texts().isEmpty());
    }

    void aboutAndProgramFolder() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();

        MenuItem(&form, {QStringLiteral("Ajuda"), QStringLiteral("Sobre")})->trigger();
        // About opens its own window. The folder item below opens through the recorder, not
        // through a modal window.
        QCOMPARE(f.modals.Shown(), QStringList{QStringLiteral("TFormSobre")});

        MenuItem(&form, {QStringLiteral("Ajuda"), QStringLiteral("Pasta do Sistema")})->trigger();
        // The system folder is the current working directory, and opening it is recorded as a
        // folder, not a program request.
        QCOMPARE(f.programs.Folders(), QStringList{QDir::currentPath()});
        QVERIFY(f.programs.Requests().isEmpty());
        QVERIFY(form.isVisible());
    }

    // Without a program that opens folders, the message says where the folder is, whole.
    void programFolderWithoutAFileManager() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        // The next launch fails with this message. The warning below shows the folder's native
        // path in full and omits the failure message.
        f.programs.FailNext(QStringLiteral("Nenhum gerenciador de arquivos"));

        MenuItem(&form, {QStringLiteral("Ajuda"), QStringLiteral("Pasta do Sistema")})->trigger();

        QCOMPARE(f.dialogs.Texts(DialogKind::Warning),
                 QStringList{QStringLiteral("Nenhum programa deste computador abriu a pasta. "
                                            "Abra-a no gerenciador de arquivos; ela está em:\n") +
                             QDir::toNativeSeparators(QDir::currentPath())});
        // Only the warning appears; no plain dialog accompanies it.
        QVERIFY(f.dialogs.Texts(DialogKind::Plain).isEmpty());
        QVERIFY(form.isVisible());
    }

    void toolsStartTheToolsProgramAndLeave() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        // The spy is attached before the click, so a finish caused by the click is counted.
        QSignalSpy finished(&form, &QDialog::finished);

        QVERIFY(Click(&form, QStringLiteral("SpeedButtonFerramentas")));

        // Exactly one launch, of trelvane.exe with -tools, not waited on. The form then finishes
        // once and hides.
        QCOMPARE(f.programs.Requests().size(), 1);
        QCOMPARE(f.programs.Requests().first().program, QStringLiteral("trelvane.exe"));
        QCOMPARE(f.programs.Requests().first().arguments, QStringList{QStringLiteral("-tools")});
        QVERIFY(!f.programs.Requests().first().wait);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!form.isVisible());
    }

    // A tools program that cannot be started leaves the administrator where they were.
    void toolsThatCannotStartKeepTheForm() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        QSignalSpy finished(&form, &QDialog::finished);
        f.programs.FailNext(QStringLiteral("Programa não encontrado: trelvane.exe"));

        QVERIFY(Click(&form, QStringLiteral("SpeedButtonFerramentas")));

        QCOMPARE(f.programs.Requests().size(), 1);
        // A failed launch shows a plain message and does not finish the form.
        QCOMPARE(f.dialogs.Texts(DialogKind::Plain),
                 QStringList{QStringLiteral("Comando não pode ser executado")});
        QCOMPARE(finished.count(), 0);
        QVERIFY(form.isVisible());
    }

    void closeItemClosesTheForm() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        QSignalSpy finished(&form, &QDialog::finished);

        MenuItem(&form, {QStringLiteral("Arquivo"), QStringLiteral("Fechar")})->trigger();

        // Fechar finishes the form once, hides it and launches nothing.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!form.isVisible());
        QVERIFY(f.programs.Requests().isEmpty());
    }

    // Escape, which closes dialogs, must not end the program and the booths it opened.
    void escapeKeepsTheFormOpen() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        QSignalSpy finished(&form, &QDialog::finished);

        // A QDialog normally rejects on Escape. A finished count of zero shows that the form
        // ignores the key.
        QTest::keyClick(&form, Qt::Key_Escape);

        QCOMPARE(finished.count(), 0);
        QVERIFY(form.isVisible());
    }

    void hoverStripFollowsTheMouse() {
        Fixture f(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(f.db);
        TFormInicial form(nullptr, QStringLiteral("ADMIN"));
        form.show();
        auto* strip = Control<QLabel>(&form, QStringLiteral("PanelSelecao"));
        // The strip and the branding corner stay hidden until a button is hovered.
        QVERIFY(!strip->isVisible());
        QVERIFY(!Control<QWidget>(&form, QStringLiteral("BrandingCorner"))->isVisible());

        const QStringList hints{"Cad. Chapas", "Cad. Eleitor", "Cad. Mes. / Pres.",
                                "Eleitores",   "Comprovante",  "Liberar",
                                "Tolvek",      "Ferramentas"};
        // Each button has its hint as tooltip and a fixed size of 100 by 88. Hovering one shows
        // the strip with that hint, the button's width and left edge, and its top at Panel2's y 96
        // in form coordinates.
        for (int i = 0; i < SpeedButtons.size(); ++i) {
            auto* button = Control<QToolButton>(&form, SpeedButtons.at(i));
            QCOMPARE(button->toolTip(), hints.at(i));
            QCOMPARE(button->size(), QSize(100, 88));
            Enter(button);
            QVERIFY(strip->isVisible());
            QCOMPARE(strip->text(), hints.at(i));
            QCOMPARE(strip->width(), button->width());
            QCOMPARE(strip->mapTo(&form, QPoint(0, 0)).x(), button->mapTo(&form, QPoint(0, 0)).x());
            // Just under the bar.
            QCOMPARE(
                strip->mapTo(&form, QPoint(0, 0)).y(),
                Control<QWidget>(&form, QStringLiteral("Panel2"))->mapTo(&form, QPoint(0, 96)).y());
            // One screenshot, taken with the third button hovered.
            if (i == 2)
                SaveShot(&form, QStringLiteral("inicial-hover.png"));
        }
        // Leaving the button keeps the strip where it is.
        QEvent leave(QEvent::Leave);
        // Sent to the last button, so the strip keeps the last hint.
        QApplication::sendEvent(Control<QToolButton>(&form, SpeedButtons.last()), &leave);
        QCOMPARE(strip->text(), hints.last());
        QVERIFY(strip->isVisible());
        // The last button sits at the right end, the others from the left.
        QVERIFY(Control<QToolButton>(&form, SpeedButtons.last())->x() >
                Control<QToolButton>(&form, SpeedButtons.at(6))->x() + 200);
    }
};

// Creates the application and runs every test slot. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestStartForm)
#include "tst_startform.moc"
