#pragma once

#include <QImage>
#include <QString>

struct TPrintoutFigures;

// The QR code of a printed result: the counts per choice and the digest of the printout file,
// so that a phone reads the result off the posted page and can compare it with the file.
namespace ResultQrCode {

// Plain ASCII lines, for example:
//     QUORVIX APURACAO 1.3.35
//     CHAPA 12: 2
//     BRANCOS: 1
//     NULOS: 1
//     SHA256: 9f86...
// `documento` is "APURACAO" or "ZERESIMA".
// With a record of acts, two lines more: "REGISTRO: <head>" and "ATOS: <n>".
QString Payload(const QString& documento, const TPrintoutFigures& figures, const QString& digest,
                const QString& registro = QString(), qint64 atos = 0);

// One pixel per module with a quiet zone of four modules, black on white; QuorvixError when the
// text cannot be encoded.
QImage Encode(const QString& text);

} // namespace ResultQrCode
