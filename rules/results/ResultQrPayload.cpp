/*
 * Builds the QR text line by line. It starts with a heading holding the document word and the
 * version text, then one line per slate with its votes, then the blank and null counts and the
 * file digest. Only when a record head is given does it add that head and the act count. The lines
 * are joined with "\n".
 */
#include "rules/results/ResultQrPayload.h"

#include "core/AppInfo.h"
#include "rules/results/PrintoutFigures.h"

#include <QStringList>

namespace ResultQrCode {

QString Payload(const QString& documento, const TPrintoutFigures& figures, const QString& digest,
                const QString& registro, qint64 atos) {
    QStringList lines;
    lines << QStringLiteral("QUORVIX ") + documento + QLatin1Char(' ') + AppInfo::VersionText();
    // Only counts go in: no percentages, abstentions or slate names, just the slate numbers.
    for (const TSlateResult& chapa : figures.chapas)
        lines << QStringLiteral("CHAPA ") + chapa.numero + QStringLiteral(": ") +
                     QString::number(chapa.votos);
    lines << QStringLiteral("BRANCOS: ") + QString::number(figures.brancos);
    lines << QStringLiteral("NULOS: ") + QString::number(figures.nulos);
    lines << QStringLiteral("SHA256: ") + digest;
    // The act count is written only together with the head, so an empty registro drops both lines
    // whatever atos holds.
    if (!registro.isEmpty()) {
        lines << QStringLiteral("REGISTRO: ") + registro;
        lines << QStringLiteral("ATOS: ") + QString::number(atos);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace ResultQrCode
