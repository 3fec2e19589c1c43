#include "tests/support/HeardAudio.h"

#include <QByteArrayView>

namespace {

constexpr int SlicesPerSecond = 50;

// The byte offset of `slice` in `recording` at or after `from` and before `to`, on a sample
// boundary; -1 when it is not there.
qsizetype FindSlice(const QByteArray& recording, const QByteArray& slice, qsizetype from,
                    qsizetype to) {
    to = qMin(to, recording.size());
    if (from < 0 || to - from < slice.size())
        return -1;
    const QByteArrayView window = QByteArrayView(recording).sliced(from, to - from);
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
    const qsizetype second = qsizetype(sampleRate) * 2;
    // Pieces play in the order they were delivered, never before: each is looked for after the
    // start of the one before and after its delivery, and no further than its own length and a
    // few seconds beyond the end the one before would have had, played whole.
    qsizetype lowerBound = 0;
    qsizetype previousEnd = 0;
    QList<HeardSound> heard;
    for (const DeliveredSound& piece : delivered) {
        HeardSound sound;
        sound.what = piece.what;
        sound.lengthSamples = piece.pcm.size() / 2;
        const qsizetype from = qMax(lowerBound, piece.deliveredAt - piece.deliveredAt % 2);
        const qsizetype limit = qMax(from, previousEnd) + piece.pcm.size() + 5 * second;
        QList<qsizetype> offsets;
        for (qsizetype offset = 0; offset + sliceBytes <= piece.pcm.size(); offset += sliceBytes) {
            if (!IsSilent(piece.pcm.mid(offset, sliceBytes)))
                offsets << offset;
        }
        sound.slices = int(offsets.size());
        const auto matchesAt = [&](qsizetype at, int index) {
            return at >= 0 && at + sliceBytes <= recording.size() &&
                   QByteArrayView(recording).sliced(at, sliceBytes) ==
                       QByteArrayView(piece.pcm).sliced(offsets.at(index), sliceBytes);
        };
        // Short stretches of speech recur bit for bit ("chapa" in the greeting and in a slate):
        // the piece starts where most of its slices follow on, each in its place.
        QList<qsizetype> candidates;
        for (int index = 0; index < qMin(int(offsets.size()), 25); ++index) {
            const QByteArray slice = piece.pcm.mid(offsets.at(index), sliceBytes);
            for (qsizetype at = FindSlice(recording, slice, from, limit); at >= 0;
                 at = FindSlice(recording, slice, at + 2, limit)) {
                if (!candidates.contains(at - offsets.at(index)))
                    candidates << at - offsets.at(index);
            }
        }
        qsizetype best = -1;
        int bestCount = 0;
        for (qsizetype start : candidates) {
            int count = 0;
            for (int index = 0; index < offsets.size(); ++index)
                count += matchesAt(start + offsets.at(index), index) ? 1 : 0;
            if (count > bestCount) {
                best = start;
                bestCount = count;
            }
        }
        // A few slices agreeing elsewhere are a coincidence, not the piece.
        if (best < 0 || (bestCount < 8 && bestCount * 10 < sound.slices * 6)) {
            heard << sound;
            continue;
        }
        // Followed slice by slice; a stream that ran dry for a moment moves the rest later.
        qsizetype shift = best;
        for (int index = 0; index < offsets.size(); ++index) {
            qsizetype at = shift + offsets.at(index);
            if (!matchesAt(at, index)) {
                at = FindSlice(recording, piece.pcm.mid(offsets.at(index), sliceBytes), at,
                               at + sliceBytes + second);
                const bool followed =
                    at >= 0 &&
                    (index + 1 == offsets.size() ||
                     matchesAt(at + offsets.at(index + 1) - offsets.at(index), index + 1));
                if (!followed)
                    continue;
                shift = at - offsets.at(index);
            }
            ++sound.played;
            sound.end = qint64(at + sliceBytes) / 2;
        }
        sound.start = best / 2;
        lowerBound = best;
        previousEnd = shift + piece.pcm.size();
        heard << sound;
    }
    return heard;
}

} // namespace HeardAudio
