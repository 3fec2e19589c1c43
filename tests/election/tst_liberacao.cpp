/*
 * Drives the poll worker's release window against a seeded SQLite or MariaDB database and checks
 * what it shows and what it writes. Each test builds a Station. A Station owns a temporary
 * installation, a test database seeded with a shift, a start event and five voters, a recorder for
 * message boxes, and the window, which is created on first use. Tests type RAs and click buttons
 * through QTest, or call UpdateButtons, RefreshSection, RefreshBooths, ReleaseVoter and
 * CancelRelease directly instead of waiting for the window's timers. They then compare widget
 * texts, the VOTOU column and the recorded dialogs, and many cases repeat once per engine through
 * data rows.
 */
#include "core/FilesLogsUtils.h"
#include "election/FormLiberacao.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTableWidget>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ElectionSeed;

namespace {

// The information text expected whenever a lookup is tried without an open shift; the tests
// compare it whole.
const QString NoShift = QStringLiteral("Turno não está aberto!");
// Expected in Label2 right after a successful release, and kept there until a booth is seen
// holding the released voter.
const QString Released = QStringLiteral("Pode Votar! Aguarde o Término do Voto para Liberar Outro");
// The cancel question for voter 1001, passed to ExpectQuestion together with the answer the
// recorder is to give.
const QString CancelQuestion =
    QStringLiteral("Cancelar a liberação de ANA PAULA?\n\nUse somente se o eleitor ainda não "
                   "votou (por exemplo, se a cabine dele parou). Ele volta a \"NAO\" e pode ser "
                   "liberado de novo.");

// "Now" minus some seconds, by the clock the booths write with.
QString SecondsAgo(DbEngine engine, int seconds) {
    // Builds an SQL expression, not a value, so the time comes from the database's own clock and
    // not the test machine's. With 40 seconds, SQLite gets datetime('now', '-40 seconds') and
    // MariaDB gets UTC_TIMESTAMP() - INTERVAL 40 SECOND. Both read UTC, so the two engines agree.
    return engine == DbEngine::SQLite
               ? QStringLiteral("datetime('now', '-%1 seconds')").arg(seconds)
               : QStringLiteral("UTC_TIMESTAMP() - INTERVAL %1 SECOND").arg(seconds);
}

// A school day in progress: an open shift and voters in every state.
struct Station {
    // An empty shiftStatus adds no shift row at all, which is how the no-shift case is set up; the
    // default gives an open shift. If the database is not ready, nothing is seeded.
    explicit Station(DbEngine engine, const QString& shiftStatus = QStringLiteral("ABERTO"))
        : db(install, engine) {
        if (!db.IsReady())
            return;
        if (!shiftStatus.isEmpty())
            AddShift(db, shiftStatus, QStringLiteral("MARIA SOUZA"), QStringLiteral("JOAO LIMA"),
                     QStringLiteral("2024-03-05 07:30:00"));
        // The INICIADA event makes the election read as running (EM ANDAMENTO); deleting it is how
        // a test makes the election read as not started.
        AddEvent(QStringLiteral("INICIADA"));
        // The seeds cover each lookup case: 1001 and 2001 have not voted, 1002 has already voted,
        // and O'10 and O110 differ only where a LIKE underscore would match either.
        AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"));
        AddVoter(db, QStringLiteral("BRUNO DIAS"), QStringLiteral("1002"), QStringLiteral("SIM"));
        AddVoter(db, QStringLiteral("CARLA REIS"), QStringLiteral("2001"));
        AddVoter(db, QStringLiteral("DAVI O'NEIL"), QStringLiteral("O'10"));
        AddVoter(db, QStringLiteral("EVA ROCHA"), QStringLiteral("O110"));
    }

    // Every event added through the station carries the same fixed time on the shift's day.
    void AddEvent(const QString& situacao) {
        ElectionSeed::AddEvent(db, situacao, QStringLiteral("2024-03-05 07:31:00"));
    }
    void SetVotou(const QString& ra, const QString& votou) {
        ElectionSeed::SetVotou(db, ra, votou);
    }
    // Reads VOTOU straight from the database, apart from what the window shows, so tests can tell
    // the stored state from the displayed one.
    QString VotouOf(const QString& ra) { return ElectionSeed::VotouOf(db, ra); }

