/*
 * Tests for the election window TFormIniciaEleicao, which starts an election with a zero report
 * and closes it with a tally. Most tests run once per database engine through data rows. Each test
 * builds a temporary installation and database, seeds it with the ElectionSeed helpers, and drives
 * the form by button clicks or direct calls, with the clock pinned in init. DialogRecorder
 * supplies scripted answers to questions and records every message box, while ModalRecorder
 * intercepts the text panel so its content can be checked without blocking. Expected printouts are
 * built byte for byte by Printout and compared with the files "qxz" and "qxa" and with the panel
 * text.
 */
#include "core/Clock.h"
#include "election/FormIniciaEleicao.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/PageLayout.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/FormsConfigure.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ElectionSeed;

namespace {

// Fixed time returned by Clock during every test. The timestamp line in Printout and the DATA_HORA
// assertions are written to match it.
const QDateTime Now(QDate(2023, 3, 14), QTime(10, 5, 33));
// Separator line of 67 dashes, used between every section of a printout.
const QByteArray RuleBytes(67, '-');

// A printout as the school gets it: every line ends in CR LF.
QByteArray Printout(const QByteArray& title, const QList<QByteArray>& figures,
                    const QList<QByteArray>& slates) {
    // Header block: the title, a rule, then two blank lines.
    QList<QByteArray> lines{title, RuleBytes, "", ""};
    // Each figure is followed by its own rule and a blank line.
    for (const QByteArray& figure : figures)
        lines << figure << RuleBytes << "";
    // The slates section is framed by rules: header, rule, one line per slate, rule.
    lines << "CHAPAS / CANDIDATOS: " << RuleBytes << slates << RuleBytes;
    // Trailer block: blank lines, the timestamp matching Now, a place line, and a signature block
    // closed by a rule and a name.
    lines << ""
          << ""
          << "terça-feira, 14 de março de 2023 às 10:05:33"
          << "SÃO JOSÉ - SP"
          << ""
          << ""
          << "ASSINATURA DO RESPONSÁVEL"
          << ""
          << "" << RuleBytes << "MARIA DA CONCEIÇÃO";
    // Every line, including the last one, gets CR LF, so the bytes always end in "\r\n". AsShown
    // relies on that ending.
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Tally for the AddExample data, traced as follows. There are 10 voters and 4 voted, so abstention
// is 6/10 = 60,00 %. Valid votes are 2/4 = 50,00 %, and blank and null are 1/4 = 25,00% each.
// Slate 12 has 2 of the 2 valid votes, which is 100,00 %. The blank and null lines carry no space
// before "%", exactly as the window writes them.
const QByteArray ExampleTally =
    Printout("APURAÇÃO DA QUORVIX VERSÃO: 1.3.35",
             {"TOTAL DE ELEITORES: 10", "ELEITORES QUE VOTARAM: 4", "ABSTENÇÃO: 6 - 60,00 %",
              "VOTOS VÁLIDOS: 2 - 50,00 %", "VOTOS BRANCOS: 1 - 25,00%", "VOTOS NULOS: 1 - 25,00%"},
             {"12 - CHAPA AZUL - 2 VOTOS - 100,00 %", "34 - CHAPA VERDE - 0 VOTOS - 0,00 %"});

// Returns an empty array when the file can't be opened, so a missing file never equals a non-empty
// expected printout.
QByteArray ReadFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts rows of votacao whose SITUACAO equals situacao, binding the value to :S rather than
// splicing it into the SQL.
int CountEvents(TestDatabase& db, const QString& situacao) {
    return db
        .Select(QStringLiteral("select count(*) as N from votacao where SITUACAO = :S"),
                {{QStringLiteral("S"), situacao}})
        .Value(0, QStringLiteral("N"))
        .toInt();
}

// Looks a button up by object name among the form's children.
QPushButton* Button(QWidget& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// What the text panel showed, and which dialogs had been shown before it.
struct PanelsSeen {
    // One entry per panel shown, in order.
    QStringList texts;
    // For each panel, how many dialogs DialogRecorder held at the moment it opened. This lets a
    // test check whether a message came before or after the panel.
    QList<int> dialogsBefore;
};

// Registers a handler on modal for the text panel window class. dialogs and seen are captured by
// reference, so both must outlive every panel shown during the test.
void RecordPanels(ModalRecorder& modal, const DialogRecorder& dialogs, PanelsSeen& seen,
                  const std::function<void()>& whileShown = {}) {
    // whileShown is captured by copy, so a temporary std::function can be passed.
    modal.OnWindow(QStringLiteral("TFormPainelTexto"), [&dialogs, &seen, whileShown](QDialog* f) {
        // The panel's content is read from its Memo1 plain text edit while the window is up.
        seen.texts << f->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
        seen.dialogsBefore << dialogs.Dialogs().size();
        // Runs test code at the point where the panel blocks, for example to change the database
        // mid-start or to read the form's title.
        if (whileShown)
            whileShown();
        // Returning Rejected closes the panel as if the user dismissed it.
        return int(QDialog::Rejected);
    });
}

// Turns printout bytes into the text the panel shows. Each CR LF becomes LF, and chop(1) drops the
// final "\n" left by the trailing CR LF, so the panel text has no closing newline.
QString AsShown(const QByteArray& printout) {
    QString text = QString::fromUtf8(printout);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(1);
    return text;
}

} // namespace

class TestElectionWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test sees the same clock value, so timestamps in files and rows are predictable.
    void init() {
        Clock::SetNowForTests([] { return Now; });
    }
    // An empty function removes the override, so later tests are not left on the fixed clock.
    void cleanup() { Clock::SetNowForTests({}); }

    // The look is the same on either engine: checked once.
    void windowLayout() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        TFormIniciaEleicao form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Iniciar / Encerrar Eleição"));
        QCOMPARE(form.size(), QSize(630, 290));
        QCOMPARE(TFormsConfigure::BorderStyleOf(&form), TBorderStyle::Dialog);
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("LabelTitulo"))->text(),
                 QStringLiteral("Iniciar / Encerrar Eleição"));
        QCOMPARE(Button(form, "BitBtnZeresima")->text(), QStringLiteral("Iniciar / Zerésima"));
        QCOMPARE(Button(form, "BitBtnEncerrar")->text(), QStringLiteral("Encerrar"));
        QCOMPARE(Button(form, "BitBtnVisualizarZeresima")->text(),
                 QStringLiteral("Visualizar Zerésima"));
        QCOMPARE(Button(form, "BitBtnVisualizarApuracao")->text(),
                 QStringLiteral("Visualizar Apuração"));
        form.show();
        // BitBtnIniciar exists but stays hidden, and the zero report button is what starts the
        // election.
        QVERIFY(!Button(form, "BitBtnIniciar")->isVisible());
        QVERIFY(Button(form, "BitBtnZeresima")->isEnabled());
        // Only the presence of the child object named ZQuery1 is checked.
        QVERIFY(form.findChild<QObject*>(QStringLiteral("ZQuery1")));
    }

    void startWritesTheZeroReportThenStarts_data() { TestEngines::AddEngineRows(); }
    // Full start path. The user confirms, the zero report is written to "qxz" and shown in the
    // panel, one INICIADA row is stored, an information message confirms it, and the window
    // closes.
    void startWritesTheZeroReportThenStarts() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddVoters(db, 30, 0);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA VERDE"), QStringLiteral("34"));
        AddShift(db, QStringLiteral("ABERTO"));

        DialogRecorder dialogs;
        ModalRecorder modal;
        PanelsSeen panels;
        QString titleWhileShown;
        TFormIniciaEleicao form;
        // Reads the title while the panel blocks. This proves the window shows "Aguarde..." during
        // the work and restores the title afterwards.
        RecordPanels(modal, dialogs, panels, [&] {
            titleWhileShown = form.findChild<QLabel*>(QStringLiteral("LabelTitulo"))->text();
        });
        form.show();
        // Must be set before the click, because the question is asked synchronously inside it.
        dialogs.ExpectQuestion(QStringLiteral("Iniciar a Eleição após Gerar a Zerésima?"), true);
        QTest::mouseClick(Button(form, "BitBtnZeresima"), Qt::LeftButton);

        // With 30 voters and no votes, every count and percentage is zero, while abstention reads
        // "0 - 0,00 %" instead of 30.
        const QByteArray zero = Printout(
            "ZERÉSIMA DA QUORVIX VERSÃO: 1.3.35",
            {"TOTAL DE ELEITORES: 30", "ELEITORES QUE VOTARAM: 0", "ABSTENÇÃO: 0 - 0,00 %",
             "VOTOS VÁLIDOS: 0 - 0,00 %", "VOTOS BRANCOS: 0 - 0,00%", "VOTOS NULOS: 0 - 0,00%"},
            {"12 - CHAPA AZUL - 0 VOTOS - 0,00 %", "34 - CHAPA VERDE - 0 VOTOS - 0,00 %"});
        QCOMPARE(ReadFile(QStringLiteral("qxz")), zero);
        QCOMPARE(panels.texts, QStringList{AsShown(zero)});
        QCOMPARE(titleWhileShown, QStringLiteral("Aguarde..."));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("LabelTitulo"))->text(),
                 QStringLiteral("Iniciar / Encerrar Eleição"));
        QCOMPARE(dialogs.Texts(DialogKind::Information),
                 QStringList{QStringLiteral("Eleição foi iniciada")});
        // No message appeared that the test did not expect, and the scripted question was
        // consumed.
        QVERIFY(dialogs.Unexpected().isEmpty());
        QVERIFY(dialogs.PendingQuestions().isEmpty());
        QVERIFY(!form.isVisible());

        const DataSet events = db.Select(QStringLiteral("select * from votacao"));
        QCOMPARE(events.RecordCount(), 1);
        QCOMPARE(events.Value(0, QStringLiteral("SITUACAO")).toString(),
                 QStringLiteral("INICIADA"));
        // A start event carries no RA or VOTO, only the situation and the clock's timestamp.
        QCOMPARE(events.Value(0, QStringLiteral("RA")).toString(), QString());
        QCOMPARE(events.Value(0, QStringLiteral("VOTO")).toString(), QString());
        QCOMPARE(events.Value(0, QStringLiteral("DATA_HORA")).toString(),
                 QStringLiteral("2023-03-14 10:05:33"));
        // Starting never writes the tally file.
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));

        // Starting twice is impossible: a new window opens with the start disabled and lists
        // the start.
        TFormIniciaEleicao again;
        // A window built after the start reads the stored event and disables both start buttons.
        QVERIFY(!Button(again, "BitBtnZeresima")->isEnabled());
        QVERIFY(!Button(again, "BitBtnIniciar")->isEnabled());
        const DataSet& listed =
            DataSetTableModel::Of(again.findChild<QTableView*>(QStringLiteral("DBGrid1")))->Data();
        QCOMPARE(listed.RecordCount(), 1);
        // The event grid exposes only DATA_HORA and SITUACAO, not the other votacao columns.
        QCOMPARE(listed.FieldNames(),
                 (QStringList{QStringLiteral("DATA_HORA"), QStringLiteral("SITUACAO")}));
        QCOMPARE(listed.Value(0, QStringLiteral("SITUACAO")).toString(),
                 QStringLiteral("INICIADA"));
    }

    // Rows for each engine. If no shift row exists or the shift is FECHADO, the window answers
    // with information. If a start is already stored, it answers with a warning.
    void startRefusals_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<bool>("startedElsewhere");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("no shift")))
                << engine << QString() << false << QStringLiteral("Turno precisa ser aberto")
                << int(DialogKind::Information);
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("shift closed")))
                << engine << QStringLiteral("FECHADO") << false
                << QStringLiteral("Turno precisa ser aberto") << int(DialogKind::Information);
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("started elsewhere")))
                << engine << QStringLiteral("ABERTO") << true
                << QStringLiteral("Eleição já foi iniciada.") << int(DialogKind::Warning);
        }
    }
    // Each refusal shows exactly one message, opens no panel, stores no row and writes no "qxz".
    void startRefusals() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, shift);
        QFETCH(bool, startedElsewhere);
        QFETCH(QString, message);
        QFETCH(int, kind);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddVoters(db, 3, 0);
        // An empty shift column means no turno row is created at all.
        if (!shift.isEmpty())
            AddShift(db, shift);
        DialogRecorder dialogs;
        ModalRecorder modal;
        TFormIniciaEleicao form;
        // The start is added after the form is built. The refusal therefore comes from a check
        // made when starting, not from the state the window loaded at construction.
        if (startedElsewhere)
            AddEvent(db, QStringLiteral("INICIADA"));
        // Counted after the seed, so only rows written by StartWithZeroReport would change it.
        const int rowsBefore = db.Count(QStringLiteral("votacao"));
        form.StartWithZeroReport();
        QCOMPARE(dialogs.Texts(), QStringList{message});
        QCOMPARE(int(dialogs.Dialogs().first().kind), kind);
        QVERIFY(modal.Shown().isEmpty());
        QCOMPARE(db.Count(QStringLiteral("votacao")), rowsBefore);
        QVERIFY(!QFile::exists(QStringLiteral("qxz")));
    }

    // Another station starts the election while the zero report is on screen.
    void startStepRefusesAnElectionStartedMeanwhile_data() { TestEngines::AddEngineRows(); }
    // The start event is inserted from inside the panel handler. This happens after the zero
    // report is shown and before the window records its own start.
    void startStepRefusesAnElectionStartedMeanwhile() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddVoters(db, 3, 0);
        AddShift(db, QStringLiteral("ABERTO"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        PanelsSeen panels;
        RecordPanels(modal, dialogs, panels, [&] { AddEvent(db, QStringLiteral("INICIADA")); });
        TFormIniciaEleicao form;
        dialogs.ExpectQuestion(QStringLiteral("Iniciar a Eleição após Gerar a Zerésima?"), true);
        form.StartWithZeroReport();
        // The zero report was still shown once before the refusal.
        QCOMPARE(panels.texts.size(), 1);
        // This late refusal is an information message, whereas the refusal before the question is
        // a warning.
        QCOMPARE(dialogs.Texts(DialogKind::Information),
                 QStringList{QStringLiteral("Eleição já foi iniciada.")});
        // The only INICIADA row is the one added meanwhile, so the window did not add a second
        // one.
        QCOMPARE(CountEvents(db, QStringLiteral("INICIADA")), 1);
    }

    // A start row the database refuses is not announced as a start.
    void startThatIsNotStoredIsNotAnnounced_data() { TestEngines::AddEngineRows(); }
    // A trigger makes every insert into votacao fail with the text "gravacao recusada". The SQLite
    // and MySQL-style forms differ only in syntax.
    void startThatIsNotStoredIsNotAnnounced() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("ABERTO"));
        db.Exec(engine == DbEngine::SQLite
                    ? QStringLiteral("create trigger recusa before insert on votacao begin "
                                     "select raise(abort, 'gravacao recusada'); end")
                    : QStringLiteral("create trigger recusa before insert on votacao for each "
                                     "row signal sqlstate '45000' set message_text = "
                                     "'gravacao recusada'"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        TFormIniciaEleicao form;
        dialogs.ExpectQuestion(QStringLiteral("Iniciar a Eleição após Gerar a Zerésima?"), true);
        QTest::mouseClick(Button(form, "BitBtnZeresima"), Qt::LeftButton);
        // The success message must not appear when the insert failed.
        QVERIFY(!dialogs.Texts().contains(QStringLiteral("Eleição foi iniciada")));
        const QStringList errors = dialogs.Texts(DialogKind::Error);
        QCOMPARE(errors.size(), 1);
        // The error starts with a fixed first line and includes the database's own message after
        // the line break.
        QVERIFY(errors.first().startsWith(QStringLiteral("Não foi possível salvar o registro\n")));
        QVERIFY(errors.first().contains(QStringLiteral("gravacao recusada")));
        QCOMPARE(db.Count(QStringLiteral("votacao")), 0);
    }

    void answeringNoChangesNothing_data() { TestEngines::AddEngineRows(); }
    // Answering no to either question leaves the database and files untouched and opens no panel.
    void answeringNoChangesNothing() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("ABERTO"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        TFormIniciaEleicao form;
        dialogs.ExpectQuestion(QStringLiteral("Iniciar a Eleição após Gerar a Zerésima?"), false);
        form.StartWithZeroReport();
        QCOMPARE(db.Count(QStringLiteral("votacao")), 0);
        QVERIFY(!QFile::exists(QStringLiteral("qxz")));
        QVERIFY(modal.Shown().isEmpty());

        // A start event is added so that the close can reach its question.
        AddEvent(db, QStringLiteral("INICIADA"));
        AddShift(db, QStringLiteral("FECHADO"));
        // Also closes the ABERTO shift added earlier. The close checks turno status, and any open
        // shift would block it before the question.
        db.Exec(QStringLiteral("update turno set STATUS = 'FECHADO'"));
        dialogs.ExpectQuestion(QStringLiteral("Deseja encerrar a Eleição agora?"), false);
        form.CloseElection();
        QCOMPARE(CountEvents(db, QStringLiteral("ENCERRADA")), 0);
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));
        // Proves that the close question was actually asked and answered no, rather than skipped
        // by a refusal.
        QVERIFY(dialogs.PendingQuestions().isEmpty());
    }

    // Rows for each engine. An open shift is refused with a warning, and an election never started
    // is refused with information.
    void closeRefusals_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("message");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("shift open")))
                << engine << true << true << QStringLiteral("Turno precisa ser fechado");
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("not started")))
                << engine << false << false << QStringLiteral("Eleição não foi iniciada");
        }
    }
    void closeRefusals() {
        QFETCH(DbEngine, engine);
        QFETCH(bool, shiftOpen);
        QFETCH(bool, started);
        QFETCH(QString, message);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddExample(db);
        // AddExample stores a start event, and deleting it gives the never-started case.
        if (!started)
            db.Exec(QStringLiteral("delete from votacao where SITUACAO = 'INICIADA'"));
        AddShift(db, shiftOpen ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        TFormIniciaEleicao form;
        const int rowsBefore = db.Count(QStringLiteral("votacao"));
        // No question is scripted, so a refusal must come before any question. An unexpected
        // question would show up in the recorded texts.
        QTest::mouseClick(Button(form, "BitBtnEncerrar"), Qt::LeftButton);
        QCOMPARE(dialogs.Texts(), QStringList{message});
        QCOMPARE(dialogs.Dialogs().first().kind,
                 shiftOpen ? DialogKind::Warning : DialogKind::Information);
        QCOMPARE(db.Count(QStringLiteral("votacao")), rowsBefore);
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));
        QVERIFY(modal.Shown().isEmpty());
    }

    void closeWritesTheTally_data() { TestEngines::AddEngineRows(); }
    // Full close path. Confirming writes ExampleTally to "qxa", shows it, stores one ENCERRADA
    // row, reports the end and hides the window.
    void closeWritesTheTally() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddExample(db);
        AddShift(db, QStringLiteral("FECHADO"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        PanelsSeen panels;
        RecordPanels(modal, dialogs, panels);
        TFormIniciaEleicao form;
        form.show();
        dialogs.ExpectQuestion(QStringLiteral("Deseja encerrar a Eleição agora?"), true);
        QTest::mouseClick(Button(form, "BitBtnEncerrar"), Qt::LeftButton);

        QCOMPARE(ReadFile(QStringLiteral("qxa")), ExampleTally);
        QCOMPARE(panels.texts, QStringList{AsShown(ExampleTally)});
        QCOMPARE(dialogs.Texts(), (QStringList{QStringLiteral("Deseja encerrar a Eleição agora?"),
                                               QStringLiteral("Eleição está finalizada")}));
        QCOMPARE(CountEvents(db, QStringLiteral("ENCERRADA")), 1);
        QVERIFY(!form.isVisible());

        // Shown again later without counting again: a vote added now does not change it.
        AddVote(db, QStringLiteral("12"));
        // A new window shows the stored "qxa" file. The vote added after the close must not
        // appear, so viewing reads the file and does not count again.
        TFormIniciaEleicao later;
        QTest::mouseClick(Button(later, "BitBtnVisualizarApuracao"), Qt::LeftButton);
        QCOMPARE(panels.texts.size(), 2);
        QCOMPARE(panels.texts.last(), AsShown(ExampleTally));
        QCOMPARE(ReadFile(QStringLiteral("qxa")), ExampleTally);
        const DataSet& listed =
            DataSetTableModel::Of(later.findChild<QTableView*>(QStringLiteral("DBGrid1")))->Data();
        // The event list now holds the start and the close, in that order, with the close stamped
        // by the fixed clock.
        QCOMPARE(listed.RecordCount(), 2);
        QCOMPARE(listed.Value(1, QStringLiteral("SITUACAO")).toString(),
                 QStringLiteral("ENCERRADA"));
        QCOMPARE(listed.Value(1, QStringLiteral("DATA_HORA")).toString(),
                 QStringLiteral("2023-03-14 10:05:33"));
        // Closing again is refused.
        dialogs.Clear();
        // Once an ENCERRADA row exists, a second close gets the same message as an election that
        // was never started, and no further row is stored.
        later.CloseElection();
        QCOMPARE(dialogs.Texts(), QStringList{QStringLiteral("Eleição não foi iniciada")});
        QCOMPARE(CountEvents(db, QStringLiteral("ENCERRADA")), 1);
    }

    // After "Encerrar" the file no longer keeps the order of the votes in its pages, with the
    // window and its event list open on the same connection.
    void closeLeavesTheFileRebuilt() {
        // The closing step is expected to rebuild the SQLite file. PageLayout checks that the
        // pages no longer follow the vote order.
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddEvent(db, QStringLiteral("INICIADA"));
        AddShift(db, QStringLiteral("FECHADO"));
        AddVotesOutOfOrder(db, 100);
        // Precondition: the seeded votes really are scattered out of key order. Without it, the
        // empty result below would prove nothing.
        QVERIFY(!PageLayout::OutOfKeyOrder(db.Name()).isEmpty());
        DialogRecorder dialogs;
        ModalRecorder modal;
        PanelsSeen panels;
        RecordPanels(modal, dialogs, panels);
        TFormIniciaEleicao form;
        form.show();
        dialogs.ExpectQuestion(QStringLiteral("Deseja encerrar a Eleição agora?"), true);
        QTest::mouseClick(Button(form, "BitBtnEncerrar"), Qt::LeftButton);

        QCOMPARE(CountEvents(db, QStringLiteral("ENCERRADA")), 1);
        QCOMPARE(PageLayout::OutOfKeyOrder(db.Name()), QStringList());
    }

    void tieIsToldAfterTheTally_data() { TestEngines::AddEngineRows(); }
    // Two slates with one vote each produce a tie warning. That warning is shown only after the
    // tally panel.
    void tieIsToldAfterTheTally() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        // The expected tally counts 4 voters, of whom 3 voted.
        AddVoters(db, 4, 3);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA VERDE"), QStringLiteral("34"));
        AddEvent(db, QStringLiteral("INICIADA"));
        AddVote(db, QStringLiteral("34"));
        AddVote(db, QStringLiteral("12"));
        AddVote(db, QStringLiteral("BR"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        PanelsSeen panels;
        RecordPanels(modal, dialogs, panels);
        TFormIniciaEleicao form;
        dialogs.ExpectQuestion(QStringLiteral("Deseja encerrar a Eleição agora?"), true);
        form.CloseElection();

        // Tie case traced: abstention is 1/4 = 25,00 %. Valid votes are 2/3 = 66,67 % and blank is
        // 1/3 = 33,33 %. Each slate has 1 of the 2 valid votes, which is 50,00 %.
        const QByteArray tally = Printout(
            "APURAÇÃO DA QUORVIX VERSÃO: 1.3.35",
            {"TOTAL DE ELEITORES: 4", "ELEITORES QUE VOTARAM: 3", "ABSTENÇÃO: 1 - 25,00 %",
             "VOTOS VÁLIDOS: 2 - 66,67 %", "VOTOS BRANCOS: 1 - 33,33%", "VOTOS NULOS: 0 - 0,00%"},
            {"12 - CHAPA AZUL - 1 VOTOS - 50,00 %", "34 - CHAPA VERDE - 1 VOTOS - 50,00 %"});
        QCOMPARE(ReadFile(QStringLiteral("qxa")), tally);
        QCOMPARE(dialogs.Texts(), (QStringList{QStringLiteral("Deseja encerrar a Eleição agora?"),
                                               QStringLiteral("Eleição está finalizada"),
                                               QStringLiteral("HOUVE EMPATE")}));
        // Told once the tally has been shown.
        QCOMPARE(panels.dialogsBefore, QList<int>{2});
        // The tie message is a warning, and it is the last dialog shown.
        QCOMPARE(dialogs.Dialogs().last().kind, DialogKind::Warning);
    }

    void closedElectionRebuildsTheZeroReport_data() { TestEngines::AddEngineRows(); }
    // Starting after a close asks nothing and stores nothing. It rebuilds "qxz" from the current
    // votes, so the zero report equals ExampleTally under the zero report title.
    void closedElectionRebuildsTheZeroReport() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddExample(db);
        AddEvent(db, QStringLiteral("ENCERRADA"));
        AddShift(db, QStringLiteral("ABERTO"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        PanelsSeen panels;
        RecordPanels(modal, dialogs, panels);
        TFormIniciaEleicao form;
        form.StartWithZeroReport();
        QVERIFY(dialogs.Texts().isEmpty());
        QByteArray expected = ExampleTally;
        expected.replace("APURAÇÃO DA QUORVIX", "ZERÉSIMA DA QUORVIX");
        QCOMPARE(ReadFile(QStringLiteral("qxz")), expected);
        QCOMPARE(panels.texts.size(), 1);
        // Nothing recorded: the start, four votes and the close.
        QCOMPARE(db.Count(QStringLiteral("votacao")), 6);
    }

    // The tally could not be saved at the close: viewing it builds it.
    void closedElectionWithoutItsTallyGetsOne_data() { TestEngines::AddEngineRows(); }
    // With ENCERRADA stored but no "qxa" file, viewing the tally counts the votes, writes the file
    // and shows it. No message appears and no event row is added.
    void closedElectionWithoutItsTallyGetsOne() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddExample(db);
        AddEvent(db, QStringLiteral("ENCERRADA"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        PanelsSeen panels;
        RecordPanels(modal, dialogs, panels);
        TFormIniciaEleicao form;
        QTest::mouseClick(Button(form, "BitBtnVisualizarApuracao"), Qt::LeftButton);
        QCOMPARE(ReadFile(QStringLiteral("qxa")), ExampleTally);
        QCOMPARE(panels.texts, QStringList{AsShown(ExampleTally)});
        QVERIFY(dialogs.Texts().isEmpty());
        QCOMPARE(db.Count(QStringLiteral("votacao")), 6);
    }

    // A count that fails: the window tells each failure of the count, then that the printout was
    // not saved; no file stands for a tally that does not add up.
    void failedCountIsToldAndNotSaved_data() { TestEngines::AddEngineRows(); }
    // A slate with an empty number makes the count fail.
    void failedCountIsToldAndNotSaved() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddExample(db);
        // The missing number is what the count reports as its first error.
        AddSlate(db, QStringLiteral("CHAPA SEM NÚMERO"), QString());
        AddEvent(db, QStringLiteral("ENCERRADA"));
        DialogRecorder dialogs;
        ModalRecorder modal;
        TFormIniciaEleicao form;
        QTest::mouseClick(Button(form, "BitBtnVisualizarApuracao"), Qt::LeftButton);
        QCOMPARE(
            dialogs.Texts(DialogKind::Error),
            (QStringList{QStringLiteral("A chapa \"CHAPA SEM NÚMERO\" não tem número cadastrado."),
                         QStringLiteral("A contagem dos votos falhou; o arquivo \"qxa\" não "
                                        "foi gravado.")}));
        // Both errors, and nothing else, were shown. The second one names the file left unwritten.
        QCOMPARE(dialogs.Texts().size(), 2);
        QVERIFY(!QFile::exists(QStringLiteral("qxa")));
        // No panel opens for a failed count, and the title is back to normal afterwards.
        QVERIFY(modal.Shown().isEmpty());
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("LabelTitulo"))->text(),
                 QStringLiteral("Iniciar / Encerrar Eleição"));
    }

    void viewingAPrintoutNotYetMade_data() { TestEngines::AddEngineRows(); }
    // In a fresh installation neither file exists, so each view button shows the same message
    // once.
    void viewingAPrintoutNotYetMade() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        ModalRecorder modal;
        TFormIniciaEleicao form;
        QTest::mouseClick(Button(form, "BitBtnVisualizarZeresima"), Qt::LeftButton);
        QTest::mouseClick(Button(form, "BitBtnVisualizarApuracao"), Qt::LeftButton);
        QCOMPARE(dialogs.Texts(), QStringList(2, QStringLiteral("Arquivo ainda não foi gerado.")));
        QVERIFY(modal.Shown().isEmpty());
        // Calling ShowPrintout directly for a missing file also opens no panel.
        form.ShowPrintout(QStringLiteral("qxa"));
        QVERIFY(modal.Shown().isEmpty());
    }
};

QTEST_MAIN(TestElectionWindow)
#include "tst_electionwindow.moc"
