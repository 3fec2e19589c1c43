#pragma once

#include <QString>
#include <QtGlobal>

struct TPrintoutFigures;

// The text of a printed result's QR code: the counts per choice and the digest of the printout
// file, so that a phone reads the result off the posted page and can compare it with the file.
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

} // namespace ResultQrCode
