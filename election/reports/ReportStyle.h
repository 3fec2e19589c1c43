#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The look of the printed reports: black "Calibri" 13 pixels high, and the designer's colours.
namespace ReportStyle {

QFont TextFont(int pixelHeight = 13, bool bold = false, const QString& family = QString());
QColor MoneyGreen(); // header and footer bands
QColor SkyBlue();    // column headings

// Text on one line inside `rect`; too long a text is shortened with "…" instead of running out.
void Text(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment alignment,
          const QFont& font);
// As Text, but a long text first gets a smaller font (down to `smallestPixels`).
void FittedText(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment alignment,
                QFont font, int smallestPixels);

void LineUnder(QPainter& painter, const QRectF& rect);
void LineOver(QPainter& painter, const QRectF& rect);

} // namespace ReportStyle
