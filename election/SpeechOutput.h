#pragma once

#include <QString>
#include <memory>

struct PcmSound;

// Speaks phrases aloud without holding up the caller.
class ISpeechOutput {
public:
    virtual ~ISpeechOutput() = default;
    // Queues the phrase after those still being spoken.
    virtual void Say(const QString& phrase) = 0;
    // Queues a sound the same way: it is heard between the phrases around it, never over them.
    virtual void Play(const PcmSound& sound) = 0;
    // Drops every phrase queued and cuts the one being spoken.
    virtual void Silence() = 0;
};

namespace SpeechOutput {

// A speech of one's own: eSpeak NG played on the default audio output, on a thread of its own
// that ends with the last reference. Without a synthesizer or an audio device it stays silent,
// quietly.
std::shared_ptr<ISpeechOutput> New();

// Tests stand in for the speech of every New() that follows; nullptr restores the real one.
void SetForTests(std::shared_ptr<ISpeechOutput> output);

} // namespace SpeechOutput
