#include "admin/import/DelimitedText.h"

#include <utility>

namespace {

const QChar Quote(u'"');
const QChar CR(u'\r');
const QChar LF(u'\n');

// A null QString would reach the database as NULL.
QString EmptyText() {
    return QStringLiteral("");
}

} // namespace

namespace DelimitedText {

int Split(const QString& text, QChar delimiter, int keptFields,
          const std::function<void(const Row&)>& onRow, FieldMemory memory) {
    Row row;
    int rows = 0;
    QString field = EmptyText();
    bool atFieldStart = true;
    bool quoted = false;

    const auto keeping = [&] { return row.fieldCount < keptFields; };
    const auto add = [&](QChar c) {
        row.hasText = true;
        if (keeping())
            field += c;
    };
    auto endField = [&] {
        if (keeping())
            row.fields << std::move(field);
        ++row.fieldCount;
        field = EmptyText();
        atFieldStart = true;
    };
    auto endRow = [&] {
        endField();
        row.line = ++rows;
        onRow(row);
        // The list keeps its room for the next row: a long list would otherwise take a fresh
        // block of memory per row.
        row.fields.clear();
        row.fieldCount = 0;
        row.hasText = false;
    };

    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == Quote) {
                if (i + 1 < size && text.at(i + 1) == Quote) {
                    add(Quote);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                add(c);
            }
            continue;
        }
        if (c == CR || c == LF) {
            if (c == CR && i + 1 < size && text.at(i + 1) == LF)
                ++i;
            endRow();
            continue;
        }
        if (c == delimiter) {
            endField();
            continue;
        }
        if (c == Quote && atFieldStart) {
            quoted = true;
            atFieldStart = false;
            continue;
        }
        atFieldStart = false;
        // The rest of the field at once, up to its end: a quote inside it is text. Appending
        // character by character took most of the reading of a long list.
        int end = i + 1;
        while (end < size) {
            const QChar next = text.at(end);
            if (next == CR || next == LF || next == delimiter)
                break;
            ++end;
        }
        row.hasText = true;
        if (keeping()) {
            // Most fields are this one run: one block of its exact size, or none.
            if (field.isEmpty() && memory == FieldMemory::SharedWithText)
                field = QString::fromRawData(text.constData() + i, end - i);
            else if (field.isEmpty())
                field = QStringView(text).mid(i, end - i).toString();
            else
                field.append(QStringView(text).mid(i, end - i));
        }
        i = end - 1;
    }

    if (quoted)
        return rows + 1;
    // Text after the last line break forms the last row; a final line break opens none.
    if (!field.isEmpty() || row.fieldCount > 0 || !atFieldStart)
        endRow();
    return 0;
}

} // namespace DelimitedText
