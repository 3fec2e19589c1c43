/*
 * Builds the tally as semicolon-separated text for spreadsheets. It lists the slates with blank,
 * null and abstention rows, then an empty line, then the turnout of each class. Write puts the
 * bytes in place through QSaveFile, so a failed save leaves any earlier file as it was.
 */
#include "election/results/ResultCsv.h"

#include "core/Errors.h"
#include "election/results/ResultDocument.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

namespace {

QString Field(const QString& text) {
    // Only fields holding a separator, a quote or a line break are quoted. Inner quotes are
    // doubled, so a"b becomes "a""b".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Row(const QStringList& fields) {
    QStringList row;
    for (const QString& field : fields)
        row << Field(field);
    return row.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

} // namespace

namespace ResultCsv {

QByteArray Build(const TResultDocument& document) {
    const TPrintoutFigures& figures = document.figuras;
    QString text;
    text += Row({QStringLiteral("Número"), QStringLiteral("Chapa"), QStringLiteral("Votos"),
                 QStringLiteral("Percentual")});
    for (const TSlateResult& chapa : figures.chapas)
        text +=
            Row({chapa.numero, chapa.descricao, QString::number(chapa.votos), chapa.percentual});
    // The blank, null and abstention rows leave the number column empty so they line up under the
    // slates.
    text += Row({QString(), QStringLiteral("Votos brancos"), QString::number(figures.brancos),
                 figures.percentualBrancos});
    text += Row({QString(), QStringLiteral("Votos nulos"), QString::number(figures.nulos),
                 figures.percentualNulos});
    text += Row({QString(), QStringLiteral("Abstenções"), QString::number(figures.abstencao),
                 figures.percentualAbstencao});
    // An empty line separates the result table from the turnout table.
    text += QStringLiteral("\r\n");
    text += Row({QStringLiteral("Série / Turma"), QStringLiteral("Eleitores"),
                 QStringLiteral("Votaram"), QStringLiteral("Comparecimento (%)")});
    for (const TClassTurnout& turma : document.turmas)
        text += Row({turma.serie, QString::number(turma.eleitores), QString::number(turma.votaram),
                     turma.Percentual()});
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

void Write(const TResultDocument& document, const QString& path) {
    const QByteArray bytes = Build(document);
    QSaveFile file(path);
    // A failed open skips the write, and a short write skips commit, so QSaveFile discards its
    // temporary file instead of replacing the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QuorvixError(QStringLiteral("Não foi possível gravar o arquivo \"") +
                           QDir::toNativeSeparators(path) + QStringLiteral("\": ") +
                           file.errorString());
}

} // namespace ResultCsv
