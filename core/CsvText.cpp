/*
 * Escapes cells for semicolon-separated rows: text that looks like a formula gets an apostrophe
 * first, then a cell holding a separator, quote or line break is quoted with its inner quotes
 * doubled.
 */
#include "core/CsvText.h"

namespace {

bool StartsAFormula(const QString& text) {
    static const QString starters = QStringLiteral("=+-@\t\r");
    // Only the first character counts, and an empty text is never a formula.
    return !text.isEmpty() && starters.contains(text.front());
}

} // namespace

namespace CsvText {

QString Cell(const QString& text) {
    const QString cell = StartsAFormula(text) ? QLatin1Char('\'') + text : text;
    // The apostrophe is added before this check, so "=a;b" comes out as "'=a;b" inside quotes.
    if (!cell.contains(QLatin1Char(';')) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString quoted = cell;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Row(const QStringList& cells) {
    QStringList row;
    for (const QString& cell : cells)
        row << Cell(cell);
    return row.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

} // namespace CsvText
