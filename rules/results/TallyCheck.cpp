/*
 * Run checks the tally. It validates the typed digest, reads "qxa" and its digest, and takes the
 * date line from the file. It then checks the record of acts, counts the votes again through
 * TApuracao, rebuilds the printout with TElectionPrintout and digests its bytes. Last, it finds
 * the first line where file and rebuild part. Report turns these fields into the verdict and
 * appends the record's own report.
 */
#include "rules/results/TallyCheck.h"

#include "core/Errors.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "rules/Apuracao.h"
#include "rules/ElectionPrintout.h"
#include "rules/results/PrintoutDigest.h"
#include "rules/results/PrintoutFigures.h"
#include "rules/results/ResultFiles.h"

#include <QFileInfo>

TTallyCheck TTallyCheck::Run(const QString& typed, const QString& typedHead) {
    TTallyCheck check;
    // The typed digest is validated before the file is touched, so a mistyped code is refused even
    // when "qxa" is absent.
    if (!typed.trimmed().isEmpty()) {
        check.typedDigest = PrintoutDigest::Normalized(typed);
        if (check.typedDigest.isEmpty())
            throw QuorvixError(QStringLiteral("O código digitado não é um código de verificação: "
                                              "são 64 letras e algarismos (0 a 9, a a f)."));
    }
    if (!QFileInfo(ResultFiles::Apuracao).isFile())
        throw QuorvixError(QStringLiteral("Arquivo ainda não foi gerado."));
    const QStringList file = ReadPrintoutLines(ResultFiles::Apuracao);
    check.fileDigest = PrintoutDigest::OfFile(ResultFiles::Apuracao);
    QString dateLine;
    // When the file cannot be parsed, dateLine stays empty and the rebuilt printout gets an empty
    // date. The line-by-line comparison still runs.
    try {
        dateLine = TPrintoutFigures::Parse(file).dataHora;
    } catch (const QuorvixError&) {
        // A file damaged beyond reading still gets compared line by line.
    }

    // The record check runs before the recount. Its errors, a typed head that is no hash or a
    // database that cannot be read, leave Run as they are.
    check.record = TRecordCheck::Run(typedHead);
    const auto query = TQuery::New();
    const TElectionPrintout::School school = TElectionPrintout::ReadSchool(*query);
    TQueryComponent component;
    const auto engine = TApuracao::New(&component);
    const QStringList resultado = engine->Resultado();
    // A failed count ends the check, with each of the engine's messages on its own line after the
    // heading.
    if (engine->HouveErro())
        throw QuorvixError(QStringLiteral("A contagem dos votos falhou.\n") +
                           engine->Errors().join(QLatin1Char('\n')));
    // The file's date line is the one value that cannot be computed again, so it is handed to the
    // rebuild. A faithful file then matches line for line.
    check.rebuilt = TElectionPrintout::Tally().Compose(school, resultado, dateLine);
    check.rebuiltDigest = PrintoutDigest::Of(TElectionPrintout::Bytes(check.rebuilt));

    // The loop runs over the longer list, and value(i) gives an empty string past the end. A line
    // missing on one side is therefore a difference even if the other side's line is empty. For
    // example, a 10-line file against an 11-line rebuild with the first 10 equal gives
    // differingLine 11 and an empty fileLine.
    const int lines = static_cast<int>(std::max(file.size(), check.rebuilt.size()));
    for (int i = 0; i < lines; ++i) {
        const QString inFile = file.value(i);
        const QString inRebuilt = check.rebuilt.value(i);
        if (i >= file.size() || i >= check.rebuilt.size() || inFile != inRebuilt) {
            check.differingLine = i + 1;
            check.fileLine = inFile;
            check.rebuiltLine = inRebuilt;
            break;
        }
    }
    return check;
}

QStringList TTallyCheck::Report() const {
    QStringList lines;
    lines << (Passed() ? QStringLiteral("A APURAÇÃO CONFERE")
                       : QStringLiteral("A APURAÇÃO NÃO CONFERE"));
    lines << QString();
    // There are three outcomes. Equal digests mean the same bytes. A differing line is shown side
    // by side. Otherwise the decoded lines agree but the bytes do not, since the digest compares
    // bytes and the loop compares lines.
    if (FileMatches()) {
        lines << QStringLiteral("Os votos gravados no banco de dados dão exatamente o arquivo "
                                "\"qxa\".");
    } else if (differingLine > 0) {
        lines << QStringLiteral("O arquivo \"qxa\" difere da recontagem na linha %1:")
                     .arg(differingLine);
        lines << QStringLiteral("   no arquivo:  ") + fileLine;
        lines << QStringLiteral("   recontagem:  ") + rebuiltLine;
    } else {
        lines << QStringLiteral("O arquivo \"qxa\" tem as mesmas linhas da recontagem, mas não os "
                                "mesmos bytes (codificação ou fim de linha alterados).");
    }
    lines << QString();
    const QString indent = QStringLiteral("   ");
    lines << QStringLiteral("Código da recontagem:")
          << indent + PrintoutDigest::Grouped(rebuiltDigest);
    lines << QStringLiteral("Código do arquivo:") << indent + PrintoutDigest::Grouped(fileDigest);
    // The typed digest is compared with the recount's digest, not with the file's.
    if (!typedDigest.isEmpty()) {
        lines << QStringLiteral("Código digitado:")
              << indent + PrintoutDigest::Grouped(typedDigest);
        lines << (TypedMatches() ? QStringLiteral("O código digitado confere com a recontagem.")
                                 : QStringLiteral("O código digitado NÃO confere com a "
                                                  "recontagem."));
    }
    // The record's report follows after an empty line, starting with its own heading.
    lines << QString() << record.Report();
    return lines;
}
