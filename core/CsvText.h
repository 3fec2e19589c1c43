#pragma once

#include <QString>
#include <QStringList>

// Rows of the spreadsheets the programs write: ";" between cells, CR LF after each row. Every CSV
// writer builds its rows here.
namespace CsvText {

// A cell as written: quoted where it holds ";", a quote or a line break. A cell that a spreadsheet
// would take for a formula ("=", "+", "-", "@", a tab or a carriage return first: a class named
// "=HYPERLINK(...)" from an import) starts with an apostrophe, which shows it as the text it is.
QString Cell(const QString& text);

// The cells joined, with the row's CR LF.
QString Row(const QStringList& cells);

} // namespace CsvText
