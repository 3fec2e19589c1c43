/*
 * Drives the voting booth window through whole votes, key and mouse input, several booths on one
 * database, and database failures. The checks cover the labels it shows and the rows it leaves in
 * votacao, eleitores and cabines, plus every dialog it raises. The Election fixture builds a
 * temporary installation and database holding a running election, four slates and two voters. It
 * pins the clock and the FIM pause, and creates the booth only on first use, so a test can change
 * the database first. Tests call Poll and EndFimPause directly instead of waiting for the timers,
 * except where a timer is the subject. Some cases run on SQLite alone, or on MariaDB through a
 * proxy that cuts the connection on cue.
 */
#include "core/Clock.h"
#include "core/FilesLogsUtils.h"
#include "core/MessageDialog.h"
#include "core/db/DatabaseConfig.h"
#include "election/BoothDatabaseNotice.h"
#include "election/BoothMessages.h"
#include "election/FormTolvek.h"
#include "election/KeypadPanel.h"
#include "rules/Ballot.h"
#include "rules/BoothRegistry.h"
#include "rules/VoteRecorder.h"
#include "tests/support/AdministratorAnswer.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "widgets/ControlColors.h"
#include "widgets/FormsConfigure.h"
#include "widgets/platform/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ElectionSeed;

namespace {

// Information text expected when CONFIRMA is pressed with no number typed.
const QString NoNumber = QStringLiteral("Você ainda não digitou um número");
// Warning expected when the voter's mark changed between the booth's poll and CONFIRMA.
const QString NoLongerReleased =
    QStringLiteral("Este eleitor não está mais liberado para votar: o voto dele já foi registrado "
                   "ou a liberação mudou. Nenhum voto foi gravado.");
// Pinned clock; a stored vote keeps only the day, so the time part (10:05:33) must never show up
// in votacao.
const QDateTime Now(QDate(2024, 3, 5), QTime(10, 5, 33));

// A running election: the school, three slates (one with a picture) and voters.
struct Election {
    // db is built from install, so install must be declared before db: members are initialised in
    // declaration order, not in the order of this list.
    explicit Election(DbEngine engine) : db(install, engine) {
        // Set before the early return, so even a fixture whose database did not come up pins the
        // clock, and the destructor clears it.
        Clock::SetNowForTests([] { return Now; });
        // A 3000 ms FIM pause, which no test waits out; tests end it with EndFimPause, or set it
        // to 0 to watch the timer.
        TFormTolvek::SetPausaFimMs(3000);
        // Nothing is seeded into a database that is not ready; the clock and pause above still
        // apply.
        if (!db.IsReady())
            return;
        AddRunningElection(db);
        // Slates 7 and 07 both exist, so a number is matched as typed text: 7 reaches CHAPA SETE,
        // while a blank followed by 5 and 7 reaches CHAPA ZERO SETE.
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        AddSlate(db, QStringLiteral("CHAPA ZERO SETE"), QStringLiteral("07"));
        // ANA PAULA is released; the tests treat BRUNO DIAS as unreleased until they set his mark
        // to LIBERADO.
        AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"),
                 QStringLiteral("LIBERADO"));
        AddVoter(db, QStringLiteral("BRUNO DIAS"), QStringLiteral("1002"));
        QDir(install.Path()).mkpath(QStringLiteral("img"));
        // Only CHAPA AZUL gets a picture file, named after its description in img; the tests
        // expect a picture for 12 and none for a number without a slate.
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(QColor(0x1E, 0x5A, 0xA8));
        picture.save(install.FilePath(QStringLiteral("img/CHAPA AZUL.png")));
    }
    // Clears the pinned clock; the FIM pause is left as it stands.
    ~Election() { Clock::SetNowForTests({}); }

    void SetVotou(const QString& ra, const QString& votou) {
        ElectionSeed::SetVotou(db, ra, votou);
    }
    QString VotouOf(const QString& ra) { return ElectionSeed::VotouOf(db, ra); }
    // The vote rows, apart from the election's events.
    DataSet Votes() {
        // VOTO <> '' leaves out the election's event rows, which carry an empty VOTO, as the
        // ENCERRADA row inserted in voteRefusedOutsideTheElection does.
        return db.Select(QStringLiteral("select DATA_HORA, RA, VOTO, SITUACAO from votacao where "
                                        "VOTO <> '' order by ID"));
    }
    int VoteCount() { return Votes().RecordCount(); }

    DataSet BoothRow(qint32 id) {
        // Registry row of one booth, with the ID bound as a parameter.
        return db.Select(QStringLiteral("select * from cabines where ID = :ID"),
                         {{QStringLiteral("ID"), id}});
    }

    // Created and shown on first use, so a test can change the database or set up the proxy before
    // the booth reads it; later calls return the same booth.
    TFormTolvek& Booth() {
        if (!booth) {
            booth = std::make_unique<TFormTolvek>();
            booth->show();
        }
        return *booth;
    }
    // The programs' connections go through a proxy that cuts them on cue (MariaDB only); the
    // fixture's own connection goes straight to the server.
    CuttingProxy& Proxy() {
        // Built once: opens a proxy in front of the server named in the environment and writes the
        // installation's configuration so that programs connect through the proxy's port. It must
        // run before Booth, so the booth's connection goes through the proxy.
        if (!proxy) {
            const TestMariaDBServer server = TestMariaDBServer::FromEnvironment();
            proxy = std::make_unique<CuttingProxy>(server.host, server.port);
            TestDatabase::WriteConfig(QStringLiteral("127.0.0.1"), db.Name(), server.user,
                                      server.password, DbProtocol::MariaDB,
                                      QString::number(proxy->Port()),
                                      QStringLiteral("libmariadb.so.3"));
        }
        return *proxy;
    }

    // Every lookup goes through Booth(), so the first one creates and shows the booth.
    template <class T> T* Get(const QString& name) { return Booth().findChild<T*>(name); }
    QString Text(const char* label) { return Get<QLabel>(QString::fromLatin1(label))->text(); }
    // The keypad panel is enabled only while a voter is at this booth; the tests read it as
    // whether typing counts.
    bool KeypadOpen() { return Get<QWidget>(QStringLiteral("Panel15"))->isEnabled(); }
    // Panel20 is the FIM label whose text and geometry boothLooksLikeABallotBox checks.
    bool FimShown() { return Get<QWidget>(QStringLiteral("Panel20"))->isVisible(); }
    bool HasPicture() {
        const QLabel* image = Get<QLabel>(QStringLiteral("Image1"));
        // A cleared label has a null pixmap, so this tells whether a slate picture is showing.
        return !image->pixmap().isNull();
    }

