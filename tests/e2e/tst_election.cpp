/*
 * Drives one whole election through the real windows on each engine. The administrator logs in,
 * and the start form that opens modally is handed to a Walk. The Walk registers the school, the
 * slates, the voters and the poll workers, opens the shift, starts the election, lets four of the
 * five voters vote, closes the shift and the election, then shows the tally again and leaves. Each
 * modal window is answered by a handler registered on ModalRecorder under its class name before
 * the action that opens it. DialogRecorder captures message boxes, including questions declared in
 * advance with ExpectQuestion. The clock, the sound player and the booth's end pause are replaced
 * for the run and restored in cleanup. The results are then checked against the tally file, the
 * panel texts, the stored votes and events, the voters' marks, the sounds and the dialogs.
 */
#include "admin/FormInicial.h"
#include "admin/FormLogin.h"
#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/FilesEDCrypt.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "tests/support/AdministratorAnswer.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WindowDriver.h"
#include "widgets/platform/SoundPlayer.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace WindowDriver;

namespace {

// The fixed clock value; its date and time come back in the tally's signature line.
const QDateTime ElectionDay(QDate(2024, 9, 17), QTime(14, 30, 5));
const QString Password = QStringLiteral("Urna#2024");
// The separator line of 67 dashes that the tally prints between sections.
const QByteArray Rule(67, '-');

// One pupil as the registration form is filled in; names are typed in lower case and the checks
// expect them stored in upper case.
struct Voter {
    QString serie, nome, ra, digito, vote; // vote as typed in the booth; empty: abstains
};

// Five pupils: two vote for 12, one for 34, one blank, one stays away.
const QList<Voter> Voters{
    {QStringLiteral("3a"), QStringLiteral("ana lima"), QStringLiteral("1001"), QStringLiteral("1"),
     QStringLiteral("12")},
    {QStringLiteral("3a"), QStringLiteral("bruno dias"), QStringLiteral("1002"),
     QStringLiteral("2"), QStringLiteral("34")},
    {QStringLiteral("2b"), QStringLiteral("caio souza"), QStringLiteral("1003"),
     QStringLiteral("3"), QStringLiteral("12")},
    {QStringLiteral("2b"), QStringLiteral("dora reis"), QStringLiteral("1004"), QStringLiteral("4"),
     QStringLiteral("-")},
    {QStringLiteral("1c"), QStringLiteral("eva rocha"), QStringLiteral("1005"), QStringLiteral("5"),
     QString()},
};

// The tally printout the school gets for that day, every line ended by CR LF.
QByteArray ExpectedTally() {
    // The numbers follow from Voters: 5 voters, 4 voted, so abstention is 1/5 = 20,00 %. Valid
    // votes are 3 of the 4 cast, 75,00 %, and blank is 1/4 = 25,00%. Slate 12 has 2 of the 3 valid
    // votes, 66,67 %, and slate 34 has 1/3, 33,33 %. The city, state and responsible person are
    // the values typed in RegisterSchool, in upper case.
    const QList<QByteArray> lines{"APURAÇÃO DA QUORVIX VERSÃO: 1.3.35",
                                  Rule,
                                  "",
                                  "",
                                  "TOTAL DE ELEITORES: 5",
                                  Rule,
                                  "",
                                  "ELEITORES QUE VOTARAM: 4",
                                  Rule,
                                  "",
                                  "ABSTENÇÃO: 1 - 20,00 %",
                                  Rule,
                                  "",
                                  "VOTOS VÁLIDOS: 3 - 75,00 %",
                                  Rule,
                                  "",
                                  "VOTOS BRANCOS: 1 - 25,00%",
                                  Rule,
                                  "",
                                  "VOTOS NULOS: 0 - 0,00%",
                                  Rule,
                                  "",
                                  "CHAPAS / CANDIDATOS: ",
                                  Rule,
                                  "12 - CHAPA AZUL - 2 VOTOS - 66,67 %",
                                  "34 - CHAPA VERDE - 1 VOTOS - 33,33 %",
                                  Rule,
                                  "",
                                  "",
                                  "terça-feira, 17 de setembro de 2024 às 14:30:05",
                                  "SÃO JOSÉ - SP",
                                  "",
                                  "",
                                  "ASSINATURA DO RESPONSÁVEL",
                                  "",
                                  "",
                                  Rule,
                                  "MARIA DA CONCEIÇÃO"};
    // CR LF follows every line, the last one included, so the file must end with it too.
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

QByteArray ReadFile(const QString& name) {
    QFile file(name);
    // A missing file yields an empty array, so the comparison fails with both texts shown instead
    // of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs one menu item of the start form.
void Menu(QWidget* start, const QStringList& path) {
    // MenuItem finds the action by its menu titles; when none is found the failure message shows
    // the path, e.g. "Eleições > Turno".
    QAction* action = MenuItem(start, path);
    // A failed QVERIFY returns only from this helper, so its callers must check
    // QTest::currentTestFailed(), as Walk::Run does.
    QVERIFY2(action, qPrintable(path.join(QStringLiteral(" > "))));
    action->trigger();
}

void Press(QWidget* window, const char* button) {
    // The failure message is the button's object name.
    QVERIFY2(Click(window, QString::fromLatin1(button)), button);
}

void Fields(QWidget* window, const QList<QPair<const char*, QString>>& values) {
    // Fill sets each control by object name; a failure names the control and stops the remaining
    // fields.
    for (const auto& [name, text] : values)
        QVERIFY2(Fill(window, QString::fromLatin1(name), text), name);
}

// The first row of a list, as the administrator clicks it.
void SelectFirstRow(QWidget* list) {
    // The table view inside the list window; an empty model fails here, because the later edit
    // needs a current row.
    auto* grid = list->findChild<QTableView*>();
    QVERIFY(grid && grid->model()->rowCount() > 0);
    // Making the row current is what the list's edit button acts on.
    grid->setCurrentIndex(grid->model()->index(0, 0));
}

} // namespace

class TestElection : public QObject {
    Q_OBJECT

    // Everything the administrator does between the login and leaving the start form.
    struct Walk {
        // install is declared before db, and members are built in declaration order, so the
        // installation already exists when db is built on it.
        explicit Walk(DbEngine engine) : db(install, engine) {}

        TempInstallation install;
        TestDatabase db;
        // Records every message box shown, and answers the questions declared in advance.
        DialogRecorder dialogs;
        ModalRecorder modals;
        // Filled by the panel handler in the test, in the order the panels appear.
        QStringList panelTexts;

        void RegisterSchool(QWidget* start);
        void RegisterSlates(QWidget* start);
        void RegisterVoters(QWidget* start);
        void RegisterPollWorkers(QWidget* start);
        void OpenShift(QWidget* start);
        void StartElection(QWidget* start);
        void Vote(TFormInicial* start);
        void CloseShift(QWidget* start);
        void CloseElection(QWidget* start);
        void Run(TFormInicial* start);
    };

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // Runs after each data row, so the overrides are cleared before the next engine's row.
    void cleanup() {
        Clock::SetNowForTests({});
        SoundPlayer::SetPlayerForTests({});
        TFormTolvek::SetPausaFimMs(3000);
    }

    void wholeElectionThroughTheWindows_data() { TestEngines::AddEngineRows(); }

    void wholeElectionThroughTheWindows() {
        QFETCH(DbEngine, engine);
        Walk walk(engine);
        QUORVIX_USE_DATABASE(walk.db);
        // With the clock fixed, the tally's date line matches ExpectedTally.
        Clock::SetNowForTests([] { return ElectionDay; });
        // A zero pause keeps the booth from holding its end screen, and Vote still ends the pause
        // explicitly.
        TFormTolvek::SetPausaFimMs(0);
        QStringList sounds;
        // The player records the file it is asked to play and reports that it started, so no sound
        // is played during the test.
        SoundPlayer::SetPlayerForTests([&sounds](const QString& file) {
            sounds << file;
            return SoundStarted::File;
        });
        // The administrator's password, as the one who installed it chose it.
        QCOMPARE(walk.db.Exec(QStringLiteral("update usuarios set SENHA = :S where ID = 1"),
                              {{QStringLiteral("S"), TFilesEDCrypt::New()->EncryptMD5(Password)}}),
                 1);
        // img receives the copy of the slate picture checked at the end; exemplo holds the picture
        // that the file dialog picks.
        QVERIFY(QDir(walk.install.Path()).mkpath(QStringLiteral("img")));
        QVERIFY(QDir(walk.install.Path()).mkpath(QStringLiteral("exemplo")));
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(QColor(0x1E, 0x5A, 0xA8));
        QVERIFY(picture.save(walk.install.FilePath(QStringLiteral("exemplo/azul.png"))));
        // Each text panel is answered by recording its memo and rejecting it; three are expected:
        // the zero report and the tally twice.
        walk.modals.OnWindow(QStringLiteral("TFormPainelTexto"), [&walk](QDialog* panel) {
            walk.panelTexts
                << Control<QPlainTextEdit>(panel, QStringLiteral("Memo1"))->toPlainText();
            return int(QDialog::Rejected);
        });
        bool walked = false;
        // The start form opens modally from the login, so the whole walk runs inside this handler;
        // walked becomes true only if no step failed.
        walk.modals.OnWindow(QStringLiteral("TFormInicial"), [&walk, &walked](QDialog* form) {
            walk.Run(static_cast<TFormInicial*>(form));
            walked = !QTest::currentTestFailed();
            return form->result();
        });

        TFormLogin login;
        login.show();
        QVERIFY(Type(&login, QStringLiteral("EditUsuario"), QStringLiteral("admin")));
        QVERIFY(Type(&login, QStringLiteral("EditSenha"), Password));
        // The press returns only once the start form's modal has ended and the walk is over.
        Press(&login, "BitBtnEntrar");

        QVERIFY(walked);
        QVERIFY(!login.isVisible());
        // The tally is read from a relative path, the same one that CloseElection checks for.
        const QByteArray tally = ReadFile(QStringLiteral("qxa"));
        QCOMPARE(tally, ExpectedTally());
        // The tally was shown at the close and again from the menu, as written.
        const QString shown =
            QString::fromUtf8(tally).replace(QStringLiteral("\r\n"), "\n").trimmed();
        QCOMPARE(walk.panelTexts.size(), 3); // zero report, tally, tally again
        QVERIFY(walk.panelTexts.at(0).startsWith(QStringLiteral("ZERÉSIMA DA QUORVIX")));
        QCOMPARE(walk.panelTexts.at(1).trimmed(), shown);
        QCOMPARE(walk.panelTexts.at(2).trimmed(), shown);

        // Every vote stored once, none naming its voter nor keeping the order of voting (the
        // vote rows' IDs are random); the events in their order; every voter who voted marked.
        const DataSet votes =
            walk.db.Select(QStringLiteral("select RA, VOTO, SITUACAO from votacao order by ID"));
        QStringList stored;
        QStringList events;
        for (int row = 0; row < votes.RecordCount(); ++row) {
            // Every row, vote or event, must leave RA empty.
            QCOMPARE(votes.Value(row, QStringLiteral("RA")).toString(), QString());
            const QString event = votes.Value(row, QStringLiteral("SITUACAO")).toString();
            // A row with an empty SITUACAO is a vote; any other row is an election event.
            if (event.isEmpty())
                stored << votes.Value(row, QStringLiteral("VOTO")).toString();
            else
                events << event;
        }
        // The vote rows' IDs are random, so the votes are sorted before the comparison; a vote
        // typed as "-" is stored as "BR".
        stored.sort();
        QCOMPARE(stored, (QStringList{"12", "12", "34", "BR"}));
        QCOMPARE(events, (QStringList{"INICIADA", "ENCERRADA"}));
        const DataSet voters =
            walk.db.Select(QStringLiteral("select NOME, VOTOU from eleitores order by RA"));
        QStringList marks;
        for (int row = 0; row < voters.RecordCount(); ++row)
            marks << voters.Value(row, QStringLiteral("NOME")).toString() + '=' +
                         voters.Value(row, QStringLiteral("VOTOU")).toString();
        // Ordering by RA gives the registration order; only the fifth voter, who never reached the
        // booth, is marked NAO.
        QCOMPARE(marks, (QStringList{"ANA LIMA=SIM", "BRUNO DIAS=SIM", "CAIO SOUZA=SIM",
                                     "DORA REIS=SIM", "EVA ROCHA=NAO"}));
        // Four sounds, as many as the voters who vote.
        QCOMPARE(sounds.size(), 4);
        // The picture is copied under img, named after the slate's description in upper case.
        QVERIFY(QFile::exists(walk.install.FilePath(QStringLiteral("img/CHAPA AZUL.png"))));
        // Unexpected holds the dialogs shown without being expected, and PendingQuestions the
        // expected questions that never came.
        QVERIFY2(walk.dialogs.Unexpected().isEmpty(),
                 qPrintable(walk.dialogs.Unexpected().join(" | ")));
        QVERIFY(walk.dialogs.PendingQuestions().isEmpty());
        // Enter never confirms a question of the election: "Não" is every one's default.
        for (const DialogRecorder::Dialog& dialog : walk.dialogs.Dialogs()) {
            // Every question must default to No, so a stray Enter cannot confirm it.
            if (dialog.kind == DialogKind::Question)
                QCOMPARE(dialog.defaultAnswer, ModalResult::No);
        }
        QCOMPARE(walk.dialogs.Texts(DialogKind::Error), QStringList());
        QCOMPARE(walk.dialogs.Texts(DialogKind::Warning), QStringList());
        // Four information messages in this order: shift opened, election started, shift closed,
        // election finished.
        QCOMPARE(walk.dialogs.Texts(DialogKind::Information),
                 (QStringList{QStringLiteral("Turno está Aberto."),
                              QStringLiteral("Eleição foi iniciada"),
                              QStringLiteral("Turno está Fechado."),
                              QStringLiteral("Eleição está finalizada")}));
    }
};

void TestElection::Walk::Run(TFormInicial* start) {
    // Each step builds on the one before: the walk stops at the first that fails.
    const QList<std::function<void()>> steps{
        [&] { RegisterSchool(start); }, [&] { RegisterSlates(start); },
        [&] { RegisterVoters(start); }, [&] { RegisterPollWorkers(start); },
        [&] { OpenShift(start); },      [&] { StartElection(start); },
        [&] { Vote(start); },           [&] { CloseShift(start); },
        [&] { CloseElection(start); }};
    // Each step assumes the data of the ones before it.
    for (const auto& step : steps) {
        step();
        if (QTest::currentTestFailed())
            return;
    }
    // The tally again, from the menu; then the administrator leaves.
    Menu(start, {QStringLiteral("Eleições"), QStringLiteral("Apuração dos Votos")});
    Menu(start, {QStringLiteral("Arquivo"), QStringLiteral("Fechar")});
    QVERIFY(!start->isVisible());
}

void TestElection::Walk::RegisterSchool(QWidget* start) {
    // Inserting from the list opens the registration form modally, which the next handler answers
    // before this one returns.
    modals.OnWindow(QStringLiteral("TFormBuscaInstituicao"), [](QDialog* list) {
        Press(list, "BitBtnInserir");
        return list->result();
    });
    // Values are typed in lower case; the tally shows the city and the responsible person in upper
    // case.
    modals.OnWindow(QStringLiteral("TFormCadastroEscola"), [](QDialog* form) {
        Fields(form, {{"EditNOME", QStringLiteral("escola estadual")},
                      {"EditTITULO", QStringLiteral("grêmio 2024")},
                      {"EditCIDADE", QStringLiteral("são josé")},
                      {"ComboBoxUF", QStringLiteral("sp")},
                      {"EditRESPONSAVEL", QStringLiteral("maria da conceição")},
                      {"EditEMAIL", QStringLiteral("escola@exemplo.com")},
                      {"MaskEditTELEFONE", QStringLiteral("12345678901")}});
        Press(form, "BitBtnSalvar");
        return form->result();
    });
    Menu(start,
         {QStringLiteral("Registros"), QStringLiteral("Buscas"), QStringLiteral("Instituição")});
    QCOMPARE(db.Count(QStringLiteral("instituicao")), 1);
    // The receipts to hand out, printed with the school just registered.
    modals.OnWindow(QStringLiteral("QPrintPreviewDialog"),
                    [](QDialog*) { return int(QDialog::Rejected); });
    Press(start, "SpeedButtonComprovante");
    QCOMPARE(modals.Shown().count(QStringLiteral("QPrintPreviewDialog")), 1);
}

void TestElection::Walk::RegisterSlates(QWidget* start) {
    const QString sample = install.FilePath(QStringLiteral("exemplo/azul.png"));
    // Only the first slate presses the load button, which opens this file dialog; the dialog picks
    // the sample picture and is accepted.
    modals.OnWindow(QStringLiteral("QFileDialog"), [sample](QDialog* chooser) {
        static_cast<QFileDialog*>(chooser)->selectFile(sample);
        return int(QDialog::Accepted);
    });
    for (const auto& [description, number, withPicture] :
         {std::tuple{QStringLiteral("chapa azul"), QStringLiteral("12"), true},
          std::tuple{QStringLiteral("chapa verde"), QStringLiteral("34"), false}}) {
        // The handler is registered again before each press so that it fills that slate's values.
        // Structured bindings cannot be captured directly before C++20, so they are copied in
        // through init-captures.
        modals.OnWindow(
            QStringLiteral("TFormCadastroChapas"),
            [description = description, number = number, withPicture = withPicture](QDialog* form) {
                Fields(form, {{"EditDESCRICAO", description}, {"EditNUMERO", number}});
                if (withPicture)
                    Press(form, "BitBtnCarregar");
                Press(form, "BitBtnSalvar");
                return form->result();
            });
        Press(start, "SpeedButtonTolvekCadastroChapas");
    }
    QCOMPARE(db.Count(QStringLiteral("chapas")), 2);
}

void TestElection::Walk::RegisterVoters(QWidget* start) {
    for (const Voter& voter : Voters) {
        // The voter is captured by value, because the handler runs after the loop has moved on.
        modals.OnWindow(QStringLiteral("TFormCadastroEleitores"), [voter](QDialog* form) {
            Fields(form, {{"ComboBoxSERIE", voter.serie},
                          {"EditNOME", voter.nome},
                          {"EditRA", voter.ra},
                          {"EditDIGITO", voter.digito}});
            Press(form, "BitBtnSalvar");
            return form->result();
        });
        Press(start, "SpeedButtonTolvekCadastroEleitor");
    }
    // All five voters must be stored, the abstainer included.
    QCOMPARE(db.Count(QStringLiteral("eleitores")), Voters.size());
}

void TestElection::Walk::RegisterPollWorkers(QWidget* start) {
    for (const auto& [name, function] :
         {std::pair{QStringLiteral("ana lima"), QStringLiteral("PRESIDENTE")},
          std::pair{QStringLiteral("bruno dias"), QStringLiteral("MESARIO")}}) {
        // The names are chosen from the voters just registered, one as president and one as poll
        // worker.
        modals.OnWindow(QStringLiteral("TFormCadastroMesario"),
                        [name = name, function = function](QDialog* form) {
                            Fields(form, {{"ComboBoxNOME", name}, {"ComboBoxFUNCAO", function}});
                            Press(form, "BitBtnSalvar");
                            return form->result();
                        });
        Press(start, "SpeedButtonTolvekCadastroMesarioPresidente");
    }
    QCOMPARE(db.Count(QStringLiteral("mesario")), 2);
}

void TestElection::Walk::OpenShift(QWidget* start) {
    modals.OnWindow(QStringLiteral("TFormBuscaTurno"), [](QDialog* list) {
        Press(list, "BitBtnInserir");
        return list->result();
    });
    // The president, the poll worker and the shift are chosen, and the open button sets the
    // shift's STATUS to ABERTO.
    modals.OnWindow(QStringLiteral("TFormCadastroTurno"), [](QDialog* form) {
        Fields(form, {{"ComboBoxPRESIDENTE", QStringLiteral("ana lima")},
                      {"ComboBoxMESARIO", QStringLiteral("bruno dias")},
                      {"ComboBoxTURNO", QStringLiteral("manha")}});
        Press(form, "BitBtnAbrir");
        return form->result();
    });
    Menu(start, {QStringLiteral("Eleições"), QStringLiteral("Turno")});
    QCOMPARE(db.Select(QStringLiteral("select STATUS from turno")).FieldByName("STATUS"),
             QStringLiteral("ABERTO"));
}

void TestElection::Walk::StartElection(QWidget* start) {
    // The booth cannot be opened before the election starts.
    QVERIFY(!Control<QToolButton>(start, QStringLiteral("SpeedButtonTolvek"))->isEnabled());
    modals.OnWindow(QStringLiteral("TFormIniciaEleicao"), [this](QDialog* form) {
        // The question raised by the zero-report button is declared before the press, so
        // DialogRecorder can answer it when it appears.
        dialogs.ExpectQuestion(QStringLiteral("Iniciar a Eleição após Gerar a Zerésima?"), true);
        Press(form, "BitBtnZeresima");
        return form->result();
    });
    Menu(start, {QStringLiteral("Eleições"), QStringLiteral("Iniciar / Encerrar Eleição")});
    // The file must exist once the election has started.
    QVERIFY(QFile::exists(QStringLiteral("qxz")));
    // The start form now lets voters through and keeps the registries shut.
    QVERIFY(Control<QToolButton>(start, QStringLiteral("SpeedButtonTolvek"))->isEnabled());
    QVERIFY(Control<QToolButton>(start, QStringLiteral("SpeedButtonLiberar"))->isEnabled());
    QVERIFY(!Control<QToolButton>(start, QStringLiteral("SpeedButtonTolvekCadastroChapas"))
                 ->isEnabled());
}

void TestElection::Walk::Vote(TFormInicial* start) {
    // Both windows open as children of the start form, where they are found next.
    Press(start, "SpeedButtonLiberar");
    Press(start, "SpeedButtonTolvek");
    auto* station = start->findChild<TFormLiberacao*>();
    auto* booth = start->findChild<TFormTolvek*>();
    QVERIFY(station && booth);
    // The voter without a vote is skipped, which leaves one abstention.
    for (const Voter& voter : Voters) {
        if (voter.vote.isEmpty())
            continue;
        // The poll worker lets the pupil through ...
        station->activateWindow();
        // Waiting for activation makes the typed keys reach the station.
        QVERIFY(QTest::qWaitForWindowActive(station));
        auto* ra = Control<QLineEdit>(station, QStringLiteral("EditRA"));
        ra->setFocus();
        Type(ra, voter.ra);
        // Return looks the RA up; the station then shows the pupil's name in upper case.
        QTest::keyClick(ra, Qt::Key_Return);
        QCOMPARE(Control<QLineEdit>(station, QStringLiteral("EditNomeAluno"))->text(),
                 voter.nome.toUpper());
        // The buttons are updated explicitly so that the release button is enabled before it is
        // pressed.
        station->UpdateButtons();
        Press(station, "BitBtnLiberar");
        // ... whom the booth finds at its next poll, and who votes there.
        booth->Poll();
        // Each character of the vote is sent as a key, "-" included, then Return confirms it.
        for (QChar key : voter.vote)
            QTest::keyClick(booth, key.toLatin1());
        QTest::keyClick(booth, Qt::Key_Return);
        // Ending the pause at once readies the booth for the next voter.
        booth->EndFimPause();
    }
    // The booth kept the start form locked; only the administrator closes it.
    QVERIFY(!start->isEnabled());
    // Closing the booth requires the administrator's credentials, which are answered with the
    // password set at the start.
    AdministratorAnswer::Answer(modals, QStringLiteral("ADMIN"), Password);
    booth->close();
    QVERIFY(!booth->isVisible());
    QVERIFY(start->isEnabled());
    station->close();
}

void TestElection::Walk::CloseShift(QWidget* start) {
    modals.OnWindow(QStringLiteral("TFormBuscaTurno"), [](QDialog* list) {
        // The shift opened earlier is the only row, so the first row is the one to close.
        SelectFirstRow(list);
        Press(list, "BitBtnEditar");
        return list->result();
    });
    modals.OnWindow(QStringLiteral("TFormCadastroTurno"), [this](QDialog* form) {
        // The question names the shift shown in the form, so its text is built from the combo box.
        dialogs.ExpectQuestion(
            QStringLiteral("Fechar o turno ") +
                Control<QComboBox>(form, QStringLiteral("ComboBoxTURNO"))->currentText() +
                QLatin1Char('?'),
            true);
        Press(form, "BitBtnFechar");
        return form->result();
    });
    Menu(start, {QStringLiteral("Eleições"), QStringLiteral("Turno")});
    // The close button must leave STATUS as FECHADO.
    QCOMPARE(db.Select(QStringLiteral("select STATUS from turno")).FieldByName("STATUS"),
             QStringLiteral("FECHADO"));
}

void TestElection::Walk::CloseElection(QWidget* start) {
    modals.OnWindow(QStringLiteral("TFormIniciaEleicao"), [this](QDialog* form) {
        // The question raised by the close button is declared before the press.
        dialogs.ExpectQuestion(QStringLiteral("Deseja encerrar a Eleição agora?"), true);
        Press(form, "BitBtnEncerrar");
        return form->result();
    });
    Menu(start, {QStringLiteral("Eleições"), QStringLiteral("Iniciar / Encerrar Eleição")});
    // The tally file that the test compares later must exist once the election is closed.
    QVERIFY(QFile::exists(QStringLiteral("qxa")));
    // Once the election is closed, the booth cannot be opened again.
    QVERIFY(!Control<QToolButton>(start, QStringLiteral("SpeedButtonTolvek"))->isEnabled());
}

// The walk shows real windows, so the test needs a full GUI application.
QTEST_MAIN(TestElection)
#include "tst_election.moc"
