/*
 * Reads a 16-bit PCM WAV file into mono samples, and resamples such samples to another rate.
 * ReadWav walks the RIFF chunks, takes the format from the "fmt " chunk and the samples from the
 * "data" chunk, then folds stereo frames into one channel. Resample blends neighbouring mono
 * samples linearly. Every failure comes back as a PcmSound with empty pcm and an error that names
 * the file.
 */
#include "election/PcmSound.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace {

// Reads two little-endian bytes at an offset; its callers keep the offset inside the array.
quint16 U16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 U32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

qint16 Sample(const char* at) {
    return qFromLittleEndian<qint16>(at);
}

// The failed sound keeps pcm empty and sampleRate 0, so IsEmpty() is true, and its error reads
// "Som <path>: <reason>".
PcmSound Failure(const QString& path, const QString& why) {
    PcmSound sound;
    sound.error = QStringLiteral("Som %1: %2").arg(path, why);
    return sound;
}

} // namespace

namespace PcmSoundFile {

PcmSound ReadWav(const QString& path) {
    QFile file(path);
    // A chime is small; anything far larger is not the booth's sound.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024)
        return Failure(path, QStringLiteral("arquivo ausente ou ilegível"));
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return Failure(path, QStringLiteral("não é um arquivo WAV"));
    int channels = 0;
    int bits = 0;
    int rate = 0;
    QByteArray data;
    // Each chunk is an 8-byte header (a 4-byte id and a 32-bit little-endian length) followed by
    // its body. The walk stops once no full header remains.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = U32(bytes, at + 4);
        const qsizetype body = at + 8;
        // A length that runs past the end of the file ends the walk, and the chunks read before it
        // still count.
        if (size > bytes.size() - body)
            break;
        if (id == "fmt " && size >= 16) {
            if (U16(bytes, body) != 1)
                return Failure(path, QStringLiteral("só WAV PCM é tocado"));
            channels = U16(bytes, body + 2);
            rate = int(U32(bytes, body + 4));
            bits = U16(bytes, body + 14);
        } else if (id == "data") {
            // A later "data" chunk replaces an earlier one.
            data = bytes.mid(body, size);
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    // Without a "fmt " chunk the three values stay 0, so this check also rejects a file that has
    // none.
    if (bits != 16 || (channels != 1 && channels != 2) || rate <= 0 || data.isEmpty())
        return Failure(path, QStringLiteral("formato não suportado (16 bits, mono ou estéreo)"));
    PcmSound sound;
    sound.sampleRate = rate;
    if (channels == 1) {
        // An odd trailing byte is dropped, so the mono data holds only whole 2-byte samples.
        sound.pcm = data.left(data.size() - data.size() % 2);
        return sound;
    }
    // A stereo frame is 4 bytes, left then right. A partial frame at the end is ignored.
    const qsizetype frames = data.size() / 4;
    sound.pcm.resize(frames * 2);
    for (qsizetype frame = 0; frame < frames; ++frame) {
        // The sum is taken in int, so it cannot overflow: 30000 and 20000 give 25000. The division
        // truncates toward zero.
        const int mixed =
            (Sample(data.constData() + frame * 4) + Sample(data.constData() + frame * 4 + 2)) / 2;
        qToLittleEndian<qint16>(qint16(mixed), sound.pcm.data() + frame * 2);
    }
    return sound;
}

} // namespace PcmSoundFile

namespace PcmResampler {

QByteArray Resample(const QByteArray& pcm, int fromRate, int toRate) {
    // Equal or non-positive rates, or fewer than two samples, return the data unchanged.
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0 || pcm.size() < 4)
        return pcm;
    const qsizetype count = pcm.size() / 2;
    // The length scales with the rate ratio: 1000 samples taken from 22050 Hz to 44100 Hz give
    // 2000.
    const auto out = qsizetype(double(count) * toRate / fromRate);
    QByteArray result(out * 2, Qt::Uninitialized);
    const double step = double(fromRate) / toRate;
    for (qsizetype index = 0; index < out; ++index) {
        const double position = double(index) * step;
        // Both indexes are clamped to the last sample. With 3 samples doubled from 8000 Hz to
        // 16000 Hz, index 5 lies at position 2.5, left and right are both 2, and the output
        // repeats the last sample.
        const auto left = qMin(qsizetype(position), count - 1);
        const qsizetype right = qMin(left + 1, count - 1);
        const double weight = position - double(left);
        const double value = (1.0 - weight) * Sample(pcm.constData() + left * 2) +
                             weight * Sample(pcm.constData() + right * 2);
        // The blend of two 16-bit samples stays inside their range; lround rounds it to the
        // nearest integer.
        qToLittleEndian<qint16>(qint16(std::lround(value)), result.data() + index * 2);
    }
    return result;
}

} // namespace PcmResampler
