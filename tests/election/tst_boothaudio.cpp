#include "election/ESpeakSpeech.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "tests/support/AudioOutputServer.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/HeardAudio.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMutex>
#include <QMutexLocker>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ElectionSeed;

namespace {

const QString Greeting =
    QStringLiteral("Olá! Digite o número da sua chapa e aperte confirma, a tecla Enter. Tecla "
                   "menos: voto em branco. Tecla vírgula ou Del: corrige.");
const QString Chime = QStringLiteral("♪");
const QString Confirmed = QStringLiteral("Voto confirmado");
constexpr int Rate = AudioOutputServer::SampleRate;
// Speech plays in real time: a wait covers the longest phrase many times over.
constexpr int WaitMs = 60000;

// What the booth's speech hands to the audio output, as it goes.
class DeliveredLog {
public:
    void Add(const QString& what, const QByteArray& pcm, qint64 recordedBytes) {
        QMutexLocker locker(&lock_);
        sounds_ << DeliveredSound{what, pcm, recordedBytes};
    }
    QList<DeliveredSound> Sounds() const {
        QMutexLocker locker(&lock_);
        return sounds_;
    }

private:
    mutable QMutex lock_;
    QList<DeliveredSound> sounds_;
};

// A running election, a release station and a booth that speaks through the real speech.
struct Election {
    Election() : db(install, DbEngine::SQLite) {
        install.CopyFromApp(QStringLiteral("confirma.wav"));
        TFormTolvek::SetPausaFimMs(0);
        if (!db.IsReady())
            return;
        AddRunningElection(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA ZERO SETE"), QStringLiteral("07"));
        AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"));
        AddVoter(db, QStringLiteral("BRUNO DIAS"), QStringLiteral("1002"));
        AddVoter(db, QStringLiteral("CARLA REIS"), QStringLiteral("1003"));
        station = std::make_unique<TFormLiberacao>();
        station->show();
        booth = std::make_unique<TFormTolvek>();
        booth->show();
    }
    ~Election() { TFormTolvek::SetPausaFimMs(3000); }

    // The poll worker ticks "ativar áudio" and clicks "Liberar".
    void Release(const QString& ra) {
        station->findChild<QLineEdit*>(QStringLiteral("EditRA"))->setText(ra);
        station->LookUpVoter();
        station->UpdateButtons();
        station->findChild<QCheckBox*>(QStringLiteral("CheckBoxAudio"))->setChecked(true);
        station->ReleaseVoter();
    }
    void Type(const QString& keys) {
        for (QChar key : keys) {
            if (key == QLatin1Char('\r'))
                QTest::keyClick(booth.get(), Qt::Key_Return);
            else
                QTest::keyClick(booth.get(), key.toLatin1());
        }
    }

    TempInstallation install;
    TestDatabase db;
    DialogRecorder dialogs;
    std::unique_ptr<TFormLiberacao> station;
    std::unique_ptr<TFormTolvek> booth;
};

} // namespace

class TestBoothAudio : public QObject {
    Q_OBJECT

    std::unique_ptr<AudioOutputServer> server_;
    std::shared_ptr<DeliveredLog> delivered_;

    // Up to piece `last`, or all.
    QList<HeardSound> Heard(int last = -1) const {
        QList<DeliveredSound> sounds = delivered_->Sounds();
        if (last >= 0)
            sounds = sounds.mid(0, last + 1);
        return HeardAudio::Find(server_->Recording(), sounds, Rate);
    }
    // The sound delivered as piece `index`, once the output has played it as `played` asks.
    bool WaitUntilPlayed(int index, const std::function<bool(const HeardSound&)>& played) {
        QDeadlineTimer deadline(WaitMs);
        while (!deadline.hasExpired()) {
            const QList<HeardSound> heard = Heard(index);
            if (heard.size() > index && played(heard.at(index)))
                return true;
            QTest::qWait(250);
        }
        QStringList transcript;
        for (const HeardSound& sound : Heard())
            transcript << sound.Describe(Rate);
        qWarning("Heard so far:\n%s", qPrintable(transcript.join(QLatin1Char('\n'))));
        return false;
    }

private Q_SLOTS:
    void initTestCase() {
        // Before anything in this process asks for an audio device.
        server_ = std::make_unique<AudioOutputServer>();
        QVERIFY2(server_->Error().isEmpty(), qPrintable(server_->Error()));
        delivered_ = std::make_shared<DeliveredLog>();
        TESpeakSpeech::SetObserverForTests(
            [log = delivered_, server = server_.get()](const QString& what, const QByteArray& pcm) {
                log->Add(what, pcm, server->RecordedBytes());
            });
    }
    void cleanupTestCase() {
        TESpeakSpeech::SetObserverForTests({});
        server_.reset();
    }

