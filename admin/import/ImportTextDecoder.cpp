#include "admin/import/ImportTextDecoder.h"

#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned bytes keep their
// Latin-1 control characters, as Windows itself maps them.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF", 3);

} // namespace

namespace ImportTextDecoder {

QString DecodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code < 0xA0) ? QChar(HighControls[code - 0x80]) : QChar(code);
    }
    return text;
}

QString Decode(QByteArrayView bytes, Encoding* used) {
    const bool bom = bytes.startsWith(Utf8Bom);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A view past the mark: a list's bytes are not copied to drop three of them.
    QString text = utf8.decode(bom ? bytes.sliced(Utf8Bom.size()) : bytes);
    if (!utf8.hasError()) {
        if (used)
            *used = Encoding::Utf8;
        return text;
    }
    if (used)
        *used = Encoding::Windows1252;
    return DecodeWindows1252(bytes);
}

} // namespace ImportTextDecoder
