#include "election/ESpeakSpeech.h"

#include "election/ESpeakSynthesis.h"
#include "election/PcmSound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArrayList>
#include <QMediaDevices>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

namespace {

// What the stream holds ahead of the ear: a cut phrase goes on for at most this long.
constexpr int BufferMs = 200;
// Fed with silence between phrases, the stream never runs dry: a stream that ran dry waits to
// fill again before it plays, and may drop what it still held.
constexpr int FeedMs = 20;

QMutex& ObserverLock() {
    static QMutex lock;
    return lock;
}

TESpeakSpeech::Observer& TheObserver() {
    static TESpeakSpeech::Observer observer;
    return observer;
}

void Observe(const QString& what, const QByteArray& pcm) {
    QMutexLocker locker(&ObserverLock());
    if (TheObserver())
        TheObserver()(what, pcm);
}

} // namespace

// Lives on the sound thread: feeds the rendered phrases, one after the other, into one audio
// stream that is never stopped while the speech lives. Rendering happens elsewhere, so the
// stream is topped up even while a long phrase is being rendered.
class TSpeechPlayer : public QObject {
public:
    explicit TSpeechPlayer(std::shared_ptr<std::atomic<quint64>> generation)
        : generation_(std::move(generation)) {}

    void Enqueue(const QString& what, const QByteArray& pcm, quint64 generation) {
        if (generation != *generation_ || !OpenOutput())
            return;
        Observe(what, pcm);
        pending_.append(pcm);
        Feed();
    }

    // What is queued goes; the stream plays out the little it holds (BufferMs) and goes on.
    void Stop() {
        pending_.clear();
        offset_ = 0;
    }

private:
    // The stream, opened once; again only after the device went away.
    bool OpenOutput() {
        if (sink_ && sink_->state() != QAudio::StoppedState)
            return true;
        delete sink_;
        sink_ = nullptr;
        output_ = nullptr;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(TESpeakSpeech::SampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return false;
        sink_ = new QAudioSink(device, format, this);
        sink_->setBufferSize(format.bytesForDuration(qint64(BufferMs) * 1000));
        output_ = sink_->start();
        if (!output_ || sink_->state() == QAudio::StoppedState) {
            delete sink_;
            sink_ = nullptr;
            output_ = nullptr;
            return false;
        }
        if (!feeder_) {
            feeder_ = new QTimer(this);
            feeder_->setInterval(FeedMs);
            connect(feeder_, &QTimer::timeout, this, [this] { Feed(); });
        }
        feeder_->start();
        return true;
    }

    // Tops the stream up to its buffer: the phrases queued, then silence.
    void Feed() {
        if (!sink_ || sink_->state() == QAudio::StoppedState) {
            // The device went away: what is queued is dropped rather than retried against it.
            Stop();
            feeder_->stop();
            return;
        }
        qsizetype free = sink_->bytesFree();
        free -= free % 2;
        while (free > 0 && !pending_.isEmpty()) {
            const QByteArray& head = pending_.first();
            const qint64 written =
                output_->write(head.constData() + offset_, qMin(free, head.size() - offset_));
            if (written <= 0)
                return;
            free -= written;
            offset_ += written;
            if (offset_ >= head.size()) {
                pending_.removeFirst();
                offset_ = 0;
            }
        }
        if (pending_.isEmpty() && free > 0)
            output_->write(QByteArray(free, '\0'));
    }

    std::shared_ptr<std::atomic<quint64>> generation_;
    QAudioSink* sink_ = nullptr;
    QIODevice* output_ = nullptr;
    QTimer* feeder_ = nullptr;
    QByteArrayList pending_;
    // Bytes of the first pending phrase already in the stream.
    qsizetype offset_ = 0;
};

// Lives on the speech thread: renders each phrase and hands it to the player.
class TSpeechWorker : public QObject {
public:
    TSpeechWorker(std::shared_ptr<std::atomic<quint64>> generation, TSpeechPlayer* player)
        : generation_(std::move(generation)), player_(player) {}

    void Speak(const QString& phrase, quint64 generation) {
        // Without an audio device there is nobody to speak to: nothing is rendered.
        if (generation != *generation_ || QMediaDevices::defaultAudioOutput().isNull())
            return;
        const SynthesizedSpeech speech = ESpeakSynthesis::Render(
            phrase, [this, generation] { return generation == *generation_; });
        if (generation != *generation_ || speech.IsEmpty())
            return;
        Hand(phrase,
             PcmResampler::Resample(speech.pcm, speech.sampleRate, TESpeakSpeech::SampleRate),
             generation);
    }

    void Play(const PcmSound& sound, quint64 generation) {
        if (generation != *generation_ || sound.IsEmpty())
            return;
        Hand(QStringLiteral("♪"),
             PcmResampler::Resample(sound.pcm, sound.sampleRate, TESpeakSpeech::SampleRate),
             generation);
    }

private:
    void Hand(const QString& what, const QByteArray& pcm, quint64 generation) {
        QMetaObject::invokeMethod(player_, [player = player_, what, pcm, generation] {
            player->Enqueue(what, pcm, generation);
        });
    }

    std::shared_ptr<std::atomic<quint64>> generation_;
    TSpeechPlayer* player_;
};

std::shared_ptr<ISpeechOutput> TESpeakSpeech::New() {
    return std::make_shared<TESpeakSpeech>();
}

TESpeakSpeech::TESpeakSpeech() : generation_(std::make_shared<std::atomic<quint64>>(0)) {
    playerThread_.setObjectName(QStringLiteral("Som"));
    player_ = new TSpeechPlayer(generation_);
    player_->moveToThread(&playerThread_);
    QObject::connect(&playerThread_, &QThread::finished, player_, &QObject::deleteLater);
    playerThread_.start();
    thread_.setObjectName(QStringLiteral("Fala"));
    worker_ = new TSpeechWorker(generation_, player_);
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

TESpeakSpeech::~TESpeakSpeech() {
    ++*generation_;
    // The renderer first: it hands its phrases to the player.
    thread_.quit();
    thread_.wait();
    QMetaObject::invokeMethod(player_, [player = player_] { player->Stop(); });
    playerThread_.quit();
    playerThread_.wait();
}

void TESpeakSpeech::Say(const QString& phrase) {
    const quint64 generation = *generation_;
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, phrase, generation] { worker->Speak(phrase, generation); });
}

void TESpeakSpeech::Play(const PcmSound& sound) {
    const quint64 generation = *generation_;
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, sound, generation] { worker->Play(sound, generation); });
}

void TESpeakSpeech::Silence() {
    ++*generation_;
    QMetaObject::invokeMethod(player_, [player = player_] { player->Stop(); });
}

void TESpeakSpeech::SetObserverForTests(Observer observer) {
    QMutexLocker locker(&ObserverLock());
    TheObserver() = std::move(observer);
}
