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
constexpr int BufferMs = 150;
constexpr int FeedMs = 20;
// Silence fed after the last phrase before the stream is left to run dry: the phrase is then
// played out, and a phrase soon after starts without waiting for the stream to fill again.
constexpr int RestAfterMs = 2000;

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

// Lives on the speech thread: renders each phrase and feeds the rendered phrases, one after the
// other, into one audio stream that is never stopped while the speech lives.
class TSpeechWorker : public QObject {
public:
    explicit TSpeechWorker(std::shared_ptr<std::atomic<quint64>> generation)
        : generation_(std::move(generation)) {}

    void Speak(const QString& phrase, quint64 generation) {
        if (generation != *generation_ || !OpenOutput())
            return;
        const SynthesizedSpeech speech = ESpeakSynthesis::Render(
            phrase, [this, generation] { return generation == *generation_; });
        if (generation != *generation_ || speech.IsEmpty())
            return;
        Enqueue(phrase,
                PcmResampler::Resample(speech.pcm, speech.sampleRate, TESpeakSpeech::SampleRate));
    }

    void Play(const PcmSound& sound, quint64 generation) {
        if (generation != *generation_ || sound.IsEmpty() || !OpenOutput())
            return;
        Enqueue(QStringLiteral("♪"),
                PcmResampler::Resample(sound.pcm, sound.sampleRate, TESpeakSpeech::SampleRate));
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
        // Without an audio device there is nobody to speak to: nothing is rendered.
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
        return true;
    }

    void Enqueue(const QString& what, const QByteArray& pcm) {
        Observe(what, pcm);
        pending_.append(pcm);
        idleMs_ = 0;
        if (!feeder_->isActive())
            feeder_->start();
        Feed();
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
        if (!pending_.isEmpty())
            return;
        if (free > 0)
            output_->write(QByteArray(free, '\0'));
        idleMs_ += FeedMs;
        if (idleMs_ >= RestAfterMs)
            feeder_->stop();
    }

    std::shared_ptr<std::atomic<quint64>> generation_;
    QAudioSink* sink_ = nullptr;
    QIODevice* output_ = nullptr;
    QTimer* feeder_ = nullptr;
    QByteArrayList pending_;
    // Bytes of the first pending phrase already in the stream.
    qsizetype offset_ = 0;
    int idleMs_ = 0;
};

std::shared_ptr<ISpeechOutput> TESpeakSpeech::New() {
    return std::make_shared<TESpeakSpeech>();
}

TESpeakSpeech::TESpeakSpeech() : generation_(std::make_shared<std::atomic<quint64>>(0)) {
    thread_.setObjectName(QStringLiteral("Fala"));
    worker_ = new TSpeechWorker(generation_);
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

TESpeakSpeech::~TESpeakSpeech() {
    ++*generation_;
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->Stop(); });
    thread_.quit();
    thread_.wait();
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
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->Stop(); });
}

void TESpeakSpeech::SetObserverForTests(Observer observer) {
    QMutexLocker locker(&ObserverLock());
    TheObserver() = std::move(observer);
}
