#pragma once

#include <QByteArray>
#include <QString>

struct TResultDocument;

// The tally as a spreadsheet: UTF-8 with a byte-order mark, ";" between fields and CR LF after
// each row, so that spreadsheet programs set to Portuguese open it with its accents and decimal
// commas right. Rows: the heading and one row per slate (number, slate, votes, percentage); blank
// and null votes and abstentions; an empty row; the turnout of each class and the total.
namespace ResultCsv {

QByteArray Build(const TResultDocument& document);
// Replaces the file at once; QuorvixError when it cannot be written.
void Write(const TResultDocument& document, const QString& path);

} // namespace ResultCsv