    // Keys as the voter types them: digits, "-" (BRANCO), "," (CORRIGE), "\r" (CONFIRMA).
    void Type(const QString& keys) {
        // Each character becomes one key press on the booth window itself: '\r' as Return,
        // everything else as its Latin-1 character, so ',' and '-' reach the booth's own key
        // handling.
        for (QChar key : keys) {
            if (key == QLatin1Char('\r'))
                QTest::keyClick(&Booth(), Qt::Key_Return);
            else
                QTest::keyClick(&Booth(), key.toLatin1());
        }
    }
    void ClickKey(const QString& panel) {
        // Clicks a keypad panel found by object name, for the mouse path.
        QTest::mouseClick(Get<TKeypadPanel>(panel), Qt::LeftButton);
    }

    // Declared first because db is built from it.
    TempInstallation install;
    TestDatabase db;
    DialogRecorder dialogs;
    // Declared before booth, so in reverse destruction order the booth goes first while the proxy
    // it may connect through still exists.
    std::unique_ptr<CuttingProxy> proxy;
    std::unique_ptr<TFormTolvek> booth;
};

} // namespace

// Most cases build their own Election, so each case gets its own installation, database and booth.
class TestTolvek : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // SQLite only: checks title, size, labels, key sizes, colours and fonts, then runs one vote,
    // saving a screenshot at each stage.
    void boothLooksLikeABallotBox() {
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek& booth = election.Booth();
        QCOMPARE(booth.windowTitle(), QStringLiteral("Tolvek para Votação"));
        QCOMPARE(booth.size(), QSize(1140, 624));
        QCOMPARE(election.Text("Label6"), QStringLiteral("Quorvix - 1.3.35"));
        QCOMPARE(election.Text("LabelNomeEscola"), QStringLiteral("ESCOLA ESTADUAL RIO CLARO"));
        QCOMPARE(election.Text("LabelDescricaoVotacao"), QStringLiteral("GRÊMIO ESTUDANTIL 2024"));
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("..."));
        // Object names of the digit keys, indexed by digit: Panel14 is 0 and Panel5 to Panel13 are
        // 1 to 9.
        const QStringList digits = {"Panel14", "Panel5",  "Panel6",  "Panel7",  "Panel8",
                                    "Panel9",  "Panel10", "Panel11", "Panel12", "Panel13"};
        for (int digit = 0; digit <= 9; ++digit) {
            auto* key = election.Get<TKeypadPanel>(digits.at(digit));
            QVERIFY2(key, qPrintable(digits.at(digit)));
            QCOMPARE(key->Caption(), QString::number(digit));
            QCOMPARE(key->size(), QSize(80, 80));
            QCOMPARE(ControlColors::Color(key), QColor(Qt::black));
            // The ballot box's teal, light enough to read on black.
            QCOMPARE(ControlColors::FontColor(key), QColor(0, 0xD8, 0xD8));
            QCOMPARE(key->font().pixelSize(), 32);
            QVERIFY(key->font().bold());
        }
        auto* branco = election.Get<TKeypadPanel>(QStringLiteral("Panel2"));
        auto* corrige = election.Get<TKeypadPanel>(QStringLiteral("Panel3"));
        auto* confirma = election.Get<TKeypadPanel>(QStringLiteral("Panel4"));
        QCOMPARE(branco->Caption(), QStringLiteral("BRANCO"));
        QCOMPARE(corrige->Caption(), QStringLiteral("CORRIGE"));
        QCOMPARE(confirma->Caption(), QStringLiteral("CONFIRMA"));
        QCOMPARE(branco->size(), QSize(130, 58));
        QCOMPARE(corrige->size(), QSize(130, 58));
        QCOMPARE(confirma->size(), QSize(130, 74));
        QCOMPARE(ControlColors::Color(branco), QColor(Qt::white));
        QCOMPARE(ControlColors::Color(corrige), QColor(255, 159, 113));
        QCOMPARE(ControlColors::Color(confirma), QColor(0x20, 0xB0, 0x3C));
        QCOMPARE(election.Get<QLabel>(QStringLiteral("Image1"))->size(), QSize(248, 248));
        QCOMPARE(election.Get<QLabel>(QStringLiteral("PanelNumeroUm"))->size(), QSize(80, 80));
        auto* fim = election.Get<QLabel>(QStringLiteral("Panel20"));
        QCOMPARE(fim->text(), QStringLiteral("FIM"));
        QCOMPARE(fim->geometry(), QRect(0, 1, 656, 548));
        QCOMPARE(fim->font().pixelSize(), 133);
        QVERIFY(fim->font().italic());
        // Nothing in the booth takes the focus away from the window's own key handling.
        for (QWidget* child : booth.findChildren<QWidget*>())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);

        // Timer1 is active from creation with a 3000 ms interval.
        auto* timer = booth.findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 3000);
        // No poll at creation: the released voter shows up at the first tick.
        QVERIFY(!election.KeypadOpen());
        QVERIFY(election.Text("Label11").isEmpty());
        SaveShot(&booth, QStringLiteral("tolvek-aguardando.png"));

        // Poll, called by hand, stands in for the first tick.
        booth.Poll();
        QVERIFY(election.KeypadOpen());
        QCOMPARE(election.Text("Label11"), QStringLiteral("ANA PAULA"));
        QCOMPARE(election.Text("Label13"), QStringLiteral("1001"));
        // Two digits select slate 12: its name and picture show before CONFIRMA.
        election.Type(QStringLiteral("12"));
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("CHAPA AZUL"));
        QVERIFY(election.HasPicture());
        SaveShot(&booth, QStringLiteral("tolvek-liberado.png"));
        election.Type(QStringLiteral("\r"));
        QVERIFY(election.FimShown());
        SaveShot(&booth, QStringLiteral("tolvek-fim.png"));
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    // The voter's keys and clicks, and the vote row they leave.
    void vote_data() {
        // Columns: engine, keys typed, the two digit boxes, the label shown and the VOTO stored.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "slate 12") << "12"
                                                    << "1"
                                                    << "2"
                                                    << "CHAPA AZUL"
                                                    << "12";
            // A number with no slate shows NULO and stores NL.
            TestEngines::NewRow(engine, "no slate 99") << "99"
                                                       << "9"
                                                       << "9"
                                                       << "NULO"
                                                       << "NL";
            // BRANCO fills both boxes with 0 and stores BR.
            TestEngines::NewRow(engine, "blank") << "-"
                                                 << "0"
                                                 << "0"
                                                 << "BRANCO"
                                                 << "BR";
            // A single digit matching a one-digit slate stands alone, leaving the second box
            // empty.
            TestEngines::NewRow(engine, "one-digit slate") << "7"
                                                           << "7"
                                                           << ""
                                                           << "CHAPA SETE"
                                                           << "7";
            TestEngines::NewRow(engine, "one digit, no slate") << "3"
                                                               << "3"
                                                               << ""
                                                               << "NULO"
                                                               << "NL";
            // Once both boxes hold a digit, a third key changes nothing: 129 still stores 12.
            TestEngines::NewRow(engine, "third digit changes nothing") << "129"
                                                                       << "1"
                                                                       << "2"
                                                                       << "CHAPA AZUL"
                                                                       << "12";
            // After BRANCO the first box is taken and the count starts again.
            TestEngines::NewRow(engine, "blank then a digit") << "-5"
                                                              << "0"
                                                              << "0"
                                                              << "NULO"
                                                              << "NL";
            // Stored as 07, not 7: the leading zero is kept, so CHAPA ZERO SETE is chosen rather
            // than CHAPA SETE.
            TestEngines::NewRow(engine, "blank then two digits") << "-57"
                                                                 << "0"
                                                                 << "7"
                                                                 << "CHAPA ZERO SETE"
                                                                 << "07";
            // ',' is CORRIGE: 99 is cleared, the count restarts, and 1 and 2 fill the boxes again.
            TestEngines::NewRow(engine, "corrected") << "99,12"
                                                     << "1"
                                                     << "2"
                                                     << "CHAPA AZUL"
                                                     << "12";
        }
    }
    // Before CONFIRMA the voter is still LIBERADO and no vote row exists. After it there is
    // exactly one row, the voter is SIM, the confirm sound has played once, and FIM shows.
    void vote() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, keys);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        QVERIFY(election.KeypadOpen());

        election.Type(keys);
        QCOMPARE(election.Text("PanelNumeroUm"), first);
        QCOMPARE(election.Text("PanelNumeroDois"), second);
        QCOMPARE(election.Text("LabelVoto"), shown);
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("LIBERADO"));
        QCOMPARE(election.VoteCount(), 0);

        QStringList played;
        // The player is replaced by a recorder for the CONFIRMA key only, then reset at once so
        // nothing later is added to the list.
        SoundPlayer::SetPlayerForTests([&played](const QString& file) {
            played << file;
            return SoundStarted::File;
        });
        election.Type(QStringLiteral("\r"));
        SoundPlayer::SetPlayerForTests({});
        // The sound is the installation's confirma.wav, passed as a full path.
        QCOMPARE(played, QStringList{election.install.FilePath(QStringLiteral("confirma.wav"))});
        const DataSet votes = election.Votes();
        QCOMPARE(votes.RecordCount(), 1);
        QCOMPARE(votes.FieldByName(QStringLiteral("VOTO")), stored);
        // Secret ballot: the row does not name its voter, nor say when in the day it was cast,
        // and its ID is drawn at random.
        QCOMPARE(votes.FieldByName(QStringLiteral("DATA_HORA")),
                 QStringLiteral("2024-03-05 00:00:00"));
        // ID is read in a separate query because Votes() does not select it.
        const qint64 id =
            election.db.Select(QStringLiteral("select ID from votacao where VOTO <> ''"))
                .FieldValue(QStringLiteral("ID"))
                .toLongLong();
        // The drawn ID must lie within the range VoteRowId defines.
        QVERIFY(id >= VoteRowId::First && id <= VoteRowId::Last);
        QCOMPARE(votes.FieldByName(QStringLiteral("RA")), QString());
        QCOMPARE(votes.FieldByName(QStringLiteral("SITUACAO")), QString());
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("SIM"));
        QVERIFY(election.dialogs.Texts().isEmpty());

        // During FIM the keypad is closed and the ballot already cleared.
        QVERIFY(election.FimShown());
        QVERIFY(!election.KeypadOpen());
        QVERIFY(election.Text("PanelNumeroUm").isEmpty());
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("..."));
        // Ending the pause empties the voter labels and keeps the timer running, but the keypad
        // stays closed until a poll finds a voter.
        booth.EndFimPause();
        QVERIFY(!election.FimShown());
        QVERIFY(!election.KeypadOpen());
        QVERIFY(election.Text("Label11").isEmpty());
        QVERIFY(election.Text("Label13").isEmpty());
        QVERIFY(booth.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    }

    // The same vote through the mouse, with the press feedback on the keys.
    void voteByClicks_data() { TestEngines::AddEngineRows(); }
    // Press and release are checked apart: the key's bevel is lowered while held and raised again
    // after, and the digit then shows in the first box.
    void voteByClicks() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        election.Booth().Poll();
        auto* one = election.Get<TKeypadPanel>(QStringLiteral("Panel5"));
        QTest::mousePress(one, Qt::LeftButton);
        QVERIFY(one->IsBevelLowered());
        QTest::mouseRelease(one, Qt::LeftButton);
        QVERIFY(!one->IsBevelLowered());
        QCOMPARE(election.Text("PanelNumeroUm"), QStringLiteral("1"));
        // A 1 with no one-digit slate 1 shows NULO and no picture.
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("NULO"));
        QVERIFY(!election.HasPicture());
        election.ClickKey(QStringLiteral("Panel6"));
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("CHAPA AZUL"));
        QVERIFY(election.HasPicture());
        // Panel3 is CORRIGE: it clears the boxes and the picture.
        election.ClickKey(QStringLiteral("Panel3"));
        QVERIFY(election.Text("PanelNumeroUm").isEmpty());
        QVERIFY(!election.HasPicture());
        // Panel2 is BRANCO and Panel4 is CONFIRMA; the vote stored is BR.
        election.ClickKey(QStringLiteral("Panel2"));
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("BRANCO"));
        election.ClickKey(QStringLiteral("Panel4"));
        QCOMPARE(election.Votes().FieldByName(QStringLiteral("VOTO")), QStringLiteral("BR"));
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("SIM"));
    }

    void confirmWithoutANumberIsRefused_data() { TestEngines::AddEngineRows(); }
    // Both attempts are refused with the same notice: CONFIRMA with nothing typed, and again after
    // 5 was typed and corrected. No vote is stored and the voter keeps the booth.
    void confirmWithoutANumberIsRefused() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        election.Booth().Poll();
        election.Type(QStringLiteral("\r"));
        election.Type(QStringLiteral("5,\r"));
        QCOMPARE(election.dialogs.Texts(DialogKind::Information),
                 QStringList({NoNumber, NoNumber}));
        QCOMPARE(election.VoteCount(), 0);
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("LIBERADO"));
        QVERIFY(!election.FimShown());
        QVERIFY(election.KeypadOpen());
    }

    // The ballot as a value, key by key: what it shows and what it stores, whatever the slate
    // it selects is called.
    void ballotMeansWhatTheVoterChose_data() {
        // Columns: keys, the slate name the lookup answers (empty for none), the text shown, the
        // VOTO stored and the phrase in words.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("slate");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("words");
        QTest::newRow("slate") << "12"
                               << "CHAPA AZUL"
                               << "CHAPA AZUL"
                               << "12"
                               << "Você votou em 12 – CHAPA AZUL";
        QTest::newRow("slate called NULO") << "12"
                                           << "NULO"
                                           << "NULO"
                                           << "12"
                                           << "Você votou em 12 – NULO";
        QTest::newRow("slate called BRANCO") << "44"
                                             << "BRANCO"
                                             << "BRANCO"
                                             << "44"
                                             << "Você votou em 44 – BRANCO";
        QTest::newRow("no slate") << "99"
                                  << ""
                                  << "NULO"
                                  << "NL"
                                  << "Voto nulo";
        QTest::newRow("blank") << "-"
                               << ""
                               << "BRANCO"
                               << "BR"
                               << "Voto em branco";
        QTest::newRow("one digit") << "7"
                                   << "CHAPA SETE"
                                   << "CHAPA SETE"
                                   << "7"
                                   << "Você votou em 7 – CHAPA SETE";
        QTest::newRow("third digit") << "129"
                                     << "CHAPA AZUL"
                                     << "CHAPA AZUL"
                                     << "12"
                                     << "Você votou em 12 – CHAPA AZUL";
        QTest::newRow("blank then two digits") << "-57"
                                               << "CHAPA ZERO SETE"
                                               << "CHAPA ZERO SETE"
                                               << "07"
                                               << "Você votou em 07 – CHAPA ZERO SETE";
        QTest::newRow("blank then one digit") << "-5"
                                              << ""
                                              << "NULO"
                                              << "NL"
                                              << "Voto nulo";
    }
    // TBallot is a value: each key returns a new ballot, so the loop reassigns it. A number that
    // needs a lookup means Unknown, stores nothing and shows ... until WithSlate gives the answer.
    // An empty slate column gives an empty optional, meaning no slate was found.
    void ballotMeansWhatTheVoterChose() {
        QFETCH(QString, keys);
        QFETCH(QString, slate);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, words);
        TBallot ballot;
        QCOMPARE(int(ballot.WhatItMeans()), int(TBallot::Meaning::Nothing));
        QCOMPARE(ballot.StoredVote(), QString());
        for (QChar key : keys)
            ballot = key == QLatin1Char('-') ? TBallot::Blank() : ballot.WithDigit(key);
        if (ballot.NeedsLookup()) {
            // Until the lookup answers, the number means nothing yet: no "NULO" stored on a guess.
            QCOMPARE(int(ballot.WhatItMeans()), int(TBallot::Meaning::Unknown));
            QCOMPARE(ballot.StoredVote(), QString());
            QCOMPARE(ballot.Shown(), QStringLiteral("..."));
            // The answer given here carries the ballot's own number, as a found slate would.
            std::optional<TModelChapa> found;
            if (!slate.isEmpty()) {
                found = TModelChapa();
                found->DESCRICAO = slate;
                found->NUMERO = ballot.Number();
            }
            ballot = ballot.WithSlate(found);
        }
        QCOMPARE(ballot.Shown(), shown);
        QCOMPARE(ballot.StoredVote(), stored);
        // For a slate, the phrase joins number and name with an en dash even when the name reads
        // NULO or BRANCO.
        QCOMPARE(ballot.InWords(), words);
    }

    // A slate registered as "NULO" or "BRANCO" (the registry refuses those names now; an older
    // database may hold them) takes the votes typed for its number: the booth stores what the
    // voter chose, not what its screen reads.
    void slateNamedLikeAChoiceTakesItsVotes_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("name");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "NULO") << "NULO";
            TestEngines::NewRow(engine, "BRANCO") << "BRANCO";
        }
    }
    // A slate 44 named NULO or BRANCO: the booth shows its name, the ballot's meaning is Slate,
    // and 44 is stored rather than NL or BR.
    void slateNamedLikeAChoiceTakesItsVotes() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, name);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        AddSlate(election.db, name, QStringLiteral("44"));
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        election.Type(QStringLiteral("44"));
        QCOMPARE(election.Text("LabelVoto"), name);
        QCOMPARE(int(booth.CurrentBallot().WhatItMeans()), int(TBallot::Meaning::Slate));
        election.Type(QStringLiteral("\r"));
        QVERIFY(booth.IsShowingFim());
        QCOMPARE(election.Votes().FieldByName(QStringLiteral("VOTO")), QStringLiteral("44"));
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    void keysWhileWaitingChangeNothing() {
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        // ANA PAULA is set to NAO before the booth exists, so the first poll finds nobody and the
        // booth is waiting.
        election.SetVotou(QStringLiteral("1001"), QStringLiteral("NAO"));
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        QVERIFY(!election.KeypadOpen());
        election.Type(QStringLiteral("12-,\r"));
        // The handlers are also called directly, past the key mapping, and still change nothing.
        booth.DigitClicked(1);
        booth.Confirm();
        QVERIFY(election.Text("PanelNumeroUm").isEmpty());
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("..."));
        QCOMPARE(election.VoteCount(), 0);
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    // A voter who keeps pressing keys on the "FIM" screen votes for nobody, least of all for
    // the next voter released meanwhile.
    void keysDuringFimAreDiscarded_data() { TestEngines::AddEngineRows(); }
    // BRUNO DIAS is released and polled while FIM is up. The keys, clicks and Escape pressed then
    // are all dropped, and Escape does not close the booth. Only after the pause does he appear,
    // with an empty ballot, still LIBERADO.
    void keysDuringFimAreDiscarded() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        election.Type(QStringLiteral("12\r"));
        QVERIFY(booth.IsShowingFim());
        election.SetVotou(QStringLiteral("1002"), QStringLiteral("LIBERADO"));
        booth.Poll();
        election.Type(QStringLiteral("99\r-\r"));
        election.ClickKey(QStringLiteral("Panel5"));
        election.ClickKey(QStringLiteral("Panel4"));
        QTest::keyClick(&booth, Qt::Key_Escape);
        QVERIFY(booth.isVisible());
        QCOMPARE(election.VoteCount(), 1);

        booth.EndFimPause();
        QVERIFY(!booth.IsShowingFim());
        QCOMPARE(election.Text("Label11"), QStringLiteral("BRUNO DIAS"));
        QVERIFY(election.KeypadOpen());
        QVERIFY(election.Text("PanelNumeroUm").isEmpty());
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("..."));
        QCOMPARE(election.VoteCount(), 1);
        QCOMPARE(election.VotouOf(QStringLiteral("1002")), QStringLiteral("LIBERADO"));
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    // The FIM pause is a timer of the booth: with the pause at 0 it ends on the next turn of the
    // event loop, and the booth polls at once.
    void fimEndsByItsTimer() {
        // The pause is set to 0 before the booth is built and set back to 3000 at the end, since
        // it is a class-wide setting.
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek::SetPausaFimMs(0);
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        election.SetVotou(QStringLiteral("1002"), QStringLiteral("LIBERADO"));
        election.Type(QStringLiteral("7\r"));
        QVERIFY(booth.IsShowingFim());
        // QTRY_VERIFY turns the event loop until the pause timer has fired.
        QTRY_VERIFY(!booth.IsShowingFim());
        // The next released voter shows without a manual Poll.
        QCOMPARE(election.Text("Label11"), QStringLiteral("BRUNO DIAS"));
        TFormTolvek::SetPausaFimMs(3000);
    }

    // A second release never takes the booth away from the voter standing at it.
    void boothKeepsItsVoterWhileReleased_data() { TestEngines::AddEngineRows(); }
    // At first only BRUNO DIAS is released. After he types a digit, ANA PAULA is released too, and
    // the next poll must keep him at the booth.
    void boothKeepsItsVoterWhileReleased() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        election.SetVotou(QStringLiteral("1001"), QStringLiteral("NAO"));
        election.SetVotou(QStringLiteral("1002"), QStringLiteral("LIBERADO"));
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        QCOMPARE(election.Text("Label11"), QStringLiteral("BRUNO DIAS"));
        election.Type(QStringLiteral("1"));
        // The voter with the lower ID is released too, and would come first.
        election.SetVotou(QStringLiteral("1001"), QStringLiteral("LIBERADO"));
        booth.Poll();
        QCOMPARE(election.Text("Label11"), QStringLiteral("BRUNO DIAS"));
        QCOMPARE(election.Text("Label13"), QStringLiteral("1002"));
        election.Type(QStringLiteral("2\r"));
        QCOMPARE(election.VotouOf(QStringLiteral("1002")), QStringLiteral("SIM"));
        // ANA PAULA stays released and is taken only after his FIM pause ends.
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("LIBERADO"));
        booth.EndFimPause();
        QCOMPARE(election.Text("Label11"), QStringLiteral("ANA PAULA"));
    }

    // Another booth stored this voter's vote after this booth's poll: nothing is stored here.
    void voteRefusedWhenTheVoterIsNoLongerReleased_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("meanwhile");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("voted")))
                << engine << QStringLiteral("SIM");
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("reset")))
                << engine << QStringLiteral("NAO");
        }
    }
    // Between typing and CONFIRMA the mark is set to SIM or NAO elsewhere. The booth warns and
    // stores nothing, and leaves the mark as it was set. It then drops both the voter and the
    // ballot, without FIM.
    void voteRefusedWhenTheVoterIsNoLongerReleased() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, meanwhile);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        election.Type(QStringLiteral("12"));
        election.SetVotou(QStringLiteral("1001"), meanwhile);
        election.Type(QStringLiteral("\r"));
        QCOMPARE(election.dialogs.Texts(), QStringList{NoLongerReleased});
        QCOMPARE(election.dialogs.Dialogs().first().kind, DialogKind::Warning);
        QCOMPARE(election.VoteCount(), 0);
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), meanwhile);
        QVERIFY(!booth.IsShowingFim());
        QVERIFY(!election.KeypadOpen());
        QVERIFY(election.Text("Label11").isEmpty());
        QVERIFY(election.Text("PanelNumeroUm").isEmpty());
    }

    // Two booths, one release: the booth that claims the voter shows it, the other one never
    // does, not even after the vote.
    void twoBoothsOneRelease_data() { TestEngines::AddEngineRows(); }
    // A second booth lives beside the fixture's; the registry names them in order of creation,
    // Cabine 1 and Cabine 2.
    void twoBoothsOneRelease() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek& first = election.Booth();
        TFormTolvek second;
        second.show();
        QCOMPARE(election.Text("LabelCabine"), QStringLiteral("Cabine 1"));
        QCOMPARE(second.findChild<QLabel*>(QStringLiteral("LabelCabine"))->text(),
                 QStringLiteral("Cabine 2"));
        first.Poll();
        // The booth polled first claims ANA PAULA; the second finds nobody, and its keypad stays
        // closed.
        second.Poll();
        QCOMPARE(election.Text("Label11"), QStringLiteral("ANA PAULA"));
        QVERIFY(second.findChild<QLabel*>(QStringLiteral("Label11"))->text().isEmpty());
        QVERIFY(!second.findChild<QWidget*>(QStringLiteral("Panel15"))->isEnabled());
        // Keys sent to the second booth store nothing, and the first booth's row stays VOTANDO.
        QTest::keyClicks(&second, QStringLiteral("99\r"));
        QCOMPARE(election.VoteCount(), 0);
        QCOMPARE(
            election.BoothRow(first.RegistryEntry().Id()).FieldByName(QStringLiteral("ESTADO")),
            QStringLiteral("VOTANDO"));

        election.Type(QStringLiteral("12\r"));
        QVERIFY(election.dialogs.Texts().isEmpty());
        QCOMPARE(election.Votes().FieldByName(QStringLiteral("VOTO")), QStringLiteral("12"));
        // "FIM": the booth pauses, then is free again.
        const DataSet paused = election.BoothRow(first.RegistryEntry().Id());
        // During FIM the booth's row is EM PAUSA and holds no voter; after the pause it is LIVRE.
        QCOMPARE(paused.FieldByName(QStringLiteral("ESTADO")), QStringLiteral("EM PAUSA"));
        QVERIFY(paused.FieldValue(QStringLiteral("ELEITOR")).isNull());
        first.EndFimPause();
        QCOMPARE(
            election.BoothRow(first.RegistryEntry().Id()).FieldByName(QStringLiteral("ESTADO")),
            QStringLiteral("LIVRE"));
        // The second booth still finds nobody, since ANA PAULA has voted.
        second.Poll();
        QVERIFY(second.findChild<QLabel*>(QStringLiteral("Label11"))->text().isEmpty());
    }

    // A booth that closes gives its registry row up, and the voter it held goes to the next
    // free booth.
    void closedBoothHandsItsVoterOn_data() { TestEngines::AddEngineRows(); }
    // The admin password is changed and an answer prepared, so Escape's prompt succeeds. The first
    // booth then closes, its cabines row is deleted, and the second booth takes ANA PAULA and
    // stores her vote.
    void closedBoothHandsItsVoterOn() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        ModalRecorder windows;
        election.db.ChangeAdminPassword();
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), QStringLiteral("Segredo1"));
        TFormTolvek& first = election.Booth();
        TFormTolvek second;
        second.show();
        first.Poll();
        // ID kept before the close, because the row is gone afterwards.
        const qint32 firstId = first.RegistryEntry().Id();
        QCOMPARE(election.Text("Label11"), QStringLiteral("ANA PAULA"));
        QTest::keyClick(&first, Qt::Key_Escape);
        // The administrator prompt opens once.
        QCOMPARE(windows.Shown(), QStringList{QStringLiteral("TFormSenhaAdministrador")});
        QVERIFY(!first.isVisible());
        QCOMPARE(election.db
                     .Select(QStringLiteral("select count(*) as N from cabines where ID = :ID"),
                             {{QStringLiteral("ID"), firstId}})
                     .FieldByName(QStringLiteral("N")),
                 QStringLiteral("0"));
        second.Poll();
        QCOMPARE(second.findChild<QLabel*>(QStringLiteral("Label11"))->text(),
                 QStringLiteral("ANA PAULA"));
        QTest::keyClicks(&second, QStringLiteral("7\r"));
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("SIM"));
        QCOMPARE(election.Votes().FieldByName(QStringLiteral("VOTO")), QStringLiteral("7"));
    }

    // A database made before booths registered gets the table at the first booth; the name
    // chosen on this computer comes back, unless a live booth already uses it.
    void registryOnAnOlderDatabaseAndTheBoothName_data() { TestEngines::AddEngineRows(); }
    // With cabines dropped, the first booth creates the table and one row under the preferred
    // name. A second booth built meanwhile gets Cabine 1 instead, and its row is gone once it
    // leaves scope.
    void registryOnAnOlderDatabaseAndTheBoothName() {
        QFETCH(DbEngine, engine);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        election.db.Exec(QStringLiteral("drop table cabines"));
        TBoothRegistry::SetPreferredName(QStringLiteral("Sala 12"));
        TFormTolvek& booth = election.Booth();
        QCOMPARE(election.Text("LabelCabine"), QStringLiteral("Sala 12"));
        QCOMPARE(election.db.Count(QStringLiteral("cabines")), 1);
        booth.Poll();
        QCOMPARE(election.Text("Label11"), QStringLiteral("ANA PAULA"));
        {
            TFormTolvek other;
            QCOMPARE(other.RegistryEntry().Name(), QStringLiteral("Cabine 1"));
        }
        QCOMPARE(election.db.Count(QStringLiteral("cabines")), 1);
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    // A waiting booth that cannot read the database says so on its own screen, with no dialog
    // anyone must close, keeps polling, and takes the next voter by itself once the database
    // answers again.
    void waitingBoothComesBackByItself_data() {
        // Rows: on each engine the voters table is renamed; on MariaDB the proxy also cuts the
        // network.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<bool>("network");
        for (DbEngine engine : TestEngines::All())
            TestEngines::NewRow(engine, "table gone") << false;
        TestEngines::NewRow(DbEngine::MariaDB, "network cut") << true;
    }
    void waitingBoothComesBackByItself() {
        QFETCH(DbEngine, engine);
        QFETCH(bool, network);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        // ANA PAULA is set to NAO, so the booth is waiting with nobody when the database goes
        // away.
        election.SetVotou(QStringLiteral("1001"), QStringLiteral("NAO"));
        // The proxy must exist before Booth, so the booth connects through it.
        if (network)
            election.Proxy();
        TFormTolvek& booth = election.Booth();
        auto* timer = booth.findChild<QTimer*>(QStringLiteral("Timer1"));
        auto* notice = election.Get<QLabel>(QStringLiteral("LabelSemBanco"));
        booth.Poll();
        QVERIFY(!notice->isVisible());

        if (network)
            election.Proxy().CutAll();
        else
            election.db.Exec(QStringLiteral("alter table eleitores rename to eleitores_fora"));
        // Three polls in a row: the notice stays on the booth's own screen, no dialog opens, and
        // the timer keeps running.
        for (int tick = 0; tick < 3; ++tick) {
            booth.Poll();
            QVERIFY(notice->isVisible());
            QCOMPARE(notice->text(), TBoothDatabaseNotice::Text);
            QVERIFY(!election.KeypadOpen());
            // The poll goes on by itself.
            QVERIFY(timer->isActive());
        }
        SaveShot(&booth, QStringLiteral("tolvek-sem-banco.png"));
        QVERIFY2(election.dialogs.Texts().isEmpty(),
                 qPrintable(election.dialogs.Texts().join(QLatin1Char('|'))));
        // The log keeps the engine's words once, not once a poll.
        QFile log(TFilesLogsUtils::LogFileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        // Three failed polls, yet the message is logged only once.
        QVERIFY2(logged.count(QStringLiteral("Sem banco de dados")) == 1, qPrintable(logged));

        if (network)
            election.Proxy().Restore();
        else
            election.db.Exec(QStringLiteral("alter table eleitores_fora rename to eleitores"));
        // She is released only after the database is back, so the poll must take her by itself.
        election.SetVotou(QStringLiteral("1001"), QStringLiteral("LIBERADO"));
        booth.Poll();
        QVERIFY(!notice->isVisible());
        QCOMPARE(election.Text("Label11"), QStringLiteral("ANA PAULA"));
        // The school name is read again after the outage.
        QCOMPARE(election.Text("LabelNomeEscola"), QStringLiteral("ESCOLA ESTADUAL RIO CLARO"));
        QVERIFY(election.KeypadOpen());
        election.Type(QStringLiteral("12\r"));
        QVERIFY(booth.IsShowingFim());
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("SIM"));
        QCOMPARE(election.VoteCount(), 1);
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    // On MariaDB the connection may be lost during the COMMIT of a vote: before it reached the
    // server, or after the server committed and before its answer came back. The booth reads the
    // voter's mark on a new connection and tells the truth either way; when even that read fails
    // it says it cannot tell.
    void voteWhoseCommitAnswerIsLost_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("said");
        // Case 0: the server committed but its answer was lost, so the vote is confirmed as stored
        // and nothing is said. Case 1: the COMMIT never arrived, so VoteNotStored is shown and the
        // ballot kept. Case 2: as case 0 but the database stays away for the check, so
        // VoteNotConfirmed is shown.
        QTest::newRow("answer lost") << 0 << true << QString();
        QTest::newRow("commit lost") << 1 << false << BoothMessages::VoteNotStored;
        QTest::newRow("answer lost, database still away")
            << 2 << true << BoothMessages::VoteNotConfirmed;
    }
    void voteWhoseCommitAnswerIsLost() {
        QFETCH(int, cut);
        QFETCH(bool, stored);
        QFETCH(QString, said);
        Election election(DbEngine::MariaDB);
        QUORVIX_USE_DATABASE(election.db);
        CuttingProxy& proxy = election.Proxy();
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        QVERIFY(election.KeypadOpen());
        election.Type(QStringLiteral("12"));
        // CutInsteadOfCommit drops the connection in place of the COMMIT; CutAfterCommitAnswer
        // lets it through and drops the answer, with true keeping the connection cut until
        // Restore.
        if (cut == 1)
            proxy.CutInsteadOfCommit();
        else
            proxy.CutAfterCommitAnswer(cut == 2);
        election.Type(QStringLiteral("\r"));
        // Exactly one COMMIT was cut.
        QCOMPARE(proxy.CommitCuts(), 1);
        QCOMPARE(election.dialogs.Texts(DialogKind::Error),
                 said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(election.VoteCount(), stored ? 1 : 0);
        QCOMPARE(election.VotouOf(QStringLiteral("1001")),
                 stored ? QStringLiteral("SIM") : QStringLiteral("LIBERADO"));
        // FIM only when the vote is known to be stored.
        QCOMPARE(booth.IsShowingFim(), cut == 0);
        // Still typed for the same voter when the vote was lost; cleared when nobody can tell.
        QCOMPARE(election.Text("PanelNumeroUm"), cut == 1 ? QStringLiteral("1") : QString());
        QCOMPARE(election.KeypadOpen(), cut == 1);
        if (cut == 0) {
            booth.EndFimPause();
            QVERIFY(!election.KeypadOpen());
        }
        if (cut == 2)
            proxy.Restore();
        // The booth goes on with the truth: a voter whose vote was lost votes again; one whose
        // vote was stored is gone, and the next one is served.
        election.SetVotou(QStringLiteral("1002"), QStringLiteral("LIBERADO"));
        // In the stored cases 1002 is served next; in the lost case 1001 votes again. Either way
        // 1001 ends as SIM.
        booth.Poll();
        QCOMPARE(election.Text("Label13"),
                 stored ? QStringLiteral("1002") : QStringLiteral("1001"));
        election.Type(QStringLiteral("7\r"));
        QVERIFY(booth.IsShowingFim());
        QCOMPARE(election.VoteCount(), stored ? 2 : 1);
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("SIM"));
        QCOMPARE(election.dialogs.Texts().size(), said.isEmpty() ? 0 : 1);
    }

    // A slate lookup the database did not answer shows no "NULO": the vote would go to nobody.
    void unansweredSlateLookupIsNoNullVote() {
        // SQLite only; the slates table is renamed after the poll, so each lookup fails.
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        election.Booth().Poll();
        election.db.Exec(QStringLiteral("alter table chapas rename to chapas_fora"));
        election.Type(QStringLiteral("12"));
        QCOMPARE(election.Text("LabelVoto"), QStringLiteral("..."));
        // Two dialogs while typing, one for each digit's failed lookup, and the label stays at ...
        // instead of NULO.
        QCOMPARE(election.dialogs.Texts().size(), 2);
        election.Type(QStringLiteral("\r"));
        // CONFIRMA with the slate still unknown raises a third dialog and stores nothing.
        QCOMPARE(election.dialogs.Texts().size(), 3);
        // The voter reads that the vote was not stored; the engine's words are the details.
        QCOMPARE(election.dialogs.Texts(DialogKind::Error),
                 QStringList(3, BoothMessages::VoteNotStored));
        // The last dialog's details carry the engine's words naming the table.
        QVERIFY(election.dialogs.Dialogs().last().details.contains(QStringLiteral("chapas")));
        QCOMPARE(election.VoteCount(), 0);
        election.db.Exec(QStringLiteral("alter table chapas_fora rename to chapas"));
        // With the table back, CONFIRMA alone stores 12 and raises no further dialog.
        election.Type(QStringLiteral("\r"));
        QCOMPARE(election.Votes().FieldByName(QStringLiteral("VOTO")), QStringLiteral("12"));
        QCOMPARE(election.dialogs.Texts().size(), 3);
    }

    // A vote that fails to be written leaves no half: no row, the voter still released.
    void failedVoteStoresNothing() {
        // SQLite only; the votes table is renamed only around CONFIRMA, so the insert fails and
        // nothing else does.
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        election.db.Exec(QStringLiteral("alter table votacao rename to votacao_fora"));
        election.Type(QStringLiteral("12\r"));
        election.db.Exec(QStringLiteral("alter table votacao_fora rename to votacao"));
        QCOMPARE(election.dialogs.Texts(DialogKind::Error),
                 QStringList{BoothMessages::VoteNotStored});
        const QString details = election.dialogs.Dialogs().first().details;
        QVERIFY2(details.contains(QStringLiteral("votacao")), qPrintable(details));
        // The voter's text names no table; the engine's words go to the details and the log.
        QVERIFY(!BoothMessages::VoteNotStored.contains(QStringLiteral("votacao")));
        // The engine's words are kept in the log for whoever supports the school.
        QFile log(TFilesLogsUtils::LogFileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("votacao")));
        QCOMPARE(election.VoteCount(), 0);
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("LIBERADO"));
        // The voter still stands at the booth with the number typed and can confirm again.
        QCOMPARE(election.Text("PanelNumeroUm"), QStringLiteral("1"));
        QVERIFY(!booth.IsShowingFim());
        election.Type(QStringLiteral("\r"));
        QCOMPARE(election.Votes().FieldByName(QStringLiteral("VOTO")), QStringLiteral("12"));
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("SIM"));
    }

    // The booth was left open after the close (or before the start, or with the shift closed):
    // the vote is refused inside its transaction and the voter is told why.
    void voteRefusedOutsideTheElection_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        for (DbEngine engine : TestEngines::All()) {
            // 'closed' also inserts an ENCERRADA event row; its empty VOTO keeps it out of
            // Votes().
            TestEngines::NewRow(engine, "closed")
                << "update turno set STATUS = 'FECHADO';insert into votacao (DATA_HORA, "
                   "RA, VOTO, SITUACAO) values ('2024-03-05 17:00:00', '', '', "
                   "'ENCERRADA')"
                << "a eleição já foi encerrada.";
            TestEngines::NewRow(engine, "shift closed") << "update turno set STATUS = 'FECHADO'"
                                                        << "não há turno aberto.";
            TestEngines::NewRow(engine, "not started")
                << "delete from votacao where SITUACAO = 'INICIADA'"
                << "a eleição não foi iniciada.";
        }
    }
    // The ballot is typed while the election runs; each row's statements, split on ';', then
    // change its state before CONFIRMA. The warning gives the reason, the ballot is cleared, and
    // the voter stays LIBERADO without FIM.
    void voteRefusedOutsideTheElection() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, change);
        QFETCH(QString, reason);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        election.Type(QStringLiteral("12"));
        for (const QString& statement : change.split(QLatin1Char(';')))
            election.db.Exec(statement);
        election.Type(QStringLiteral("\r"));
        QCOMPARE(election.dialogs.Texts(DialogKind::Warning),
                 QStringList{QStringLiteral("O seu voto NÃO foi gravado: ") + reason +
                             QStringLiteral("\n\nChame o mesário.")});
        QCOMPARE(election.VoteCount(), 0);
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("LIBERADO"));
        QVERIFY(!booth.IsShowingFim());
        QVERIFY(election.Text("PanelNumeroUm").isEmpty());
    }

    // The database file is replaced under its name (a backup put in its place): the booth's next
    // poll reads the new file, and the vote goes there, not into the deleted one.
    void boothReopensAReplacedDatabase() {
        // SQLite only: the file is copied, and in the copy 1002 is released instead of 1001. The
        // copy then replaces the original by name while the booth still has the original open.
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        TFormTolvek& booth = election.Booth();
        booth.Poll();
        QCOMPARE(election.Text("Label11"), QStringLiteral("ANA PAULA"));

        const QString path = election.db.Name();
        const QString fresh = path + QStringLiteral(".novo");
        QVERIFY(QFile::copy(path, fresh));
        // Opens a file on its own named connection, runs each statement and collects the first
        // column of a first row. The QSqlDatabase handle leaves its scope before removeDatabase,
        // so no connection is still in use when it is removed.
        const auto change = [](const QString& file, const QStringList& statements) {
            QStringList answers;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                            QStringLiteral("replacement"));
                db.setDatabaseName(file);
                if (db.open()) {
                    for (const QString& statement : statements) {
                        QSqlQuery query(db);
                        if (query.exec(statement) && query.next())
                            answers << query.value(0).toString();
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("replacement"));
            return answers;
        };
        change(fresh, {QStringLiteral("update eleitores set VOTOU = 'NAO' where RA = '1001'"),
                       QStringLiteral("update eleitores set VOTOU = 'LIBERADO' where RA = "
                                      "'1002'")});
        // Deleted and renamed, not copied over, so the booth's old handle would point at a file
        // that no longer exists under the path.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(fresh, path));

        booth.Poll();
        // The next poll already reads the new file's voter.
        QCOMPARE(election.Text("Label11"), QStringLiteral("BRUNO DIAS"));
        election.Type(QStringLiteral("12\r"));
        QVERIFY(booth.IsShowingFim());
        // Read straight from the file at the path: both the mark and the vote are in the new file.
        QCOMPARE(change(path, {QStringLiteral("select VOTOU from eleitores where RA = '1002'"),
                               QStringLiteral("select VOTO from votacao where VOTO <> ''")}),
                 (QStringList{QStringLiteral("SIM"), QStringLiteral("12")}));
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    // Space makes the booth full screen and frameless; Backspace leaves full screen with the
    // tool-window border. Escape hides the booth and stops its timer. None of these keys types a
    // digit or changes the released voter.
    void windowKeysInEveryState() {
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        // Backspace in full screen and Esc are the poll worker's: the administrator confirms.
        ModalRecorder windows;
        election.db.ChangeAdminPassword();
        AdministratorAnswer::Answer(windows, QStringLiteral("ADMIN"), QStringLiteral("Segredo1"));
        TFormTolvek& booth = election.Booth();
        QTest::keyClick(&booth, Qt::Key_Space);
        QVERIFY(booth.windowState().testFlag(Qt::WindowFullScreen));
        QVERIFY(booth.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(booth.isVisible());
        booth.Poll();
        SaveShot(&booth, QStringLiteral("tolvek-telacheia.png"));
        QTest::keyClick(&booth, Qt::Key_Backspace);
        QVERIFY(!booth.windowState().testFlag(Qt::WindowFullScreen));
        QCOMPARE(TFormsConfigure::BorderStyleOf(&booth), TBorderStyle::ToolWindow);
        QVERIFY(booth.isVisible());
        // Neither key typed a digit or touched the voter.
        QVERIFY(election.Text("PanelNumeroUm").isEmpty());
        QVERIFY(election.KeypadOpen());
        QTest::keyClick(&booth, Qt::Key_Delete);
        QTest::keyClick(&booth, Qt::Key_Escape);
        // Two prompts in all: one for Backspace, one for Escape.
        QCOMPARE(windows.Shown(), QStringList(2, QStringLiteral("TFormSenhaAdministrador")));
        QVERIFY(!booth.isVisible());
        QVERIFY(!booth.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(election.VotouOf(QStringLiteral("1001")), QStringLiteral("LIBERADO"));
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test.
QTEST_MAIN(TestTolvek)
#include "tst_tolvek.moc"
