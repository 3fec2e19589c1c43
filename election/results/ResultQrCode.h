#pragma once

#include "rules/results/ResultQrPayload.h"

#include <QImage>
#include <QString>

// The QR code of a printed result as an image; its text is ResultQrCode::Payload.
namespace ResultQrCode {

// One pixel per module with a quiet zone of four modules, black on white; QuorvixError when the
// text cannot be encoded.
QImage Encode(const QString& text);

} // namespace ResultQrCode
