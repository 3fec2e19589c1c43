#include "import/DelimitedText.h"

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

bool Row::IsBlank() const {
    for (const QString& field : fields) {
        if (!field.isEmpty())
            return false;
    }
    return true;
}

Result Split(const QString& text, QChar delimiter) {
    Result result;
    Row row;
    QString field = EmptyText();
    bool atFieldStart = true;
    bool quoted = false;

    auto endField = [&] {
        row.fields << field;
        field = EmptyText();
        atFieldStart = true;
    };
    auto endRow = [&] {
        endField();
        row.line = static_cast<int>(result.rows.size()) + 1;
        result.rows << row;
        row = Row();
    };

    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == Quote) {
                if (i + 1 < size && text.at(i + 1) == Quote) {
                    field += Quote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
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
        field += c;
    }

    if (quoted) {
        result.unclosedQuoteLine = static_cast<int>(result.rows.size()) + 1;
        return result;
    }
    // Text after the last line break forms the last row; a final line break opens none.
    if (!field.isEmpty() || !row.fields.isEmpty() || !atFieldStart)
        endRow();
    return result;
}

} // namespace DelimitedText
