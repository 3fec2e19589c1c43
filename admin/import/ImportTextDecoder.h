#pragma once

#include <QByteArrayView>
#include <QString>

// Turns the bytes of a spreadsheet export into text. "CSV UTF-8" files are UTF-8, usually with a
// byte-order mark; a Brazilian Excel's plain "CSV (separado por vírgulas)" is Windows-1252.
namespace ImportTextDecoder {

enum class Encoding { Utf8, Windows1252 };

// UTF-8 (byte-order mark dropped) when the bytes are valid UTF-8, Windows-1252 otherwise.
QString Decode(QByteArrayView bytes, Encoding* used = nullptr);

QString DecodeWindows1252(QByteArrayView bytes);

} // namespace ImportTextDecoder
