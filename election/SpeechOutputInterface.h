#pragma once

#include <QString>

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
