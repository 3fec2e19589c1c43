#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

// Splits spreadsheet text into rows of fields, the way spreadsheets write it: rows end with
// CR LF, LF or CR; a field that starts with a double quote runs to the closing quote, may hold
// the delimiter and line breaks, and writes a quote inside as two. Everything else is kept as
// it stands: no trimming, no case change.
namespace DelimitedText {

struct Row {
    int line = 0; // 1-based, as a spreadsheet numbers its rows
    // The first fields of the row, up to the limit given to Split.
    QStringList fields;
    // How many fields the row has, kept or not.
    int fieldCount = 0;
    bool hasText = false;

    // No field holds anything (an empty line, or only delimiters).
    bool IsBlank() const { return !hasText; }
};

// How the kept fields hold their text: each a copy of its own, or, for a caller that keeps the
// text alive as long as any field (a long list read once), a slice of the text itself where the
// field stands in it unchanged (QString::fromRawData), which takes no memory of its own.
enum class FieldMemory { Copied, SharedWithText };

// Hands every row to `onRow` as soon as it is complete and keeps nothing of it, so that the
// memory used stays that of one row whatever the text holds; fields after the first
// `keptFields` are only counted. Empty fields are empty, never null, texts. A line break at the
// very end opens no new row. Returns the row whose opening quote is never closed, or 0.
int Split(const QString& text, QChar delimiter, int keptFields,
          const std::function<void(const Row&)>& onRow, FieldMemory memory = FieldMemory::Copied);

} // namespace DelimitedText
