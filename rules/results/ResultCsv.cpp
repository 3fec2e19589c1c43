/*
 * Writes the tally spreadsheet. Build lays out, through CsvText::Row, the slate rows, then the
 * blank, null and abstention rows, an empty line, and one turnout row per class from the document.
 * Write puts those bytes in place of the file through OwnerOnlyFiles::Replace.
 */
#include "rules/results/ResultCsv.h"

#include "core/CsvText.h"
#include "core/Errors.h"
#include "core/OwnerOnlyFiles.h"
#include "rules/results/ResultDocument.h"

#include <QDir>
#include <QStringList>

namespace ResultCsv {

QByteArray Build(const TResultDocument& document) {
    const TPrintoutFigures& figures = document.figuras;
    QString text;
    text += CsvText::Row({QStringLiteral("Número"), QStringLiteral("Chapa"),
                          QStringLiteral("Votos"), QStringLiteral("Percentual")});
    // Percentages go out as the printout shows them, for example "43,75", rather than being
    // computed again from the votes.
    for (const TSlateResult& chapa : figures.chapas)
        text += CsvText::Row(
            {chapa.numero, chapa.descricao, QString::number(chapa.votos), chapa.percentual});
    // Blank votes, null votes and abstentions have no slate number, so their first column is
    // empty.
    text += CsvText::Row({QString(), QStringLiteral("Votos brancos"),
                          QString::number(figures.brancos), figures.percentualBrancos});
    text += CsvText::Row({QString(), QStringLiteral("Votos nulos"), QString::number(figures.nulos),
                          figures.percentualNulos});
    text += CsvText::Row({QString(), QStringLiteral("Abstenções"),
                          QString::number(figures.abstencao), figures.percentualAbstencao});
    // A bare CR LF leaves one empty row between the slate table and the class table.
    text += QStringLiteral("\r\n");
    text += CsvText::Row({QStringLiteral("Série / Turma"), QStringLiteral("Eleitores"),
                          QStringLiteral("Votaram"), QStringLiteral("Comparecimento (%)")});
    for (const TClassTurnout& turma : document.turmas)
        text += CsvText::Row({turma.serie, QString::number(turma.eleitores),
                              QString::number(turma.votaram), turma.Percentual()});
    // The UTF-8 byte-order mark goes before the text's bytes.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

void Write(const TResultDocument& document, const QString& path) {
    QString error;
    // The message names the path with native separators and ends with the reason Replace reported.
    if (!OwnerOnlyFiles::Replace(path, Build(document), &error))
        throw QuorvixError(QStringLiteral("Não foi possível gravar o arquivo \"") +
                           QDir::toNativeSeparators(path) + QStringLiteral("\": ") + error);
}

} // namespace ResultCsv
