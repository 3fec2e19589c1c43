/*
 * Checks what the booth window says at each step of a vote, with simulated key presses against a
 * seeded temporary installation and database. Election builds that setting, installs a speech
 * recorder unless told not to, and creates the booth and release-station windows on first use. A
 * test calls Poll on the booth to bring up the next released voter before typing. It then compares
 * the recorder's event list with expected sequences, where Sil and Chime stand for the recorder's
 * silence and sound markers. The last two tests use the real synthesis engine instead of the
 * recorder.
 */
#include "core/db/Connection.h"
#include "election/ESpeakSynthesis.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "rules/VoterAudio.h"
#include "tests/election/SpeechRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/Shots.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "widgets/platform/SoundPlayer.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace ElectionSeed;

namespace {

// The phrase the tests expect after Poll brings a voter to a booth whose audio is on.
const QString Greeting =
    QStringLiteral("Olá! Digite o número da sua chapa e aperte confirma, a tecla Enter. Tecla "
                   "menos: voto em branco. Tecla vírgula ou Del: corrige.");
// Recorder markers that appear inside event lists next to spoken phrases; Chime is expected just
// before "Voto confirmado" when the confirmation sound goes through the speech.
const QString Sil = SpeechRecorder::Silence_;
const QString Chime = SpeechRecorder::Sound_;

// A running election with an open shift, three slates and voters; the booth speaks to the
// recorder.
struct Election {
    // With recordSpeech false, speech stays null and no recorder scope exists, so such a test must
    // not dereference speech.
    explicit Election(DbEngine engine, bool recordSpeech = true) : db(install, engine) {
        if (recordSpeech)
            speech = std::make_unique<SpeechRecorderScope>();
        // The confirmation sound file must exist in the installation; confirmationSound removes it
        // again for its no-file row.
        install.CopyFromApp(QStringLiteral("confirma.wav"));
        // The pause after a vote is zeroed so tests need not wait; the destructor sets it to 3000
        // ms, which later tests in the same process then see.
        TFormTolvek::SetPausaFimMs(0);
        // On a database that is not ready, the installation, recorder and pause are still set up,
        // but no election, slates or voters are added.
        if (!db.IsReady())
            return;
        AddRunningElection(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        AddSlate(db, QStringLiteral("CHAPA ZERO SETE"), QStringLiteral("07"));
        // Only voter 1001 starts released, so the first Poll brings up that voter; 1002 and 1003
        // must go through Release.
        AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"),
                 QStringLiteral("LIBERADO"));
        AddVoter(db, QStringLiteral("BRUNO DIAS"), QStringLiteral("1002"));
        AddVoter(db, QStringLiteral("CARLA REIS"), QStringLiteral("1003"));
    }
    ~Election() { TFormTolvek::SetPausaFimMs(3000); }

    void SetVotou(const QString& ra, const QString& votou) {
        ElectionSeed::SetVotou(db, ra, votou);
    }
    // Counts the pending per-voter audio requests; a test expects 0 once the booth has consumed a
    // request.
    int Requests() {
        return db.Select(QStringLiteral("select ID_ELEITOR from liberacao_audio")).RecordCount();
    }
    bool HasRequestTable() {
        // Asks the connection for its table list instead of querying the table, so the answer is
        // false rather than an error after the table was dropped.
        return TConnection::New()->GetConnection().tables().contains(
            QStringLiteral("liberacao_audio"));
    }

    // The booth window is created and shown on first use and reused afterwards; every key helper
    // goes through here.
    TFormTolvek& Booth() {
        if (!booth) {
            booth = std::make_unique<TFormTolvek>();
            booth->show();
        }
        return *booth;
    }
    QString AudioState() {
        return Booth().findChild<QLabel*>(QStringLiteral("LabelAudio"))->text();
    }
    // Keys as the voter types them: digits, "-", ",", "\r"; "2" after "F" is F2.
    void Type(const QString& keys) {
        // Return is sent as its key; any other character is sent by its Latin-1 code, so only
        // characters with a key of their own make sense here.
        for (QChar key : keys) {
            if (key == QLatin1Char('\r'))
                QTest::keyClick(&Booth(), Qt::Key_Return);
            else
                QTest::keyClick(&Booth(), key.toLatin1());
        }
    }
    void F2() { QTest::keyClick(&Booth(), Qt::Key_F2); }
    // The end of "FIM", which polls for the next voter.
    void EndFim() {
        // Does nothing unless the booth is showing "FIM", so it can follow a vote or not.
        if (Booth().IsShowingFim())
            Booth().EndFimPause();
    }

