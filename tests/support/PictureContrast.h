#pragma once

#include <QColor>

class QImage;
class QRect;

// The colours of a rendered area as a reader meets them: its most frequent colour is the
// background, the colour that stands out most from it is the text (the core of the strokes,
// past their smoothed edges).
struct PictureContrast {
    QColor background;
    QColor text;
    double ratio = 1;
};

PictureContrast MeasureContrast(const QImage& image, const QRect& area);
