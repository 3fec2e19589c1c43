/*
 * Tests a training booth on which pupils practise voting during a running election, on SQLite and
 * MariaDB, checking that it stores nothing. Each test builds a Practice fixture holding a
 * temporary installation, a seeded database and the booth window, created on first use. Type and
 * Vote press keys on that window and read the FIM panel, then EndFimPause readies it for the next
 * pupil. To show that nothing is written, ReadOnlyConnections makes the program's connections
 * refuse writes. Afterwards the SQLite file hash, or the MariaDB counters from WriteCounters, must
 * be unchanged. Other tests run the election's booth beside it and cover sample slates, contrast,
 * audio and closing.
 */
#include "core/db/DbConnections.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "election/FormUrnaTreinamento.h"
#include "election/KeypadPanel.h"
#include "tests/election/SpeechRecorder.h"
#include "tests/support/AdministratorAnswer.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/PictureContrast.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ElectionSeed;

namespace {

// A school in the middle of its election: two slates, a voter released to the booths and one
// waiting; or, with `election` false, a database as installed (no school, slate or shift).
struct Practice {
    // SetPausaFimMs is set before any booth exists, and with election false the database stays as
    // installed. Otherwise the database gets a running election, slates 12 and 7, voter 1001
    // already LIBERADO, and 1002 not yet released.
    explicit Practice(DbEngine engine, bool election = true) : db(install, engine) {
        TFormTolvek::SetPausaFimMs(3000);
        if (!db.IsReady() || !election)
            return;
        AddRunningElection(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"),
                 QStringLiteral("LIBERADO"));
        AddVoter(db, QStringLiteral("BRUNO DIAS"), QStringLiteral("1002"));
    }