    // The poll worker releases a voter at the station, with or without audio.
    void Release(const QString& ra, bool audio) {
        // One station window serves every release in a test.
        if (!station) {
            station = std::make_unique<TFormLiberacao>();
            station->show();
        }
        auto* edit = station->findChild<QLineEdit*>(QStringLiteral("EditRA"));
        edit->setText(ra);
        // The audio box is set after the lookup and button update and just before ReleaseVoter, so
        // the release carries that choice; releaseRequestReachesTheBooth finds the box cleared
        // again afterwards.
        station->LookUpVoter();
        station->UpdateButtons();
        station->findChild<QCheckBox*>(QStringLiteral("CheckBoxAudio"))->setChecked(audio);
        station->ReleaseVoter();
    }

    TempInstallation install;
    TestDatabase db;
    DialogRecorder dialogs;
    std::unique_ptr<SpeechRecorderScope> speech;
    std::unique_ptr<TFormLiberacao> station;
    std::unique_ptr<TFormTolvek> booth;
};

// Reads the bytes as native 16-bit samples; an odd last byte is ignored and an empty buffer gives
// 0. Samples 300 and -300 give sqrt((90000 + 90000) / 2) = 300.
double Rms(const QByteArray& pcm) {
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    double sum = 0;
    for (qsizetype index = 0; index < count; ++index)
        sum += double(samples[index]) * samples[index];
    return count ? std::sqrt(sum / double(count)) : 0;
}

// For listening: a plain WAV file of the rendered phrase.
void SaveWav(const SynthesizedSpeech& speech, const QString& path) {
    // If the file cannot be opened, nothing is written and no error is reported.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const auto u32 = [&file](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        file.write(reinterpret_cast<const char*>(&little), 4);
    };
    const auto u16 = [&file](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        file.write(reinterpret_cast<const char*>(&little), 2);
    };
    file.write("RIFF");
    // The RIFF size is the whole file less its first 8 bytes: a 44-byte header leaves 36 plus the
    // data, so 32000 bytes of samples give 32036.
    u32(quint32(36 + speech.pcm.size()));
    file.write("WAVEfmt ");
    u32(16);
    // Format tag 1 (plain PCM), then one channel.
    u16(1);
    u16(1);
    u32(quint32(speech.sampleRate));
    // Byte rate is the sample rate times 2 bytes for one 16-bit channel: 16000 Hz gives 32000.
    u32(quint32(speech.sampleRate * 2));
    // Block align of 2 bytes, then 16 bits per sample.
    u16(2);
    u16(16);
    file.write("data");
    u32(quint32(speech.pcm.size()));
    file.write(speech.pcm);
}

} // namespace

