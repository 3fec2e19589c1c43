#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Speech rendered to sound in this process, offline, by eSpeak NG with its Brazilian Portuguese
// voice: mono signed 16-bit PCM.
struct SynthesizedSpeech {
    QByteArray pcm;
    int sampleRate = 0;
    // Why nothing was rendered (no engine, no voice); empty when the phrase was rendered.
    QString error;

    bool IsEmpty() const { return pcm.isEmpty(); }
    qint64 DurationMs() const {
        return sampleRate > 0 ? qint64(pcm.size() / 2) * 1000 / sampleRate : 0;
    }
};

namespace ESpeakSynthesis {

// Renders one phrase; `keepGoing`, asked between pieces of sound, may cut it short (what was
// rendered so far is returned). The engine is set up by the first call and shared by every
// thread, one phrase at a time.
SynthesizedSpeech Render(const QString& text, const std::function<bool()>& keepGoing = {});

} // namespace ESpeakSynthesis