    // Three pupils in a row, each released with audio: what each one hears, measured on the
    // audio output, from "Liberar" to "FIM". The second one knows the way and types during the
    // greeting.
    void threeVotersHearTheWholeWay() {
        Election election;
        QUORVIX_USE_DATABASE(election.db);
        struct Voter {
            QString ra;
            QString keys;
            QString slate;
            bool typesDuringGreeting;
        };
        const QList<Voter> voters = {{QStringLiteral("1001"), QStringLiteral("12"),
                                      QStringLiteral("Chapa 12, Chapa Azul"), false},
                                     {QStringLiteral("1002"), QStringLiteral("07"),
                                      QStringLiteral("Chapa 07, Chapa Zero Sete"), true},
                                     {QStringLiteral("1003"), QStringLiteral("99"),
                                      QStringLiteral("Número inexistente, voto nulo"), false}};
        QStringList expected;
        for (const Voter& voter : voters)
            expected << Greeting << voter.keys.at(0) << voter.keys.at(1) << voter.slate << Chime
                     << Confirmed;

        election.Release(voters.at(0).ra);
        election.booth->Poll();
        for (int index = 0; index < voters.size(); ++index) {
            const Voter& voter = voters.at(index);
            const int greeting = index * 6;
            // The greeting is heard: to its end, or for a moment by the pupil who types at once.
            QVERIFY2(WaitUntilPlayed(greeting,
                                     [&voter](const HeardSound& sound) {
                                         return voter.typesDuringGreeting ? sound.played >= 50
                                                                          : sound.WhollyHeard();
                                     }),
                     qPrintable(QStringLiteral("greeting of %1").arg(voter.ra)));
            election.Type(voter.keys);
            // The pupil listens to the slate before confirming.
            QVERIFY2(WaitUntilPlayed(greeting + 3,
                                     [](const HeardSound& sound) { return sound.WhollyHeard(); }),
                     qPrintable(QStringLiteral("slate of %1").arg(voter.ra)));
            // The poll worker releases the next pupil while this one votes.
            if (index + 1 < voters.size())
                election.Release(voters.at(index + 1).ra);
            election.Type(QStringLiteral("\r"));
            QVERIFY2(WaitUntilPlayed(greeting + 5,
                                     [](const HeardSound& sound) { return sound.WhollyHeard(); }),
                     qPrintable(QStringLiteral("\"Voto confirmado\" of %1").arg(voter.ra)));
        }

        const QList<HeardSound> heard = Heard();
        QStringList said;
        QStringList transcript;
        for (const HeardSound& sound : heard) {
            said << sound.what;
            transcript << sound.Describe(Rate);
        }
        qInfo("What the pupils heard:\n%s", qPrintable(transcript.join(QLatin1Char('\n'))));
        QCOMPARE(said, expected);
        for (int index = 0; index < voters.size(); ++index) {
            const int first = index * 6;
            const HeardSound& greeting = heard.at(first);
            const HeardSound& digit = heard.at(first + 1);
            if (voters.at(index).typesDuringGreeting) {
                // Cut by the key: the digit comes long before the greeting would have ended.
                QVERIFY2(greeting.PartlyHeard() && !greeting.WhollyHeard(),
                         qPrintable(greeting.Describe(Rate)));
                QVERIFY2(digit.start < greeting.start + greeting.lengthSamples / 2,
                         qPrintable(digit.Describe(Rate)));
            } else {
                QVERIFY2(greeting.WhollyHeard(), qPrintable(greeting.Describe(Rate)));
            }
            // Every digit, the slate, the chime and the confirmation, whole and in order.
            for (int piece = first + 1; piece < first + 6; ++piece) {
                QVERIFY2(heard.at(piece).WhollyHeard(), qPrintable(heard.at(piece).Describe(Rate)));
                QVERIFY2(heard.at(piece).start >= heard.at(piece - 1).start,
                         qPrintable(heard.at(piece).Describe(Rate)));
            }
            // "Voto confirmado" only once the chime is over.
            QVERIFY2(heard.at(first + 5).start >= heard.at(first + 4).end,
                     qPrintable(heard.at(first + 5).Describe(Rate)));
        }
        QCOMPARE(election.db
                     .Select(QStringLiteral("select VOTO from votacao where VOTO <> '' order by "
                                            "VOTO"))
                     .RecordCount(),
                 3);
        QVERIFY(election.dialogs.Texts().isEmpty());
    }
};

QTEST_MAIN(TestBoothAudio)
#include "tst_boothaudio.moc"
