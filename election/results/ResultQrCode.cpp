/*
 * Turns a text into a QR code image with libqrencode, using the text's UTF-8 bytes, level M error
 * correction and the smallest version that fits. Each dark module becomes one black pixel inside a
 * white border.
 */
#include "election/results/ResultQrCode.h"

#include "core/Errors.h"

#include <memory>
#include <qrencode.h>

namespace ResultQrCode {

QImage Encode(const QString& text) {
    constexpr int QuietZone = 4;
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        throw QuorvixError(QStringLiteral("Não foi possível gerar o código QR."));
    // For a 21-module code the image is 21 + 2 × 4 = 29 pixels square.
    const int size = code->width + 2 * QuietZone;
    QImage image(size, size, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Index 0 is white and the fill sets every pixel to it, so only dark modules need setting.
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module tells black (1) or white (0).
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + QuietZone, y + QuietZone, 1);
        }
    }
    return image;
}

} // namespace ResultQrCode
