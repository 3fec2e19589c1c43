/*
 * Picks the most frequent colour of the area as the background, then the colour with the highest
 * ColorContrast::Ratio against it as the text.
 */
#include "tests/support/PictureContrast.h"

#include "widgets/ColorContrast.h"

#include <QHash>
#include <QImage>
#include <QRect>

PictureContrast MeasureContrast(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    PictureContrast measured;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            measured.background = QColor::fromRgb(it.key());
        }
    }
    // Text starts as the background and is replaced only by a ratio above 1, so a one-colour area
    // reports text equal to background.
    measured.text = measured.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = ColorContrast::Ratio(QColor::fromRgb(it.key()), measured.background);
        if (ratio > measured.ratio) {
            measured.ratio = ratio;
            measured.text = QColor::fromRgb(it.key());
        }
    }
    return measured;
}
