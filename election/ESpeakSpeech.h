#pragma once

#include "election/SpeechOutput.h"

#include <QThread>
#include <atomic>
#include <memory>

class TSpeechWorker;

// Speech rendered by eSpeak NG and played through Qt Multimedia, all on a thread of its own:
// saying a phrase never waits for the synthesizer or the sound card.
class TESpeakSpeech final : public ISpeechOutput {
public:
    static std::shared_ptr<ISpeechOutput> New();

    TESpeakSpeech();
    ~TESpeakSpeech() override;
    TESpeakSpeech(const TESpeakSpeech&) = delete;
    TESpeakSpeech& operator=(const TESpeakSpeech&) = delete;

    void Say(const QString& phrase) override;
    void Silence() override;

private:
    QThread thread_;
    TSpeechWorker* worker_ = nullptr;
    // Raised by every Silence(): phrases asked for before it are dropped wherever they are.
    std::shared_ptr<std::atomic<quint64>> generation_;
};
