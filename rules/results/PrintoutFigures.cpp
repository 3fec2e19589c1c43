/*
 * Reads back the figures of a zerésima or apuração printout from its text lines, throwing
 * QuorvixError with what is wrong when the text lacks the expected shape. Parse finds each figure
 * by its line's prefix. It then reads the slate lines between the two rules after the slates
 * heading, and the date, city and responsible person at fixed places after the closing rule.
 * ReadPrintoutLines splits the file into the lines Parse expects, and PrimeiroLugar gives the
 * indexes of the slates with the most votes.
 */
#include "rules/results/PrintoutFigures.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Sixty-seven hyphens; the slate list is framed by two such lines.
const QString Rule = QString(67, QLatin1Char('-'));

[[noreturn]] void NotAPrintout(const QString& what) {
    throw QuorvixError(QStringLiteral("O texto não tem a forma de uma zerésima ou apuração (") +
                       what + QStringLiteral(")."));
}

// The first line starting with the prefix wins; when none does it throws, so no index is ever
// missing.
int IndexOf(const QStringList& lines, const QString& prefix) {
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(prefix))
            return i;
    }
    NotAPrintout(QStringLiteral("falta \"") + prefix.trimmed() + QStringLiteral("\""));
}

// "PREFIX 6" or "PREFIX 6 - 60,00 %" (or "...%").
void Figure(const QStringList& lines, const QString& prefix, qint64& count, QString* percent) {
    // After the prefix, "6" gives count 6, while "6 - 60,00 %" and "6 - 60,00%" give 6 and
    // "60,00"; a figure that needs a percent and has none is refused.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?: - (\\d+,\\d\\d) ?%)?$"));
    const QString line = lines.at(IndexOf(lines, prefix));
    const QRegularExpressionMatch match = pattern.match(line.mid(prefix.size()));
    if (!match.hasMatch() || (percent != nullptr && match.captured(2).isEmpty()))
        NotAPrintout(line);
    count = match.captured(1).toLongLong();
    if (percent != nullptr)
        *percent = match.captured(2);
}

} // namespace

QList<int> TPrintoutFigures::PrimeiroLugar() const {
    qint64 most = 0;
    for (const TSlateResult& chapa : chapas)
        most = std::max(most, chapa.votos);
    QList<int> first;
    // With no slates or no votes at all no slate is first; a tie gives every index with the top
    // count.
    if (most == 0)
        return first;
    for (int i = 0; i < chapas.size(); ++i) {
        if (chapas.at(i).votos == most)
            first << i;
    }
    return first;
}

TPrintoutFigures TPrintoutFigures::Parse(const QStringList& lines) {
    TPrintoutFigures figures;
    Figure(lines, QStringLiteral("TOTAL DE ELEITORES: "), figures.totalEleitores, nullptr);
    Figure(lines, QStringLiteral("ELEITORES QUE VOTARAM: "), figures.votaram, nullptr);
    Figure(lines, QStringLiteral("ABSTENÇÃO: "), figures.abstencao, &figures.percentualAbstencao);
    Figure(lines, QStringLiteral("VOTOS VÁLIDOS: "), figures.validos, &figures.percentualValidos);
    Figure(lines, QStringLiteral("VOTOS BRANCOS: "), figures.brancos, &figures.percentualBrancos);
    Figure(lines, QStringLiteral("VOTOS NULOS: "), figures.nulos, &figures.percentualNulos);

    // A description may itself hold " - ": the number is the first part, the votes the last.
    static const QRegularExpression slate(
        QStringLiteral("^(\\S*) - (.*) - (\\d+) VOTOS - (\\d+,\\d\\d) %$"));
    const int heading = IndexOf(lines, QStringLiteral("CHAPAS / CANDIDATOS: "));
    int at = heading + 1;
    if (at >= lines.size() || lines.at(at) != Rule)
        NotAPrintout(QStringLiteral("falta a linha após \"CHAPAS / CANDIDATOS\""));
    // Each line up to the next rule must be a slate: "10 - CHAPA A - B - 12 VOTOS - 40,00 %" gives
    // number 10, description "CHAPA A - B", 12 votes and "40,00"; an empty list is accepted.
    for (++at; at < lines.size() && lines.at(at) != Rule; ++at) {
        const QRegularExpressionMatch match = slate.match(lines.at(at));
        if (!match.hasMatch())
            NotAPrintout(lines.at(at));
        figures.chapas << TSlateResult{match.captured(1), match.captured(2),
                                       match.captured(3).toLongLong(), match.captured(4)};
    }
    // After the closing rule: two empty lines, the date, the city; the name of the person
    // responsible ends the printout.
    if (at + 4 >= lines.size())
        NotAPrintout(QStringLiteral("falta a data"));
    // The check above keeps at + 4 inside the list; the responsible person is always the very last
    // line, whatever stands between.
    figures.dataHora = lines.at(at + 3);
    figures.cidadeUf = lines.at(at + 4);
    figures.responsavel = lines.constLast();
    return figures;
}

QStringList ReadPrintoutLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuorvixError(QStringLiteral("Não foi possível ler o arquivo \"") +
                           QDir::toNativeSeparators(path) + QStringLiteral("\": ") +
                           file.errorString());
    QByteArray bytes = file.readAll();
    // A UTF-8 byte order mark is dropped so it does not stick to the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Only CR LF splits lines: a file with bare LF endings stays a single line.
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // The last line ends with CR LF too.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
