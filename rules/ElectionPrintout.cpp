/*
 * Builds the zero report and the tally from one class that differs only in title and file name,
 * which the two factories set. ReadSchool supplies the closing block. Compose frames the tally
 * lines, taken from the engine or given with a date line already written. Bytes turns the lines
 * into UTF-8 text with CR LF endings. Save replaces the file and throws QuorvixError with the
 * reason when that fails.
 */
#include "rules/ElectionPrintout.h"

#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/OwnerOnlyFiles.h"
#include "core/db/Query.h"
#include "rules/Apuracao.h"

#include <QLocale>

TElectionPrintout::TElectionPrintout(const QString& title, const QString& fileName)
    : title_(title), fileName_(fileName) {}

TElectionPrintout TElectionPrintout::ZeroReport() {
    return TElectionPrintout(QStringLiteral("ZERÉSIMA DA QUORVIX VERSÃO: "), QStringLiteral("qxz"));
}

TElectionPrintout TElectionPrintout::Tally() {
    return TElectionPrintout(QStringLiteral("APURAÇÃO DA QUORVIX VERSÃO: "), QStringLiteral("qxa"));
}

TElectionPrintout::School TElectionPrintout::ReadSchool(IQuery& query) {
    DataSet& rows = query.SQL(QStringLiteral("select * from instituicao")).Open().DataSet();
    rows.First();
    return School{rows.FieldByName(QStringLiteral("CIDADE")),
                  rows.FieldByName(QStringLiteral("UF")),
                  rows.FieldByName(QStringLiteral("RESPONSAVEL"))};
}

QStringList TElectionPrintout::Compose(const School& school, IApuracao& engine,
                                       const QDateTime& now) const {
    const QStringList resultado = engine.Resultado();
    return Compose(school, resultado, DateLine(now));
}

QStringList TElectionPrintout::Compose(const School& school, const QStringList& resultado,
                                       const QString& dateLine) const {
    // Sixty-seven dashes. The rule sits under the title, and again just above the responsible
    // person's name, where it serves as the signature line.
    const QString rule = QString(67, QLatin1Char('-'));
    const QString blank;
    QStringList lines;
    lines << title_ + AppInfo::VersionText() << rule << blank;
    lines << resultado;
    lines << blank << blank;
    lines << dateLine;
    lines << school.cidade + QStringLiteral(" - ") + school.uf;
    lines << blank << blank;
    lines << QStringLiteral("ASSINATURA DO RESPONSÁVEL");
    lines << blank << blank;
    lines << rule;
    lines << school.responsavel;
    return lines;
}

QByteArray TElectionPrintout::Bytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + QByteArrayLiteral("\r\n");
    return bytes;
}

void TElectionPrintout::Save(const QStringList& lines) const {
    QString error;
    if (!OwnerOnlyFiles::Replace(fileName_, Bytes(lines), &error))
        throw QuorvixError(QStringLiteral("Não foi possível gravar o arquivo \"") + fileName_ +
                           QStringLiteral("\": ") + error);
}

QString TElectionPrintout::DateLine(const QDateTime& when) {
    // A fixed Portuguese (Brazil) locale, not the system one, so day and month names are
    // Portuguese whatever the machine's settings.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toString(when, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy 'às' HH:mm:ss"));
}
