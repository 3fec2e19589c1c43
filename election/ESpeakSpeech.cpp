#include "election/ESpeakSpeech.h"

#include "election/ESpeakSynthesis.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArrayList>
#include <QMediaDevices>

// Lives on the speech thread: renders each phrase, then plays the rendered phrases one after
// the other.
class TSpeechWorker : public QObject {
public:
    explicit TSpeechWorker(std::shared_ptr<std::atomic<quint64>> generation)
        : generation_(std::move(generation)) {}

    void Speak(const QString& phrase, quint64 generation) {
        if (generation != *generation_)
            return;
        // Without an audio device there is nobody to speak to: nothing is rendered.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        const SynthesizedSpeech speech = ESpeakSynthesis::Render(
            phrase, [this, generation] { return generation == *generation_; });
        if (generation != *generation_ || speech.IsEmpty())
            return;
        if (!sink_ && !OpenSink(device, speech.sampleRate))
            return;
        pending_.append(speech.pcm);
        PlayNext();
    }

    void Stop() {
        pending_.clear();
        if (sink_)
            sink_->stop();
    }

private:
    bool OpenSink(const QAudioDevice& device, int sampleRate) {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return false;
        sink_ = new QAudioSink(device, format, this);
        buffer_ = new QBuffer(this);
        connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // Idle: the phrase has been played out. Stopped with an error: the device went away;
            // what is queued is dropped rather than retried against it.
            if (state == QAudio::IdleState) {
                sink_->stop();
                PlayNext();
            } else if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
                pending_.clear();
            }
        });
        return true;
    }

    void PlayNext() {
        if (sink_->state() == QAudio::ActiveState || pending_.isEmpty())
            return;
        buffer_->close();
        buffer_->setData(pending_.takeFirst());
        buffer_->open(QIODevice::ReadOnly);
        sink_->start(buffer_);
    }

    std::shared_ptr<std::atomic<quint64>> generation_;
    QAudioSink* sink_ = nullptr;
    QBuffer* buffer_ = nullptr;
    QByteArrayList pending_;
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

void TESpeakSpeech::Silence() {
    ++*generation_;
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->Stop(); });
}
