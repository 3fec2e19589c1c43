#pragma once

#include "election/PcmSound.h"
#include "election/SpeechOutput.h"

#include <QStringList>
#include <memory>

// Stands in for the speech of every booth made while it lives: records each phrase, each sound
// as "♪" and each silencing as "<silêncio>".
class SpeechRecorder : public ISpeechOutput {
public:
    static inline const QString Silence_ = QStringLiteral("<silêncio>");
    static inline const QString Sound_ = QStringLiteral("♪");

    static std::shared_ptr<SpeechRecorder> Install() {
        auto recorder = std::make_shared<SpeechRecorder>();
        SpeechOutput::SetForTests(recorder);
        return recorder;
    }
    ~SpeechRecorder() override = default;

    void Say(const QString& phrase) override { events << phrase; }
    void Play(const PcmSound& sound) override {
        if (!sound.IsEmpty())
            events << Sound_;
    }
    void Silence() override { events << Silence_; }

    // The phrases said, without the silencings and sounds.
    QStringList Phrases() const {
        QStringList phrases = events;
        phrases.removeAll(Silence_);
        phrases.removeAll(Sound_);
        return phrases;
    }
    // What can still be heard: the phrases after the last silencing.
    QStringList Audible() const {
        const int last = int(events.lastIndexOf(Silence_));
        return events.mid(last + 1);
    }
    void Clear() { events.clear(); }

    QStringList events;
};

// Restores the real speech when the test is done with the recorder.
struct SpeechRecorderScope {
    SpeechRecorderScope() : recorder(SpeechRecorder::Install()) {}
    ~SpeechRecorderScope() { SpeechOutput::SetForTests(nullptr); }
    std::shared_ptr<SpeechRecorder> recorder;
};
