#pragma once

#include <QByteArray>
#include <QString>

// A short sound as mono signed 16-bit PCM, ready to be played after the booth's phrases.
struct PcmSound {
    QByteArray pcm;
    int sampleRate = 0;
    // Why nothing was read; empty when the sound was read.
    QString error;

    bool IsEmpty() const { return pcm.isEmpty() || sampleRate <= 0; }
    qint64 DurationMs() const {
        return sampleRate > 0 ? qint64(pcm.size() / 2) * 1000 / sampleRate : 0;
    }
};

namespace PcmSoundFile {

// Reads a PCM WAV file (16-bit, mono or stereo, folded to mono).
PcmSound ReadWav(const QString& path);

} // namespace PcmSoundFile

namespace PcmResampler {

// The same sound at another sample rate, by linear interpolation (good enough for a chime).
QByteArray Resample(const QByteArray& pcm, int fromRate, int toRate);

} // namespace PcmResampler
