#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Splits spreadsheet text into rows of fields, the way spreadsheets write it: rows end with
// CR LF, LF or CR; a field that starts with a double quote runs to the closing quote, may hold
// the delimiter and line breaks, and writes a quote inside as two. Everything else is kept as
// it stands: no trimming, no case change.
namespace DelimitedText {

struct Row {
    int line = 0; // 1-based, as a spreadsheet numbers its rows
    QStringList fields;

    // No field holds anything (an empty line, or only delimiters).
    bool IsBlank() const;
};

struct Result {
    QList<Row> rows;
    // The row whose opening quote is never closed, or 0.
    int unclosedQuoteLine = 0;
};

// Empty fields are empty, never null, texts. A line break at the very end opens no new row.
Result Split(const QString& text, QChar delimiter);

} // namespace DelimitedText