class TestBoothSpeech : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the booth says at each step, with audio on.
    void phrasesForEachStep_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("said");
        // The first key cuts the greeting short; the confirmation comes after its sound.
        QTest::newRow("chapa e confirma")
            << "12\r"
            << QStringList{Sil, "1", "2", "Chapa 12, Chapa Azul", Sil, Chime, "Voto confirmado"};
        // A number no slate has is read back as a null vote and still confirms.
        QTest::newRow("número inexistente")
            << "99\r"
            << QStringList{
                   Sil, "9", "9", "Número inexistente, voto nulo", Sil, Chime, "Voto confirmado"};
        QTest::newRow("chapa de um dígito") << "7" << QStringList{Sil, "7", "Chapa 7, Chapa Sete"};
        QTest::newRow("chapa com zero à esquerda")
            << "07" << QStringList{Sil, "0", "7", "Chapa 07, Chapa Zero Sete"};
        // After two digits further digits are ignored: "123" is heard as 1, 2 and slate 12.
        QTest::newRow("terceiro dígito não muda nada")
            << "123" << QStringList{Sil, "1", "2", "Chapa 12, Chapa Azul"};
        QTest::newRow("branco e confirma")
            << "-\r" << QStringList{Sil, "Voto em branco", Sil, Chime, "Voto confirmado"};
        // A digit after blank replaces the blank, here with a number that matches no slate.
        QTest::newRow("branco desfeito por um dígito")
            << "-5" << QStringList{Sil, "Voto em branco", "Número inexistente, voto nulo"};
        QTest::newRow("corrige") << "1," << QStringList{Sil, "1", Sil, "Corrigido"};
        // Return before any digit gives the warning, which is also shown as a dialog; a digit
        // typed afterwards is spoken normally.
        QTest::newRow("dígito depois do aviso")
            << "\r1" << QStringList{Sil, "Você ainda não digitou um número", Sil, "1"};
        QTest::newRow("confirma sem número")
            << "\r" << QStringList{Sil, "Você ainda não digitou um número"};
    }
    // Each stage clears the recorder, so only the events of the typed keys are compared with the
    // row.
    void phrasesForEachStep() {
        QFETCH(QString, keys);
        QFETCH(QStringList, said);
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        auto& speech = *election.speech->recorder;
        // Audio is switched on before any voter is up; the greeting only comes with Poll.
        election.F2();
        QCOMPARE(speech.events, (QStringList{Sil, "Áudio ligado"}));
        speech.Clear();
        election.Booth().Poll();
        QCOMPARE(speech.events, (QStringList{Sil, Greeting}));
        speech.Clear();
        election.Type(keys);
        QCOMPARE(speech.events, said);
        // Only the rows that start with Return raise the warning dialog.
        if (keys.startsWith(QLatin1Char('\r')))
            QCOMPARE(election.dialogs.Texts(), QStringList{"Você ainda não digitou um número"});
    }

    // Audio is off until switched on: the booth then says nothing at all.
    void silentWithAudioOff() {
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        election.Booth().Poll();
        // Audio starts off; the whole vote below must reach "FIM" with no phrase recorded.
        QVERIFY(!election.Booth().IsAudioOn());
        QCOMPARE(election.AudioState(), QStringLiteral("Áudio desligado (F2)"));
        election.Type(QStringLiteral("12\r"));
        QVERIFY(election.Booth().IsShowingFim());
        QCOMPARE(election.speech->recorder->Phrases(), QStringList());
    }

    // The confirmation sound plays once per vote: through the speech, before "Voto confirmado",
    // for a voter with audio; on its own otherwise, or when the file cannot be read.
    void confirmationSound_data() {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("soundFile");
        QTest::addColumn<QStringList>("said");
        // How often the confirmation sound was played directly rather than inside the speech: 0
        // with audio on and the file present, 1 otherwise.
        QTest::addColumn<int>("playedAlone");
        QTest::newRow("áudio ligado")
            << true << true << QStringList{Sil, Chime, "Voto confirmado"} << 0;
        QTest::newRow("áudio desligado") << false << true << QStringList{Sil} << 1;
        QTest::newRow("áudio ligado, sem o som")
            << true << false << QStringList{Sil, "Voto confirmado"} << 1;
    }
    void confirmationSound() {
        QFETCH(bool, audio);
        QFETCH(bool, soundFile);
        QFETCH(QStringList, said);
        QFETCH(int, playedAlone);
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        if (!soundFile)
            QVERIFY(QFile::remove(election.install.FilePath(QStringLiteral("confirma.wav"))));
        QStringList played;
        SoundPlayer::SetPlayerForTests([&played](const QString& file) {
            played << file;
            return SoundStarted::File;
        });
        if (audio)
            election.F2();
        election.Booth().Poll();
        // The digits are typed before the recorder is cleared, so only the events of Return are
        // compared.
        election.Type(QStringLiteral("12"));
        auto& speech = *election.speech->recorder;
        speech.Clear();
        election.Type(QStringLiteral("\r"));
        SoundPlayer::SetPlayerForTests({});
        QVERIFY(election.Booth().IsShowingFim());
        QCOMPARE(speech.events, said);
        // QStringList(n, path) holds n copies of the path, so 0 means it was never played
        // directly.
        QCOMPARE(played, QStringList(playedAlone,
                                     election.install.FilePath(QStringLiteral("confirma.wav"))));
    }

    // F2 switches audio on and off, says so, and the screen shows it; F3 is said while on.
    void f2SwitchesAudio() {
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        auto& speech = *election.speech->recorder;
        election.Booth().Poll();
        election.F2();
        QVERIFY(election.Booth().IsAudioOn());
        QCOMPARE(election.AudioState(), QStringLiteral("Áudio ligado (F2)"));
        // After each switch, Audible is compared with just the latest phrase, without clearing in
        // between.
        QCOMPARE(speech.Audible(), QStringList{"Áudio ligado"});
        QTest::keyClick(&election.Booth(), Qt::Key_F3);
        QCOMPARE(speech.Audible(), QStringList{"Alto contraste ligado"});
        election.F2();
        QVERIFY(!election.Booth().IsAudioOn());
        QCOMPARE(election.AudioState(), QStringLiteral("Áudio desligado (F2)"));
        QCOMPARE(speech.Audible(), QStringList{"Áudio desligado"});
        speech.Clear();
        election.Type(QStringLiteral("12"));
        // With audio off, neither digits nor F3 produce a phrase.
        QTest::keyClick(&election.Booth(), Qt::Key_F3);
        QCOMPARE(speech.Phrases(), QStringList());
    }

    // Nothing of one voter's choice reaches the next voter: at "FIM" everything still queued
    // goes, and the next voter starts from silence.
    void noSpeechCarriedToTheNextVoter_data() {
        QTest::addColumn<bool>("boothAudio");
        QTest::newRow("áudio da urna ligado") << true;
        QTest::newRow("áudio só para o eleitor") << false;
    }
    // Two ways of having audio: on the whole booth by F2, or only for voter 1001 through a release
    // request.
    void noSpeechCarriedToTheNextVoter() {
        QFETCH(bool, boothAudio);
        Election election(DbEngine::SQLite);
        QUORVIX_USE_DATABASE(election.db);
        auto& speech = *election.speech->recorder;
        election.SetVotou(QStringLiteral("1001"), QStringLiteral("NAO"));
        // The release asks for audio only when the booth itself will not have it.
        election.Release(QStringLiteral("1001"), !boothAudio);
        if (boothAudio)
            election.F2();
        election.Booth().Poll();
        QVERIFY(election.Booth().IsAudioOn());
        election.Type(QStringLiteral("12"));
        // Voter 1002 is released while 1001 is still voting, so a voter is already waiting when
        // "FIM" ends.
        election.Release(QStringLiteral("1002"), false);
        election.Type(QStringLiteral("\r"));
        // confirmed > 1 makes sure the two events before it exist for the slice below.
        const int confirmed = int(speech.events.lastIndexOf(QStringLiteral("Voto confirmado")));
        QVERIFY(confirmed > 1);
        QCOMPARE(speech.events.mid(confirmed - 2, 2), (QStringList{Sil, Chime}));
        election.EndFim();
        QCOMPARE(election.Booth().findChild<QLabel*>(QStringLiteral("Label13"))->text(),
                 QStringLiteral("1002"));
        // The confirmation is heard to its end: the next greeting waits for it.
        const QStringList afterVote = speech.events.mid(confirmed + 1);
        // Only booth-wide audio greets the next voter; audio given to 1001 alone ends with that
        // vote.
        QCOMPARE(afterVote, (boothAudio ? QStringList{Greeting} : QStringList{}));
        QCOMPARE(election.Booth().IsAudioOn(), boothAudio);
        QCOMPARE(election.Requests(), 0);

        // A release cancelled while the voter types: whatever was being said goes.
        election.Type(QStringLiteral("1"));
        // Marking 1002 as not released cancels the release mid-vote; the next Poll must end in
        // silence.
        election.SetVotou(QStringLiteral("1002"), QStringLiteral("NAO"));
        election.Booth().Poll();
        QCOMPARE(speech.events.last(), Sil);
    }

    // The check box at the release station turns the audio on for that voter only, on
    // databases made before the request table too.
    void releaseRequestReachesTheBooth_data() {
        // Each engine runs once with the request table and once after dropping it.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<bool>("olderDatabase");
        for (DbEngine engine : {DbEngine::SQLite, DbEngine::MariaDB}) {
            const char* name = engine == DbEngine::SQLite ? "SQLite" : "MariaDB";
            QTest::newRow(name) << engine << false;
            QTest::newRow(qPrintable(QString::fromLatin1(name) + " sem a tabela"))
                << engine << true;
        }
    }
    void releaseRequestReachesTheBooth() {
        QFETCH(DbEngine, engine);
        QFETCH(bool, olderDatabase);
        Election election(engine);
        QUORVIX_USE_DATABASE(election.db);
        auto& speech = *election.speech->recorder;
        election.SetVotou(QStringLiteral("1001"), QStringLiteral("NAO"));
        // A release without audio leaves the dropped table absent; undoing 1002's release then
        // makes 1001 the voter to come up.
        if (olderDatabase) {
            election.db.Exec(QStringLiteral("drop table liberacao_audio"));
            election.Release(QStringLiteral("1002"), false);
            QVERIFY(!election.HasRequestTable());
            election.SetVotou(QStringLiteral("1002"), QStringLiteral("NAO"));
        }
        // A release with audio must work without any dialog and leave exactly one request, so in
        // the dropped-table rows it brings the table back.
        election.Release(QStringLiteral("1001"), true);
        QVERIFY(election.dialogs.Texts().isEmpty());
        QCOMPARE(election.Requests(), 1);
        QVERIFY(
            !election.station->findChild<QCheckBox*>(QStringLiteral("CheckBoxAudio"))->isChecked());
        election.Booth().Poll();
        QVERIFY(election.Booth().IsAudioOn());
        QCOMPARE(election.AudioState(), QStringLiteral("Áudio ligado (F2)"));
        // Audio turned on by a request greets the voter without announcing "Áudio ligado".
        QCOMPARE(speech.Audible(), QStringList{Greeting});
        election.Type(QStringLiteral("12\r"));
        election.EndFim();
        // The per-voter audio ends with the vote, and its request is gone.
        QVERIFY(!election.Booth().IsAudioOn());
        QCOMPARE(election.AudioState(), QStringLiteral("Áudio desligado (F2)"));
        QCOMPARE(election.Requests(), 0);

        speech.Clear();
        election.Release(QStringLiteral("1003"), false);
        election.Booth().Poll();
        QCOMPARE(election.Booth().findChild<QLabel*>(QStringLiteral("Label13"))->text(),
                 QStringLiteral("1003"));
        // The next voter was released without audio, so typing stays silent.
        election.Type(QStringLiteral("7"));
        QCOMPARE(speech.Phrases(), QStringList());
        QVERIFY(election.dialogs.Texts().isEmpty());
    }

    // The real engine: a Brazilian Portuguese phrase becomes sound of a believable length.
    void realSynthesisOfAPhrase() {
        const SynthesizedSpeech slate =
            ESpeakSynthesis::Render(QStringLiteral("Chapa 12, Chapa Azul"));
        QCOMPARE(slate.error, QString());
        QVERIFY(slate.sampleRate >= 8000);
        QVERIFY(!slate.IsEmpty());
        // The WAV file is written only when ShotPath gives a place for it.
        if (const QString wav = ShotPath(QStringLiteral("fala-chapa12.wav")); !wav.isEmpty())
            SaveWav(slate, wav);
        qInfo("\"Chapa 12, Chapa Azul\": %lld ms at %d Hz, RMS %.0f", slate.DurationMs(),
              slate.sampleRate, Rms(slate.pcm));
        // Six syllables and a pause at the speaking rate of a person, and sound, not silence.
        QVERIFY2(slate.DurationMs() >= 900 && slate.DurationMs() <= 4000,
                 qPrintable(QString::number(slate.DurationMs())));
        // An RMS above 300 tells speech from near-silence.
        QVERIFY(Rms(slate.pcm) > 300);

        const SynthesizedSpeech shortWord = ESpeakSynthesis::Render(QStringLiteral("Corrigido"));
        const SynthesizedSpeech longer =
            ESpeakSynthesis::Render(QStringLiteral("Número inexistente, voto nulo"));
        QVERIFY(shortWord.DurationMs() >= 300);
        QVERIFY(longer.DurationMs() > shortWord.DurationMs());

        // Cut short as soon as asked.
        int pieces = 0;
        // The callback returns true on its first call and false on its second (2 < 2 fails), so
        // rendering stops early and the result must be shorter than the full phrase.
        const SynthesizedSpeech cut = ESpeakSynthesis::Render(
            QStringLiteral("Número inexistente, voto nulo"), [&pieces] { return ++pieces < 2; });
        QVERIFY(cut.DurationMs() < longer.DurationMs());
    }

    // The real speech, as the booth uses it, with or without a sound card: the vote goes
    // through as if the booth were silent, and the booth closes without waiting for it.
    void voteWithTheRealSpeech() {
        // No recorder here, so the booth's speech is the real one.
        Election election(DbEngine::SQLite, false);
        QUORVIX_USE_DATABASE(election.db);
        election.F2();
        election.Booth().Poll();
        QVERIFY(election.Booth().IsAudioOn());
        election.Type(QStringLiteral("12\r"));
        QVERIFY(election.Booth().IsShowingFim());
        QCOMPARE(election.db.Select(QStringLiteral("select VOTO from votacao where VOTO <> ''"))
                     .FieldByName(QStringLiteral("VOTO")),
                 QStringLiteral("12"));
        QVERIFY(election.dialogs.Texts().isEmpty());
        // The booth window is destroyed before the rest of Election, inside the test, while the
        // real speech may still be running.
        election.booth.reset();
    }
};

QTEST_MAIN(TestBoothSpeech)
#include "tst_boothspeech.moc"
