#include "tests/support/HeardAudio.h"

#include <QByteArrayView>

namespace {

constexpr int SlicesPerSecond = 50;

// The byte offset of `slice` in `recording` at or after `from` and before `to`, on a sample
// boundary; -1 when it is not there.
qsizetype FindSlice(const QByteArray& recording, const QByteArray& slice, qsizetype from,
                    qsizetype to) {
    const QByteArrayView window =
        QByteArrayView(recording).sliced(from, qMin(to, recording.size()) - from);
    for (qsizetype at = window.indexOf(slice); at >= 0; at = window.indexOf(slice, at + 1)) {
        if ((from + at) % 2 == 0)
            return from + at;
    }
    return -1;
}

bool IsSilent(const QByteArray& slice) {
    return slice.count('\0') == slice.size();
}

} // namespace

QString HeardSound::Describe(int sampleRate) const {
    const auto seconds = [sampleRate](qint64 samples) {
        return QString::number(double(samples) / sampleRate, 'f', 1)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    };
    QString how;
    if (!PartlyHeard())
        how = QStringLiteral("não ouvida");
    else if (WhollyHeard())
        how = QStringLiteral("inteira, %1 s").arg(seconds(lengthSamples));
    else
        how = QStringLiteral("cortada: %1 de %2 s")
                  .arg(seconds(qint64(played) * sampleRate / SlicesPerSecond),
                       seconds(lengthSamples));
    return QStringLiteral("%1 s  %2 (%3)")
        .arg(start >= 0 ? seconds(start) : QStringLiteral("-"), what, how);
}

namespace HeardAudio {

QList<HeardSound> Find(const QByteArray& recording, const QList<DeliveredSound>& delivered,
                       int sampleRate) {
    const qsizetype sliceBytes = qsizetype(sampleRate / SlicesPerSecond) * 2;
    // Pieces play in the order they were delivered: each is looked for after the start of the
    // one before, and no further than its own length and a few seconds of silence beyond the
    // end the one before would have had, played whole.
    const qsizetype slack = qsizetype(sampleRate) * 2 * 5;
    qsizetype lowerBound = 0;
    qsizetype previousEnd = 0;
    QList<HeardSound> heard;
    for (const DeliveredSound& piece : delivered) {
        HeardSound sound;
        sound.what = piece.what;
        sound.lengthSamples = piece.pcm.size() / 2;
        qsizetype from = lowerBound;
        for (qsizetype offset = 0; offset + sliceBytes <= piece.pcm.size(); offset += sliceBytes) {
            const QByteArray slice = piece.pcm.mid(offset, sliceBytes);
            if (IsSilent(slice))
                continue;
            ++sound.slices;
            const qsizetype at =
                FindSlice(recording, slice, from,
                          qMax(from, previousEnd) + piece.pcm.size() - offset + slack);
            if (at < 0)
                continue;
            ++sound.played;
            if (sound.start < 0)
                sound.start = (at - offset) / 2;
            sound.end = (at + sliceBytes) / 2;
            from = at + sliceBytes;
        }
        if (sound.start >= 0) {
            lowerBound = qMax(lowerBound, sound.start * 2);
            previousEnd = qMax(previousEnd, sound.start * 2 + piece.pcm.size());
        }
        heard << sound;
    }
    return heard;
}

} // namespace HeardAudio
