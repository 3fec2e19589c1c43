/*
 * Counts the voters, and those marked 'SIM', for each SERIE among rows with a non-empty name, and
 * adds them into a Total row. The classes are sorted in natural order and Total is appended last.
 * Percentual formats the share of a row's voters who voted.
 */
#include "rules/results/ClassTurnout.h"

#include "core/db/Query.h"
#include "rules/Apuracao.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

QString TClassTurnout::Percentual() const {
    // Example: 23 of 30 gives 76.67 once formatted; zero voters gives 0 instead of a division by
    // zero.
    return TApuracao::FormatPercent(eleitores == 0 ? 0.0 : votaram * 100.0 / eleitores);
}

QList<TClassTurnout> TClassTurnout::Read(IQuery& query) {
    DataSet& rows =
        query
            .SQL(QStringLiteral("select SERIE, count(*) as ELEITORES, sum(case when VOTOU = 'SIM' "
                                "then 1 else 0 end) as VOTARAM from eleitores where NOME <> '' "
                                "group by SERIE"))
            .Open()
            .DataSet();
    QList<TClassTurnout> classes;
    TClassTurnout total{QStringLiteral("Total"), 0, 0};
    for (int row = 0; row < rows.RecordCount(); ++row) {
        TClassTurnout turma;
        turma.serie = rows.Value(row, QStringLiteral("SERIE")).toString().trimmed();
        // A class whose name is blank after trimming is listed under a label of its own.
        if (turma.serie.isEmpty())
            turma.serie = QStringLiteral("(sem série)");
        // MariaDB sums as a decimal number.
        turma.eleitores =
            static_cast<qint64>(rows.Value(row, QStringLiteral("ELEITORES")).toDouble());
        turma.votaram = static_cast<qint64>(rows.Value(row, QStringLiteral("VOTARAM")).toDouble());
        total.eleitores += turma.eleitores;
        total.votaram += turma.votaram;
        classes << turma;
    }
    // Numeric mode compares runs of digits as numbers, so "2A" sorts before "10A"; case is
    // ignored, so "1a" and "1A" compare equal.
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(classes.begin(), classes.end(),
              [&collator](const TClassTurnout& a, const TClassTurnout& b) {
                  return collator.compare(a.serie, b.serie) < 0;
              });
    // Total is appended after the sort, so it stays last whatever its name would sort as.
    classes << total;
    return classes;
}
