/*
 * Pairs each working-folder file with its name in an archive. The two printouts get ".txt" names,
 * the other files keep their own names, and the printouts come first.
 */
#include "rules/results/ResultFiles.h"

namespace ResultFiles {

QList<QPair<QString, QString>> Archived() {
    return {{Apuracao, QStringLiteral("Apuracao.txt")},
            {Zeresima, QStringLiteral("Zeresima.txt")},
            {ApuracaoPdf, ApuracaoPdf},
            {ZeresimaPdf, ZeresimaPdf},
            {ApuracaoCsv, ApuracaoCsv},
            {OcorrenciasPdf, OcorrenciasPdf}};
}

} // namespace ResultFiles