    // A booth row as an open (or dead) booth leaves it.
    void AddBooth(const QString& name, const QString& state, const QString& ra, int inStateFor,
                  int silentFor) {
        // Only NOME and ESTADO are bound. The voter id and both times are pasted in because they
        // are SQL fragments: a NULL keyword or the expressions from SecondsAgo. An empty ra leaves
        // ELEITOR NULL, as for a free booth; otherwise VoterId gives the voter's row id. For a
        // booth in its state for 125 seconds and silent for 2, DESDE and SINAL get expressions for
        // 125 and 2 seconds ago.
        db.Exec(QStringLiteral("insert into cabines (NOME, ESTADO, ELEITOR, DESDE, SINAL, "
                               "COMPUTADOR) values (:NOME, :ESTADO, %1, %2, %3, 'PC')")
                    .arg(ra.isEmpty() ? QStringLiteral("NULL") : QString::number(VoterId(db, ra)),
                         SecondsAgo(db.Engine(), inStateFor), SecondsAgo(db.Engine(), silentFor)),
                {{QStringLiteral("NOME"), name}, {QStringLiteral("ESTADO"), state}});
    }

    // The window, shown and active, so focus moves as a poll worker's keys move it.
    TFormLiberacao& Form() {
        // Created lazily so each test can seed or change the database before the window first
        // reads it. Activation is awaited because focus only moves between widgets of an active
        // window. A window that never activates only logs a warning.
        if (!form) {
            form = std::make_unique<TFormLiberacao>();
            form->show();
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form.get()))
                qWarning("window not active");
        }
        return *form;
    }
    // Finds widgets by object name on each call, which also builds the window if no test has done
    // so yet.
    template <class T> T* Get(const char* name) {
        return Form().findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* EditRA() { return Get<QLineEdit>("EditRA"); }
    QLineEdit* EditNomeAluno() { return Get<QLineEdit>("EditNomeAluno"); }
    QLineEdit* EditStatus() { return Get<QLineEdit>("EditStatus"); }
    QPushButton* Liberar() { return Get<QPushButton>("BitBtnLiberar"); }
    QPushButton* Cancelar() { return Get<QPushButton>("BitBtnCancelarLiberacao"); }
    QTableWidget* Cabines() { return Get<QTableWidget>("GridCabines"); }
    // Gives one string per column, with an empty string for a cell with no item, so indexes such
    // as at(3) stay valid.
    QStringList CabineRow(int row) {
        QStringList cells;
        for (int column = 0; column < Cabines()->columnCount(); ++column)
            cells << (Cabines()->item(row, column) ? Cabines()->item(row, column)->text()
                                                   : QString());
        return cells;
    }
    QString Label2() { return Get<QLabel>("Label2")->text(); }

    // The poll worker types an RA and presses Enter.
    void LookUp(const QString& ra) {
        // The field gets focus and is cleared first, so the typed keys replace any earlier RA
        // instead of being appended to it. Focus also matters because tests check where it moves
        // after the lookup.
        EditRA()->setFocus();
        EditRA()->clear();
        QTest::keyClicks(EditRA(), ra);
        QTest::keyClick(EditRA(), Qt::Key_Return);
    }

    // Declared before db, which is constructed from it, so the installation exists first and is
    // removed last. form is declared last, so the window is destroyed before the database it
    // reads.
    TempInstallation install;
    TestDatabase db;
    // Collects the message boxes shown while the station lives; tests read them with Texts, either
    // all of them or by kind.
    DialogRecorder dialogs;
    std::unique_ptr<TFormLiberacao> form;
};

} // namespace

