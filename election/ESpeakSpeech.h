#pragma once

#include "election/SpeechOutputInterface.h"

#include <QByteArray>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class TSpeechPlayer;
class TSpeechWorker;

// Speech rendered by eSpeak NG on a thread of its own and played through Qt Multimedia on
// another: saying a phrase never waits for the synthesizer or the sound card. One audio stream
// is opened at the first phrase and kept, fed with silence between phrases, for the life of the
// speech: a stream stopped at the end of a phrase loses what it still held.
class TESpeakSpeech final : public ISpeechOutput {
public:
    // Every phrase and sound handed to the audio output, as it goes: what (the phrase, or "♪"
    // for a sound) and its PCM at the output's rate. Called on the speech thread.
    using Observer = std::function<void(const QString& what, const QByteArray& pcm)>;

    // The output's sample rate (eSpeak NG's own): phrases play as rendered.
    static constexpr int SampleRate = 22050;

    static std::shared_ptr<ISpeechOutput> New();

    TESpeakSpeech();
    ~TESpeakSpeech() override;
    TESpeakSpeech(const TESpeakSpeech&) = delete;
    TESpeakSpeech& operator=(const TESpeakSpeech&) = delete;

    void Say(const QString& phrase) override;
    void Play(const PcmSound& sound) override;
    void Silence() override;

    // Tests watch what reaches the audio output of every speech made afterwards; an empty
    // function stops watching.
    static void SetObserverForTests(Observer observer);

private:
    QThread thread_;
    QThread playerThread_;
    TSpeechWorker* worker_ = nullptr;
    TSpeechPlayer* player_ = nullptr;
    // Raised by every Silence(): phrases asked for before it are dropped wherever they are.
    std::shared_ptr<std::atomic<quint64>> generation_;
};
