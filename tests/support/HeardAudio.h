#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One piece of sound handed to an audio output (a phrase, a chime), as mono 16-bit PCM.
struct DeliveredSound {
    QString what;
    QByteArray pcm;
    // How much had been recorded when it was delivered (bytes): it plays after that.
    qint64 deliveredAt = 0;
};

// How much of a delivered piece an audio output played, and where in its recording.
struct HeardSound {
    QString what;
    // 20 ms slices of the piece that carry sound, and how many of them were played, in order.
    int slices = 0;
    int played = 0;
    // Where the piece starts in the recording, and where the last slice played ends (samples);
    // -1 when nothing was played.
    qint64 start = -1;
    qint64 end = -1;
    qint64 lengthSamples = 0;

    // Played to the end: a slice or two may go missing in a busy machine's stream.
    bool WhollyHeard() const { return slices > 0 && played * 10 >= slices * 9; }
    bool PartlyHeard() const { return played > 0; }
    // "12,3 s  Voto confirmado (inteira)" and the like.
    QString Describe(int sampleRate) const;
};

namespace HeardAudio {

// Finds each delivered piece in the recording of what the output played (same format and rate,
// bit for bit, as a null sink records it), in the order they were delivered.
QList<HeardSound> Find(const QByteArray& recording, const QList<DeliveredSound>& delivered,
                       int sampleRate);

} // namespace HeardAudio