// Each slot builds its own Station and database.
class TestLiberacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Checks the shift labels, field limits and timers of a freshly opened window, and that
    // closing the window stops Timer1. Liberar starts disabled because no voter has been looked up
    // yet.
    void windowShowsTheOpenShift() {
        Station station(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(station.db);
        TFormLiberacao& form = station.Form();
        QCOMPARE(form.windowTitle(), QStringLiteral("Liberação da Tolvek"));
        QCOMPARE(station.Get<QLabel>("LabelPresidente")->text(), QStringLiteral("MARIA SOUZA"));
        QCOMPARE(station.Get<QLabel>("LabelMesario")->text(), QStringLiteral("JOAO LIMA"));
        QCOMPARE(station.Get<QLabel>("LabelTurno")->text(), QStringLiteral("MANHA"));
        QCOMPARE(station.Get<QLabel>("LabelAbertura")->text(),
                 QStringLiteral("2024-03-05 07:30:00"));
        QCOMPARE(station.Get<QLabel>("LabelStatus")->text(), QStringLiteral("ABERTO"));
        QVERIFY(!station.Get<QLabel>("LabelFechamento")->isVisible());
        QCOMPARE(station.EditRA()->maxLength(), 9);
        QVERIFY(station.EditNomeAluno()->isReadOnly() && station.EditStatus()->isReadOnly());
        // Timer1 runs every 100 ms while the window is open; the tests below call UpdateButtons
        // themselves instead of waiting for a tick.
        QVERIFY(form.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(form.findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 100);
        QVERIFY(!station.Liberar()->isEnabled());

        form.close();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        QVERIFY(station.dialogs.Texts().isEmpty());
        SaveShot(&form, QStringLiteral("liberacao.png"));
    }

    // AddEngineRows supplies one row per database engine in an engine column, read by QFETCH
    // below.
    void releaseWithinOneTick_data() { TestEngines::AddEngineRows(); }
    // Covers a full release: lookup, then the button enabled by UpdateButtons, then one click that
    // stores LIBERADO for that RA alone and resets the fields for the next voter.
    void releaseWithinOneTick() {
        QFETCH(DbEngine, engine);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        TFormLiberacao& form = station.Form();

        station.LookUp(QStringLiteral("1001"));
        QCOMPARE(station.EditNomeAluno()->text(), QStringLiteral("ANA PAULA"));
        QCOMPARE(station.EditStatus()->text(), QStringLiteral("NAO"));
        QVERIFY(station.EditNomeAluno()->hasFocus());
        QCOMPARE(station.EditNomeAluno()->selectedText(), QStringLiteral("ANA PAULA"));
        QCOMPARE(station.Label2(), QStringLiteral("..."));
        QVERIFY(!station.Liberar()->isEnabled());
        // Liberar stays disabled until UpdateButtons runs; calling it here avoids waiting for the
        // next tick.
        form.UpdateButtons();
        QVERIFY(station.Liberar()->isEnabled());
        if (engine == DbEngine::SQLite)
            SaveShot(&form, QStringLiteral("liberacao-eleitor.png"));
        // Enter again, now in the name field, is no click on "Liberar".
        QTest::keyClick(station.EditNomeAluno(), Qt::Key_Return);
        QCOMPARE(station.VotouOf(QStringLiteral("1001")), QStringLiteral("NAO"));

        QTest::mouseClick(station.Liberar(), Qt::LeftButton);
        QCOMPARE(station.VotouOf(QStringLiteral("1001")), QStringLiteral("LIBERADO"));
        // 2001 stays NAO, which shows the update touched only the looked-up row.
        QCOMPARE(station.VotouOf(QStringLiteral("2001")), QStringLiteral("NAO"));
        QVERIFY(station.EditRA()->text().isEmpty());
        QVERIFY(station.EditNomeAluno()->text().isEmpty());
        QVERIFY(station.EditStatus()->text().isEmpty());
        QVERIFY(station.EditRA()->hasFocus());
        QCOMPARE(station.Label2(), Released);
        // After the release the button goes back to disabled, and the refresh leaves the released
        // message in place.
        form.UpdateButtons();
        QVERIFY(!station.Liberar()->isEnabled());
        QCOMPARE(station.Label2(), Released);

        // Looked up again, the voter reads as released and cannot be released twice.
        station.LookUp(QStringLiteral("1001"));
        QCOMPARE(station.EditStatus()->text(), QStringLiteral("LIBERADO"));
        form.UpdateButtons();
        QVERIFY(!station.Liberar()->isEnabled());
        // A released voter gets the same waiting message as a voter who has already voted.
        QCOMPARE(station.Label2(), QStringLiteral("Aguardando Votação"));
        QVERIFY(station.dialogs.Texts().isEmpty());
    }

    // Each row holds the RA typed, then the name, status, Liberar state and Label2 text expected
    // after the lookup and UpdateButtons. Only NAO voters enable Liberar, and an RA that matches
    // nothing leaves both fields empty.
    void lookUp_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("message");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "not voted") << "2001"
                                                     << "CARLA REIS"
                                                     << "NAO" << true << "...";
            TestEngines::NewRow(engine, "no such RA") << "9999"
                                                      << ""
                                                      << "" << false << "...";
            TestEngines::NewRow(engine, "voted") << "1002"
                                                 << "BRUNO DIAS"
                                                 << "SIM" << false << "Aguardando Votação";
            // Typed text is a LIKE pattern, bound as a value: wildcards match, quotes do not
            // end the text.
            TestEngines::NewRow(engine, "percent wildcard") << "100%"
                                                            << "ANA PAULA"
                                                            << "NAO" << true << "...";
            // _002 matches only 1002, whose VOTOU is SIM, so Liberar stays off. The row above,
            // 100%, matches both 1001 and 1002 and shows 1001.
            TestEngines::NewRow(engine, "underscore wildcard")
                << "_002"
                << "BRUNO DIAS"
                << "SIM" << false << "Aguardando Votação";
            // Typed as is, O'10 finds the voter whose RA contains the quote.
            TestEngines::NewRow(engine, "quote matches itself") << "O'10"
                                                                << "DAVI O'NEIL"
                                                                << "NAO" << true << "...";
            // Text that would alter a query built by pasting strings must match nothing here and
            // raise no error dialog.
            TestEngines::NewRow(engine, "quote is no SQL") << "' or '1'='1"
                                                           << ""
                                                           << "" << false << "...";
        }
    }
    // Types the row's RA, refreshes the buttons and compares all four outputs; no row may raise a
    // dialog.
    void lookUp() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, ra);
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(bool, enabled);
        QFETCH(QString, message);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        // left(9) matches the field's maxLength of 9, so the database sees only what a worker
        // could type: "' or '1'='1" becomes "' or '1'=".
        station.LookUp(ra.left(9));
        station.Form().UpdateButtons();
        QCOMPARE(station.EditNomeAluno()->text(), name);
        QCOMPARE(station.EditStatus()->text(), status);
        QCOMPARE(station.Liberar()->isEnabled(), enabled);
        QCOMPARE(station.Label2(), message);
        QVERIFY(station.dialogs.Texts().isEmpty());
    }

    // The empty QString reaches the Station constructor as no shift at all; FECHADO adds a closed
    // shift.
    void lookUpNeedsAnOpenShift_data() {
        QTest::addColumn<QString>("shift");
        QTest::newRow("no shift") << QString();
        QTest::newRow("shift closed") << QStringLiteral("FECHADO");
    }
    // Without an open shift, a lookup shows the NoShift box and fills nothing, and even a direct
    // ReleaseVoter call leaves 1001 at NAO.
    void lookUpNeedsAnOpenShift() {
        QFETCH(QString, shift);
        Station station(DbEngine::SQLite, shift);
        QUORVIX_USE_DATABASE(station.db);
        // Only an open shift is read: a closed one leaves the labels as empty as none, and the
        // status reads closed.
        QVERIFY(station.Get<QLabel>("LabelPresidente")->text().isEmpty());
        QCOMPARE(station.Get<QLabel>("LabelStatus")->text(), QStringLiteral("FECHADO"));
        station.LookUp(QStringLiteral("1001"));
        QCOMPARE(station.dialogs.Texts(DialogKind::Information), QStringList{NoShift});
        QVERIFY(station.EditNomeAluno()->text().isEmpty());
        QVERIFY(!station.Liberar()->isEnabled());
        // Called directly because the button is disabled, so this checks that the release path
        // refuses on its own and not just through the button state.
        station.Form().ReleaseVoter();
        QCOMPARE(station.VotouOf(QStringLiteral("1001")), QStringLiteral("NAO"));
    }

    // Another station released the voter, or the booth stored the vote, after this lookup.
    void releaseOnlyWhileStillNotVoted_data() {
        // meanwhile is the VOTOU value written behind the window's back after the lookup: SIM or
        // LIBERADO.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("meanwhile");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("voted")))
                << engine << QStringLiteral("SIM");
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("released elsewhere")))
                << engine << QStringLiteral("LIBERADO");
        }
    }
    // Liberar is enabled by the lookup of 2001 and then the row changes. ReleaseVoter must read
    // VOTOU again and refuse with a warning instead of overwriting it.
    void releaseOnlyWhileStillNotVoted() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, meanwhile);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        station.LookUp(QStringLiteral("2001"));
        station.Form().UpdateButtons();
        QVERIFY(station.Liberar()->isEnabled());
        // Written through the test's own connection, as another station would write it, so the
        // window's last lookup is now out of date.
        station.db.Exec(QStringLiteral("update eleitores set VOTOU = :V where RA = '2001'"),
                        {{QStringLiteral("V"), meanwhile}});

        station.Form().ReleaseVoter();
        QCOMPARE(station.VotouOf(QStringLiteral("2001")), meanwhile);
        QCOMPARE(
            station.dialogs.Texts(DialogKind::Warning),
            QStringList{QStringLiteral("A situação deste eleitor mudou desde a consulta (ele "
                                       "já foi liberado ou já votou). Ele não foi liberado.")});
        // The window shows the row as it is now and keeps the RA for the poll worker.
        QCOMPARE(station.EditStatus()->text(), meanwhile);
        QCOMPARE(station.EditRA()->text(), QStringLiteral("2001"));
        station.Form().UpdateButtons();
        QVERIFY(!station.Liberar()->isEnabled());
    }

    // A wildcard shows the first voter it matches; that row, and only that one, is released.
    void releaseWritesTheRowShown() {
        // O_10 matches both O'10 and O110. The window shows O'10, and the click must update only
        // that row, leaving O110 at NAO.
        Station station(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(station.db);
        station.LookUp(QStringLiteral("O_10"));
        QCOMPARE(station.EditNomeAluno()->text(), QStringLiteral("DAVI O'NEIL"));
        station.Form().UpdateButtons();
        QTest::mouseClick(station.Liberar(), Qt::LeftButton);
        QCOMPARE(station.VotouOf(QStringLiteral("O'10")), QStringLiteral("LIBERADO"));
        QCOMPARE(station.VotouOf(QStringLiteral("O110")), QStringLiteral("NAO"));
    }

    // Typing a new RA and clicking at once: leaving the field looks the new RA up first.
    void clickingRightAfterTypingLooksUpFirst() {
        Station station(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(station.db);
        station.LookUp(QStringLiteral("2001"));
        station.Form().UpdateButtons();
        QVERIFY(station.Liberar()->isEnabled());
        // setText with no Return runs no lookup, so the name and status shown still belong to
        // 2001.
        station.EditRA()->setFocus();
        station.EditRA()->setText(QStringLiteral("1002"));
        // The click takes focus from the RA field, and the lookup this triggers finds 1002 at SIM.
        // Nothing is released, and 2001, shown before, is not touched either.
        QTest::mouseClick(station.Liberar(), Qt::LeftButton);
        QCOMPARE(station.EditStatus()->text(), QStringLiteral("SIM"));
        QCOMPARE(station.VotouOf(QStringLiteral("1002")), QStringLiteral("SIM"));
        QCOMPARE(station.VotouOf(QStringLiteral("2001")), QStringLiteral("NAO"));
    }

    // The shift or the election was closed elsewhere after the lookup: the release is refused
    // with its reason, nobody is released, and the section shows the state as it is now.
    void releaseRefusedOutsideTheElection_data() {
        // change holds SQL statements separated by semicolons, and reason is the first sentence of
        // the warning. status and election are the LabelStatus and LabelEleicao texts expected
        // afterwards.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("election");
        for (DbEngine engine : TestEngines::All()) {
            // Closing the election takes a closed shift plus an ENCERRADA event row with empty RA
            // and VOTO.
            TestEngines::NewRow(engine, "closed")
                << "update turno set STATUS = 'FECHADO';insert into votacao (DATA_HORA, "
                   "RA, VOTO, SITUACAO) values ('2024-03-05 17:00:00', '', '', "
                   "'ENCERRADA')"
                << "A eleição já foi encerrada."
                << "FECHADO"
                << "ENCERRADA";
            TestEngines::NewRow(engine, "shift closed") << "update turno set STATUS = 'FECHADO'"
                                                        << "Não há turno aberto."
                                                        << "FECHADO"
                                                        << "EM ANDAMENTO";
            // Deleting the INICIADA event leaves the shift open, but the election then reads NÃO
            // INICIADA.
            TestEngines::NewRow(engine, "not started")
                << "delete from votacao where SITUACAO = 'INICIADA'"
                << "A eleição não foi iniciada."
                << "ABERTO"
                << "NÃO INICIADA";
        }
    }
    void releaseRefusedOutsideTheElection() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, change);
        QFETCH(QString, reason);
        QFETCH(QString, status);
        QFETCH(QString, election);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        // With the seeded INICIADA event, the election reads EM ANDAMENTO before anything changes.
        QCOMPARE(station.Get<QLabel>("LabelEleicao")->text(), QStringLiteral("EM ANDAMENTO"));
        station.LookUp(QStringLiteral("1001"));
        station.Form().UpdateButtons();
        QVERIFY(station.Liberar()->isEnabled());
        // Each statement runs on its own; the closed row carries two.
        for (const QString& statement : change.split(QLatin1Char(';')))
            station.db.Exec(statement);

        station.Form().ReleaseVoter();
        QCOMPARE(station.dialogs.Texts(DialogKind::Warning),
                 QStringList{reason + QStringLiteral(" O eleitor não foi liberado.")});
        QCOMPARE(station.VotouOf(QStringLiteral("1001")), QStringLiteral("NAO"));
        // The refusal also refreshes the section labels, so they show the changed state without
        // waiting for TimerSecao.
        QCOMPARE(station.Get<QLabel>("LabelStatus")->text(), status);
        QCOMPARE(station.Get<QLabel>("LabelEleicao")->text(), election);
        station.Form().UpdateButtons();
        QVERIFY(!station.Liberar()->isEnabled());
    }

    // A station opened before the close does not go on showing "ABERTO": the section follows
    // the database by itself, and lookups answer as for no open shift.
    void sectionFollowsTheDatabase_data() { TestEngines::AddEngineRows(); }
    // TimerSecao keeps the section labels in step with the database, but the test calls
    // RefreshSection itself at each step. A closed shift blanks the shift labels and sends lookups
    // to NoShift. A newly inserted open shift is picked up at the next refresh, and closing the
    // window stops the timer.
    void sectionFollowsTheDatabase() {
        QFETCH(DbEngine, engine);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        TFormLiberacao& form = station.Form();
        auto* timer = form.findChild<QTimer*>(QStringLiteral("TimerSecao"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(station.Get<QLabel>("LabelStatus")->text(), QStringLiteral("ABERTO"));

        station.db.Exec(QStringLiteral("update turno set STATUS = 'FECHADO'"));
        station.AddEvent(QStringLiteral("ENCERRADA"));
        form.RefreshSection();
        QCOMPARE(station.Get<QLabel>("LabelStatus")->text(), QStringLiteral("FECHADO"));
        QVERIFY(station.Get<QLabel>("LabelPresidente")->text().isEmpty());
        QCOMPARE(station.Get<QLabel>("LabelEleicao")->text(), QStringLiteral("ENCERRADA"));
        if (engine == DbEngine::SQLite)
            SaveShot(&form, QStringLiteral("liberacao-encerrada.png"));
        station.LookUp(QStringLiteral("1001"));
        // Texts() with no kind returns every dialog; exactly one, the NoShift box, must have
        // appeared.
        QCOMPARE(station.dialogs.Texts(), QStringList{NoShift});
        QVERIFY(station.EditNomeAluno()->text().isEmpty());

        // A new shift opened elsewhere shows up too.
        station.db.Exec(QStringLiteral("insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, "
                                       "ABERTURA, FECHAMENTO) values ('LUCIA', 'PEDRO', 'TARDE', "
                                       "'ABERTO', '2024-03-05 13:00:00', '2024-03-05 13:00:00')"));
        form.RefreshSection();
        QCOMPARE(station.Get<QLabel>("LabelPresidente")->text(), QStringLiteral("LUCIA"));
        QCOMPARE(station.Get<QLabel>("LabelStatus")->text(), QStringLiteral("ABERTO"));
        form.close();
        QVERIFY(!timer->isActive());
    }

    // Renaming eleitores makes the lookup query fail. The error appears in one dialog that starts
    // with the connection message and names the table, and the fields stay empty. Once the table
    // is back, the same window looks voters up normally.
    void databaseErrorIsShownAndTheWindowGoesOn() {
        Station station(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(station.db);
        station.Form();
        station.db.Exec(QStringLiteral("alter table eleitores rename to eleitores_fora"));
        station.LookUp(QStringLiteral("1001"));
        QCOMPARE(station.dialogs.Texts().size(), 1);
        QVERIFY(station.dialogs.Texts().first().startsWith(
            QStringLiteral("Sem conexão com banco de dados\n")));
        QVERIFY(station.dialogs.Texts().first().contains(QStringLiteral("eleitores")));
        QVERIFY(station.EditNomeAluno()->text().isEmpty());
        station.Form().UpdateButtons();
        QVERIFY(!station.Liberar()->isEnabled());
        station.db.Exec(QStringLiteral("alter table eleitores_fora rename to eleitores"));
        station.LookUp(QStringLiteral("1001"));
        QCOMPARE(station.EditNomeAluno()->text(), QStringLiteral("ANA PAULA"));
        // The count is still one, because the successful lookup adds no dialog.
        QCOMPARE(station.dialogs.Texts().size(), 1);
    }

    // The booths as the poll worker sees them: name, state, time in state, the voter served,
    // and "sem sinal" for a booth that stopped polling.
    void boothPanel_data() { TestEngines::AddEngineRows(); }
    // Four booths cover the panel's cases: free, voting with a voter, paused, and silent for 60
    // seconds. Rows come in the order they were inserted, not sorted by name: Sala 5 sits between
    // Cabine 2 and Cabine 4.
    void boothPanel() {
        QFETCH(DbEngine, engine);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        // Cabine 2 serves 2001, so that voter is set to released first.
        station.SetVotou(QStringLiteral("2001"), QStringLiteral("LIBERADO"));
        station.AddBooth(QStringLiteral("Cabine 1"), QStringLiteral("LIVRE"), QString(), 40, 1);
        station.AddBooth(QStringLiteral("Cabine 2"), QStringLiteral("VOTANDO"),
                         QStringLiteral("2001"), 125, 2);
        station.AddBooth(QStringLiteral("Sala 5"), QStringLiteral("EM PAUSA"), QString(), 2, 1);
        station.AddBooth(QStringLiteral("Cabine 4"), QStringLiteral("VOTANDO"), QString(), 4000,
                         60);
        TFormLiberacao& form = station.Form();
        QVERIFY(form.findChild<QTimer*>(QStringLiteral("TimerCabines"))->isActive());
        QCOMPARE(station.Cabines()->rowCount(), 4);
        QCOMPARE(station.CabineRow(0).mid(0, 2),
                 (QStringList{QStringLiteral("Cabine 1"), QStringLiteral("livre")}));
        // Cabine 1 has been in its state for about 40 seconds, shown in seconds. Only the unit
        // suffix is checked, because the count can move while the test runs.
        QVERIFY(station.CabineRow(0).at(2).endsWith(QStringLiteral(" s")));
        QCOMPARE(station.CabineRow(1).mid(0, 2),
                 (QStringList{QStringLiteral("Cabine 2"), QStringLiteral("votando")}));
        // 125 seconds is 2 min 5 s. Only the prefix "2 min 0" is fixed, so a second or two of test
        // time still passes.
        QVERIFY2(station.CabineRow(1).at(2).startsWith(QStringLiteral("2 min 0")),
                 qPrintable(station.CabineRow(1).at(2)));
        QCOMPARE(station.CabineRow(1).at(3), QStringLiteral("CARLA REIS"));
        QCOMPARE(station.CabineRow(2).mid(0, 2),
                 (QStringList{QStringLiteral("Sala 5"), QStringLiteral("em pausa")}));
        // Cabine 4 has been silent for 60 seconds, so its state reads "sem sinal". Its 4000
        // seconds in state are 1 h 6 min 40 s, shown as "1 h 06 min" with no seconds.
        QCOMPARE(station.CabineRow(3).mid(0, 3),
                 (QStringList{QStringLiteral("Cabine 4"), QStringLiteral("sem sinal"),
                              QStringLiteral("1 h 06 min")}));
        if (engine == DbEngine::SQLite)
            SaveShot(&form, QStringLiteral("liberacao-cabines.png"));

        // The booth closes: the panel follows at the next refresh.
        station.db.Exec(QStringLiteral("delete from cabines where NOME = 'Sala 5'"));
        // The grid drops the deleted booth at the next RefreshBooths, which is called directly
        // here.
        form.RefreshBooths();
        QCOMPARE(station.Cabines()->rowCount(), 3);
        QVERIFY(station.dialogs.Texts().isEmpty());
    }

    // After "Liberar" the station follows its voter: the booth that took it, then the vote.
    void stationFollowsItsReleaseToTheVote_data() { TestEngines::AddEngineRows(); }
    // Label2 keeps the released message until a booth row holds 1001, then names that booth. Once
    // VOTOU is SIM and the booth is free again, it shows the stored-vote message.
    void stationFollowsItsReleaseToTheVote() {
        QFETCH(DbEngine, engine);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        TFormLiberacao& form = station.Form();
        station.LookUp(QStringLiteral("1001"));
        form.UpdateButtons();
        form.ReleaseVoter();
        QCOMPARE(station.Label2(), Released);
        form.RefreshBooths();
        QCOMPARE(station.Label2(), Released);
        station.AddBooth(QStringLiteral("Cabine 3"), QStringLiteral("VOTANDO"),
                         QStringLiteral("1001"), 1, 1);
        form.RefreshBooths();
        QCOMPARE(station.Label2(), QStringLiteral("Pode Votar na Cabine 3!"));
        station.SetVotou(QStringLiteral("1001"), QStringLiteral("SIM"));
        station.db.Exec(QStringLiteral("update cabines set ELEITOR = NULL, ESTADO = 'LIVRE'"));
        form.RefreshBooths();
        QCOMPARE(station.Label2(),
                 QStringLiteral("Voto registrado. Pode liberar o próximo eleitor."));
        // The same refresh updates the grid, which now shows the booth as free.
        QCOMPARE(station.CabineRow(0).at(1), QStringLiteral("livre"));
    }

    // "Cancelar liberação" asks first (default "Não"); on Yes the voter is "NAO" again, the
    // booth that held the voter is free, and the log says so.
    void cancelRelease_data() {
        // yes chooses the answer the recorder gives to the cancel question.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<bool>("yes");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("sim"))) << engine << true;
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("não"))) << engine << false;
        }
    }
    // Cancelar is enabled only while the looked-up voter is LIBERADO. Answering No leaves VOTOU,
    // the booth's ELEITOR and the log unchanged. Answering Yes resets VOTOU to NAO, frees the
    // booth, logs the RA, name and booth, and lets the voter be released again.
    void cancelRelease() {
        QFETCH(DbEngine, engine);
        QFETCH(bool, yes);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        station.SetVotou(QStringLiteral("1001"), QStringLiteral("LIBERADO"));
        station.AddBooth(QStringLiteral("Cabine 1"), QStringLiteral("VOTANDO"),
                         QStringLiteral("1001"), 30, 30);
        TFormLiberacao& form = station.Form();
        // Before any lookup, Cancelar stays disabled even though a released voter exists.
        form.UpdateButtons();
        QVERIFY(!station.Cancelar()->isEnabled());
        station.LookUp(QStringLiteral("1001"));
        form.UpdateButtons();
        QCOMPARE(station.EditStatus()->text(), QStringLiteral("LIBERADO"));
        QVERIFY(station.Cancelar()->isEnabled());
        QVERIFY(!station.Liberar()->isEnabled());

        station.dialogs.ExpectQuestion(CancelQuestion, yes);
        QTest::mouseClick(station.Cancelar(), Qt::LeftButton);
        // An empty pending list shows the question was asked; a single recorded dialog shows no
        // other box came with it.
        QVERIFY(station.dialogs.PendingQuestions().isEmpty());
        QCOMPARE(station.dialogs.Dialogs().size(), 1);
        QCOMPARE(station.dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
        const DataSet booth =
            station.db.Select(QStringLiteral("select ESTADO, ELEITOR from cabines"));
        // The log is read from the temporary installation; if it cannot be opened, logged is
        // empty.
        QFile log(station.install.FilePath(TFilesLogsUtils::LogFileName()));
        const QString logged =
            log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        if (!yes) {
            QCOMPARE(station.VotouOf(QStringLiteral("1001")), QStringLiteral("LIBERADO"));
            // The booth still points at 1001's row id.
            QCOMPARE(booth.FieldValue(QStringLiteral("ELEITOR")).toInt(),
                     VoterId(station.db, QStringLiteral("1001")));
            QVERIFY(!logged.contains(QStringLiteral("Liberação cancelada")));
            return;
        }
        QCOMPARE(station.VotouOf(QStringLiteral("1001")), QStringLiteral("NAO"));
        QVERIFY(booth.FieldValue(QStringLiteral("ELEITOR")).isNull());
        QCOMPARE(booth.FieldByName(QStringLiteral("ESTADO")), QStringLiteral("LIVRE"));
        QCOMPARE(station.EditStatus()->text(), QStringLiteral("NAO"));
        QCOMPARE(station.Label2(), QStringLiteral("Liberação cancelada: ANA PAULA"));
        QVERIFY2(
            logged.contains(QStringLiteral("Liberação cancelada: RA 1001 - ANA PAULA (Cabine 1)")),
            qPrintable(logged));
        // The voter can be released again at once.
        form.UpdateButtons();
        QVERIFY(station.Liberar()->isEnabled());
        QVERIFY(!station.Cancelar()->isEnabled());
    }

    // The vote was stored between the lookup and the click: nothing is taken back.
    void cancelRefusedOnceTheVoteIsStored_data() { TestEngines::AddEngineRows(); }
    // The vote is stored after the lookup. Even with Yes to the question, CancelRelease reads
    // VOTOU again, warns, and leaves SIM both in the database and in the status field.
    void cancelRefusedOnceTheVoteIsStored() {
        QFETCH(DbEngine, engine);
        Station station(engine);
        QUORVIX_USE_DATABASE(station.db);
        station.SetVotou(QStringLiteral("1001"), QStringLiteral("LIBERADO"));
        TFormLiberacao& form = station.Form();
        station.LookUp(QStringLiteral("1001"));
        form.UpdateButtons();
        station.SetVotou(QStringLiteral("1001"), QStringLiteral("SIM"));
        station.dialogs.ExpectQuestion(CancelQuestion, true);
        form.CancelRelease();
        QCOMPARE(station.dialogs.Texts(DialogKind::Warning),
                 QStringList{QStringLiteral(
                     "Este eleitor já votou: a liberação não pode mais ser cancelada.")});
        QCOMPARE(station.VotouOf(QStringLiteral("1001")), QStringLiteral("SIM"));
        QCOMPARE(station.EditStatus()->text(), QStringLiteral("SIM"));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestLiberacao)
#include "tst_liberacao.moc"