    // Created lazily so a test can change the database first. Activation is not awaited, because
    // QTest sends keys straight to the window.
    TFormUrnaTreinamento& Booth() {
        if (!booth) {
            booth = std::make_unique<TFormUrnaTreinamento>();
            booth->show();
        }
        return *booth;
    }
    QString Text(const char* name) {
        return Booth().findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // An enabled Panel15 is taken to mean the keypad accepts keys.
    bool KeypadOpen() {
        return Booth().findChild<QWidget*>(QStringLiteral("Panel15"))->isEnabled();
    }
    // A visible Panel20 means the FIM screen is up.
    bool FimShown() { return Booth().findChild<QWidget*>(QStringLiteral("Panel20"))->isVisible(); }
    void Type(const QString& keys) {
        // \r is sent as Return, and every other character as its Latin-1 key. So "-" is the blank
        // key, and "," discards the digits typed so far, as the row 99,7 shows by ending on slate
        // 7.
        for (QChar key : keys) {
            if (key == QLatin1Char('\r'))
                QTest::keyClick(&Booth(), Qt::Key_Return);
            else
                QTest::keyClick(&Booth(), key.toLatin1());
        }
    }
    // A pupil's whole vote: the keys, CONFIRMA, what "FIM" says, and the booth ready again.
    QString Vote(const QString& keys) {
        // Returns "<sem FIM>" when CONFIRMA did not reach the FIM screen, so a failed vote shows
        // in the comparison message instead of as an empty string. EndFimPause then readies the
        // booth for the next pupil.
        Type(keys + QStringLiteral("\r"));
        if (!FimShown())
            return QStringLiteral("<sem FIM>");
        const QString shown = Text("LabelResultado");
        Booth().EndFimPause();
        return shown;
    }
    int Votes() {
        // Event rows carry an empty VOTO, so only rows holding a vote are counted.
        return db.Select(QStringLiteral("select count(*) as N from votacao where VOTO <> ''"))
            .FieldValue(QStringLiteral("N"))
            .toInt();
    }

    // install comes before db, which is built from it; booth comes last, so the window is
    // destroyed before the database it reads.
    TempInstallation install;
    TestDatabase db;
    DialogRecorder dialogs;
    std::unique_ptr<TFormUrnaTreinamento> booth;
};

// An unreadable file gives an empty array, which the test rejects beforehand, so two failed reads
// cannot compare equal.
QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Every kind of statement that changes a MariaDB server, as the server counts them for each of
// the program's own sessions (the server's totals also count the tests running beside this one),
// with each session's id: a new session would start its counts again.
QHash<QString, qlonglong> WriteCounters() {
    // Twelve statement kinds; with the session id, each open connection adds up to 13 entries.
    static const QStringList kinds = {"Com_insert",       "Com_insert_select",  "Com_update",
                                      "Com_update_multi", "Com_delete",         "Com_delete_multi",
                                      "Com_replace",      "Com_replace_select", "Com_create_table",
                                      "Com_alter_table",  "Com_drop_table",     "Com_truncate"};
    QHash<QString, qlonglong> counters;
    // Keys carry the role's number as a prefix, so the two connections' counters stay apart.
    for (ConnectionRole role : {ConnectionRole::Record, ConnectionRole::Form}) {
        QSqlDatabase db = DbConnections::Current(role);
        if (!db.isOpen())
            continue;
        const QString prefix = QString::number(static_cast<int>(role)) + QLatin1Char('/');
        QSqlQuery query(db);
        // A reconnect gets a new connection id, so the before and after hashes differ even if the
        // new session's counts are all zero.
        if (query.exec(QStringLiteral("select connection_id()")) && query.next())
            counters[prefix + QStringLiteral("session")] = query.value(0).toLongLong();
        // Session status counts only this connection's statements. The backslash makes the
        // underscore literal in the LIKE pattern.
        if (!query.exec(QStringLiteral("show session status like 'Com\\_%'")))
            continue;
        while (query.next()) {
            const QString name = query.value(0).toString();
            if (kinds.contains(name))
                counters[prefix + name] = query.value(1).toLongLong();
        }
    }
    return counters;
}

// The program's own two connections refuse every write from now on, until Restore.
struct ReadOnlyConnections {
    // Makes both connections read-only on construction and restores them on destruction, so
    // leaving the scope, even through a failed QVERIFY, allows writes again.
    explicit ReadOnlyConnections(DbEngine engine) : engine(engine) { Set(true); }
    ~ReadOnlyConnections() { Set(false); }
    void Set(bool readOnly) {
        for (ConnectionRole role : {ConnectionRole::Record, ConnectionRole::Form}) {
            QSqlDatabase db = DbConnections::Current(role);
            if (!db.isOpen())
                continue;
            QSqlQuery query(db);
            const QString statement =
                engine == DbEngine::SQLite
                    ? QStringLiteral("PRAGMA query_only = %1").arg(readOnly ? 1 : 0)
                    : QStringLiteral("SET SESSION TRANSACTION %1")
                          .arg(readOnly ? QStringLiteral("READ ONLY")
                                        : QStringLiteral("READ WRITE"));
            // set counts the statements that succeeded; the test requires at least one, so it
            // fails if neither connection could be made read-only.
            if (!query.exec(statement))
                qWarning() << statement << query.lastError().text();
            else
                ++set;
        }
    }
    DbEngine engine;
    int set = 0;
};

} // namespace

class TestPracticeBooth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A pupil's vote, key by key, and what "FIM" says the election's booth would have stored.
    void practiceVote_data() {
        // keys are typed before CONFIRMA; shown is LabelVoto after typing, and result is the FIM
        // text.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("result");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "slate") << "12"
                                                 << "CHAPA AZUL"
                                                 << "Você votou em 12 – CHAPA AZUL";
            // 99 is no slate, so it reads as a null vote.
            TestEngines::NewRow(engine, "null number") << "99"
                                                       << "NULO"
                                                       << "Voto nulo";
            TestEngines::NewRow(engine, "blank") << "-"
                                                 << "BRANCO"
                                                 << "Voto em branco";
            // The comma discards 99, then 7 selects CHAPA SETE.
            TestEngines::NewRow(engine, "corrected") << "99,7"
                                                     << "CHAPA SETE"
                                                     << "Você votou em 7 – CHAPA SETE";
        }
    }
    // Checks the training band, and that the booth takes no released voter even when Poll is
    // called by hand. It also checks the FIM text for each row and the reset for the next pupil,
    // and that no vote, VOTOU change or booth row results.
    void practiceVote() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, result);
        Practice practice(engine);
        QUORVIX_USE_DATABASE(practice.db);
        TFormUrnaTreinamento& booth = practice.Booth();
        QCOMPARE(booth.windowTitle(), QStringLiteral("Urna de treinamento"));
        QCOMPARE(practice.Text("LabelTreinamento"),
                 QStringLiteral("TREINAMENTO — este voto não vale"));
        QVERIFY(booth.findChild<QWidget*>(QStringLiteral("PanelTreinamento"))->isVisible());
        // Nobody is released to it: the keypad is open at once, and it never polls.
        QVERIFY(practice.KeypadOpen());
        QVERIFY(!booth.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        // Timer1 is idle, so Poll is called directly; 1001 is LIBERADO, yet Label11 keeps the
        // training text.
        booth.Poll();
        QCOMPARE(practice.Text("Label11"), QStringLiteral("ALUNO EM TREINAMENTO"));
        QCOMPARE(practice.Text("LabelNomeEscola"), QStringLiteral("ESCOLA ESTADUAL RIO CLARO"));

        practice.Type(keys);
        QCOMPARE(practice.Text("LabelVoto"), shown);
        practice.Type(QStringLiteral("\r"));
        QVERIFY(practice.FimShown());
        QCOMPARE(practice.Text("LabelResultado"), result);
        // The FIM title must contain "gravaria", the conditional form.
        QVERIFY(practice.Text("LabelResultadoTitulo").contains(QStringLiteral("gravaria")));
        QVERIFY(!practice.KeypadOpen());

        booth.EndFimPause();
        // Ready for the next pupil, with nothing of this one left.
        QVERIFY(!practice.FimShown());
        QVERIFY(practice.KeypadOpen());
        QVERIFY(practice.Text("PanelNumeroUm").isEmpty());
        QCOMPARE(practice.Text("LabelVoto"), QStringLiteral("..."));
        QVERIFY(practice.Text("LabelResultado").isEmpty());

        // Nothing stored, nobody claimed, no booth row.
        QCOMPARE(practice.Votes(), 0);
        // 1001 stays LIBERADO: the practice booth did not claim the voter the election's booth
        // would serve.
        QCOMPARE(VotouOf(practice.db, QStringLiteral("1001")), QStringLiteral("LIBERADO"));
        QCOMPARE(practice.db.Count(QStringLiteral("cabines")), 0);
        QVERIFY2(practice.dialogs.Texts().isEmpty(),
                 qPrintable(practice.dialogs.Texts().join(QLatin1Char('|'))));
    }

    // Three pupils in a row during a running election, with the program's connections refusing
    // every write: nothing is written (the SQLite file keeps its bytes; the MariaDB server counts
    // no changing statement), and each pupil sees what the booth would have stored.
    void practiceWritesNothing_data() { TestEngines::AddEngineRows(); }
    // Hashes the SQLite file before the booth exists, then casts three votes under read-only
    // connections. Afterwards the file bytes, or the MariaDB counters, must match, and the booth
    // must stay visible with no dialog.
    void practiceWritesNothing() {
        QFETCH(DbEngine, engine);
        Practice practice(engine);
        QUORVIX_USE_DATABASE(practice.db);
        const QByteArray before =
            engine == DbEngine::SQLite ? FileHash(practice.db.Name()) : QByteArray();
        QVERIFY(engine != DbEngine::SQLite || !before.isEmpty());
        TFormUrnaTreinamento& booth = practice.Booth();
        const QHash<QString, qlonglong> counted =
            engine == DbEngine::MariaDB ? WriteCounters() : QHash<QString, qlonglong>();
        // The counters are read after the booth is built, so only what the votes below do is
        // compared; at least 13 entries means one connection gave its session id and all twelve
        // kinds.
        QVERIFY(engine != DbEngine::MariaDB || counted.size() >= 13);
        {
            ReadOnlyConnections readOnly(engine);
            QVERIFY(readOnly.set >= 1);
            QCOMPARE(practice.Vote(QStringLiteral("12")),
                     QStringLiteral("Você votou em 12 – CHAPA AZUL"));
            QCOMPARE(practice.Vote(QStringLiteral("-")), QStringLiteral("Voto em branco"));
            QCOMPARE(practice.Vote(QStringLiteral("98")), QStringLiteral("Voto nulo"));
            QVERIFY(booth.isVisible());
            QVERIFY2(practice.dialogs.Texts().isEmpty(),
                     qPrintable(practice.dialogs.Texts().join(QLatin1Char('|'))));
        }
        // This runs after readOnly is destroyed. Restoring write mode adds no counted statement
        // and does not change the file.
        if (engine == DbEngine::SQLite)
            QCOMPARE(FileHash(practice.db.Name()), before);
        else
            QCOMPARE(WriteCounters(), counted);
        QCOMPARE(practice.Votes(), 0);
        QCOMPARE(practice.db.Count(QStringLiteral("cabines")), 0);
    }

    // The election's booth on the same database goes on as usual meanwhile: it serves and stores
    // its released voters, and the practice booth never shows nor takes one.
    void realBoothMeanwhileStoresItsVoters_data() { TestEngines::AddEngineRows(); }
    // A TFormTolvek runs beside the practice booth on the same database, with practice votes
    // placed between its key presses. The real booth serves 1001, then 1002 once released, stores
    // 12 and a blank, and sets both voters to SIM. The practice booth keeps the training text
    // after Poll, and cabines holds only the real booth's row.
    void realBoothMeanwhileStoresItsVoters() {
        QFETCH(DbEngine, engine);
        Practice practice(engine);
        QUORVIX_USE_DATABASE(practice.db);
        TFormUrnaTreinamento& training = practice.Booth();
        TFormTolvek real;
        real.show();
        const auto realText = [&real](const char* name) {
            return real.findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(practice.Vote(QStringLiteral("7")),
                 QStringLiteral("Você votou em 7 – CHAPA SETE"));
        real.Poll();
        QCOMPARE(realText("Label11"), QStringLiteral("ANA PAULA"));
        QTest::keyClicks(&real, QStringLiteral("12"));
        QCOMPARE(practice.Vote(QStringLiteral("-")), QStringLiteral("Voto em branco"));
        QTest::keyClick(&real, Qt::Key_Return);
        QVERIFY(real.IsShowingFim());
        real.EndFimPause();
        // Released the way the station releases a voter, by setting VOTOU.
        SetVotou(practice.db, QStringLiteral("1002"), QStringLiteral("LIBERADO"));
        training.Poll();
        real.Poll();
        QCOMPARE(realText("Label11"), QStringLiteral("BRUNO DIAS"));
        QCOMPARE(practice.Text("Label11"), QStringLiteral("ALUNO EM TREINAMENTO"));
        QCOMPARE(practice.Vote(QStringLiteral("12")),
                 QStringLiteral("Você votou em 12 – CHAPA AZUL"));
        QTest::keyClicks(&real, QStringLiteral("-\r"));
        QVERIFY(real.IsShowingFim());

        const DataSet votes = practice.db.Select(
            QStringLiteral("select VOTO from votacao where VOTO <> '' order by VOTO"));
        QCOMPARE(votes.RecordCount(), 2);
        QCOMPARE(votes.Value(0, QStringLiteral("VOTO")).toString(), QStringLiteral("12"));
        // A blank vote is stored as BR, which sorts after 12.
        QCOMPARE(votes.Value(1, QStringLiteral("VOTO")).toString(), QStringLiteral("BR"));
        QCOMPARE(VotouOf(practice.db, QStringLiteral("1001")), QStringLiteral("SIM"));
        QCOMPARE(VotouOf(practice.db, QStringLiteral("1002")), QStringLiteral("SIM"));
        QCOMPARE(practice.db.Count(QStringLiteral("cabines")), 1);
        QVERIFY(practice.dialogs.Texts().isEmpty());
    }

    // Before anything is registered (no school, slate, shift or election) the practice booth
    // says there is no slate and offers two samples, marked as examples; once a slate is
    // registered, the samples go.
    void noSlatesGivesSamples() {
        // election false leaves the database as installed.
        Practice practice(DbEngine::SQLite, false);
        QUORVIX_USE_DATABASE(practice.db);
        QVERIFY(practice.KeypadOpen());
        const QString note = practice.Text("LabelExemplos");
        QVERIFY2(note.contains(QStringLiteral("Nenhuma chapa cadastrada")), qPrintable(note));
        QVERIFY(note.contains(QStringLiteral("11 – CHAPA EXEMPLO 1")));
        QVERIFY(note.contains(QStringLiteral("22 – CHAPA EXEMPLO 2")));
        practice.Type(QStringLiteral("22"));
        QCOMPARE(practice.Text("LabelVoto"), QStringLiteral("CHAPA EXEMPLO 2"));
        SaveShot(&practice.Booth(), QStringLiteral("treinamento-exemplos.png"));
        // The empty key string only presses CONFIRMA on the 22 already typed.
        QCOMPARE(practice.Vote(QString()), QStringLiteral("Você votou em 22 – CHAPA EXEMPLO 2"));
        QVERIFY2(practice.dialogs.Texts().isEmpty(),
                 qPrintable(practice.dialogs.Texts().join(QLatin1Char('|'))));

        // Once a slate exists, the next pupil gets the real list: 11 is now a null vote, and the
        // samples note is empty.
        AddSlate(practice.db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        QCOMPARE(practice.Vote(QStringLiteral("11")), QStringLiteral("Voto nulo"));
        QVERIFY(practice.Text("LabelExemplos").isEmpty());
        QCOMPARE(practice.Vote(QStringLiteral("12")),
                 QStringLiteral("Você votou em 12 – CHAPA AZUL"));
        QCOMPARE(practice.Votes(), 0);
    }

    // The band reads at 7:1 or more in both looks; pictures of both at 1366x768.
    void bandInBothLooks() {
        // The window is sized to 1366x768 and 12 is typed, so the band and the vote display are
        // both on screen. The loop runs the normal look first, then F3 switches to high contrast.
        Practice practice(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(practice.db);
        TFormUrnaTreinamento& booth = practice.Booth();
        booth.resize(1366, 768);
        practice.Type(QStringLiteral("12"));
        for (bool highContrast : {false, true}) {
            if (highContrast)
                QTest::keyClick(&booth, Qt::Key_F3);
            QCOMPARE(booth.IsHighContrast(), highContrast);
            auto* band = booth.findChild<QLabel*>(QStringLiteral("LabelTreinamento"));
            const QImage picture = booth.grab().toImage();
            const QRect area(band->mapTo(&booth, QPoint(0, 0)), band->size());
            // MeasureContrast reads the band's rectangle in the window grab, and the ratio must be
            // at least 7.0.
            const double ratio = MeasureContrast(picture, area).ratio;
            QVERIFY2(ratio >= 7.0, qPrintable(QString::number(ratio)));
            // The band's text is read in full.
            QVERIFY(band->fontMetrics().horizontalAdvance(band->text()) <= band->width());
            QVERIFY(band->font().pixelSize() >= 28);
            const QString look =
                highContrast ? QStringLiteral("contraste") : QStringLiteral("normal");
            SaveShot(&booth, QStringLiteral("treinamento-") + look + QStringLiteral(".png"));
            // CONFIRMA shows FIM, whose result is measured too; EndFimPause and typing 12 again
            // set up the same screen for the next pass.
            practice.Type(QStringLiteral("\r"));
            SaveShot(&booth, QStringLiteral("treinamento-fim-") + look + QStringLiteral(".png"));
            const QImage fim = booth.grab().toImage();
            auto* result = booth.findChild<QLabel*>(QStringLiteral("LabelResultado"));
            const QRect resultArea(result->mapTo(&booth, QPoint(0, 0)), result->size());
            QVERIFY(MeasureContrast(fim, resultArea).ratio >= 7.0);
            booth.EndFimPause();
            practice.Type(QStringLiteral("12"));
        }
    }

    // The release station's audio option, as a check box at the practice booth: on for each
    // pupil while it is ticked.
    void audioCheckBox() {
        // SpeechRecorder captures the spoken phrases. The click lands near the box's left edge, at
        // half its height.
        Practice practice(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(practice.db);
        auto recorder = SpeechRecorder::Install();
        TFormUrnaTreinamento& booth = practice.Booth();
        auto* audio = booth.findChild<QCheckBox*>(QStringLiteral("CheckBoxAudio"));
        QVERIFY(audio->isVisible());
        // NoFocus keeps the keypad's keys going to the booth window after the click.
        QCOMPARE(audio->focusPolicy(), Qt::NoFocus);
        QVERIFY(!booth.IsAudioOn());
        QTest::mouseClick(audio, Qt::LeftButton, {}, QPoint(6, audio->height() / 2));
        QVERIFY(audio->isChecked());
        QVERIFY(booth.IsAudioOn());
        QVERIFY(recorder->Phrases().join(QLatin1Char('|')).contains(QStringLiteral("Olá!")));
        // Audio stays on after a pupil votes, and unticking the box turns it off.
        practice.Vote(QStringLiteral("12"));
        QVERIFY(booth.IsAudioOn());
        audio->setChecked(false);
        QVERIFY(!booth.IsAudioOn());
        // Clears the test speech output so later tests do not speak into this recorder.
        SpeechOutput::SetForTests({});
    }

    // It closes as the booth does: only the administrator closes it, and the start form behind
    // it is locked meanwhile. The release station opens one beside itself and stays usable.
    void closesAsTheBoothDoes() {
        // The station is created as a child of the start form and opens the booth with
        // BitBtnTreinamento.
        Practice practice(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(practice.db);
        ModalRecorder windows;
        // Sets a new administrator password, which the queued answer then supplies.
        practice.db.ChangeAdminPassword();
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), QStringLiteral("Segredo1"));
        QDialog startForm;
        startForm.show();
        // Owned by startForm, so it is deleted along with it at the end of the test.
        auto* station = new TFormLiberacao(&startForm);
        station->show();
        auto* open = station->findChild<QPushButton*>(QStringLiteral("BitBtnTreinamento"));
        QVERIFY(open);
        QTest::mouseClick(open, Qt::LeftButton);
        // The booth becomes a child of the start form, which is disabled while the station stays
        // enabled.
        auto* booth = startForm.findChild<TFormUrnaTreinamento*>();
        QVERIFY(booth);
        QVERIFY(booth->isVisible());
        QVERIFY(!startForm.isEnabled());
        QVERIFY(station->isEnabled());
        // Escape brings up the administrator form, answered ahead of time, and closing the booth
        // enables the start form again.
        QTest::keyClick(booth, Qt::Key_Escape);
        QCOMPARE(windows.Shown(), QStringList{QStringLiteral("TFormSenhaAdministrador")});
        QVERIFY(!booth->isVisible());
        QVERIFY(startForm.isEnabled());
        // Opening and closing the practice booth writes no booth row.
        QCOMPARE(practice.db.Count(QStringLiteral("cabines")), 0);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because TestPracticeBooth is declared in
// this .cpp file.
QTEST_MAIN(TestPracticeBooth)
#include "tst_practicebooth.moc"
