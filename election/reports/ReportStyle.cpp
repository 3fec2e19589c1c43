/*
 * Painting helpers shared by report bands: a font maker and single-line text drawing that shrinks
 * or shortens text to fit its rectangle.
 */
#include "election/reports/ReportStyle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ReportStyle {

QFont TextFont(int pixelHeight, bool bold, const QString& family) {
    // An empty family means Calibri.
    QFont font(family.isEmpty() ? QStringLiteral("Calibri") : family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QColor MoneyGreen() {
    return QColor(0xC0, 0xDC, 0xC0);
}

QColor SkyBlue() {
    return QColor(0xA6, 0xCA, 0xF0);
}

void Text(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment alignment,
          const QFont& font) {
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured on the painter's device, so widths match that device's resolution.
    const QFontMetricsF metrics(font, painter.device());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, static_cast<int>(alignment | Qt::TextSingleLine), shown);
}

void FittedText(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment alignment,
                QFont font, int smallestPixels) {
    // Shrinks one pixel at a time: 13 pixels with a smallest of 9 tries 12, 11, 10 and 9 at most.
    // Text still too wide at 9 is then shortened by Text.
    while (font.pixelSize() > smallestPixels &&
           QFontMetricsF(font, painter.device()).horizontalAdvance(text) > rect.width())
        font.setPixelSize(font.pixelSize() - 1);
    Text(painter, rect, text, alignment, font);
}

void LineUnder(QPainter& painter, const QRectF& rect) {
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void LineOver(QPainter& painter, const QRectF& rect) {
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(rect.topLeft(), rect.topRight());
}

} // namespace ReportStyle
