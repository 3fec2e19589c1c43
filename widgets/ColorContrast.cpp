/*
 * Computes WCAG relative luminance and contrast ratio from a colour's sRGB channels. Fade uses
 * that ratio to move a text colour toward its background by bisection, stopping before contrast
 * drops below a floor.
 */
#include "widgets/ColorContrast.h"

#include <QtMath>
#include <algorithm>

namespace {

// Undoes sRGB gamma for one channel in 0..1. Small values fall on the linear segment and the rest
// on the 2.4 power curve.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

// In whole 8-bit steps, as the screen shows it.
QColor Mix(const QColor& from, const QColor& to, double fraction) {
    // Each channel is rounded to a whole step, so fraction 0.5 from 0 to 255 gives 128, from
    // qRound(127.5).
    const auto channel = [fraction](int a, int b) { return qRound(a + (b - a) * fraction); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

namespace ColorContrast {

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double Ratio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor Fade(const QColor& text, const QColor& background, double fraction, double minimumRatio) {
    // Text already at or below the floor is returned unchanged, since fading could only lower its
    // contrast further.
    if (Ratio(text, background) <= minimumRatio)
        return text;
    // The ratio falls steadily on the way to the background: halve toward the last step that
    // still reads.
    double low = 0;
    double high = std::clamp(fraction, 0.0, 1.0);
    // If the full requested fade still meets the floor, no search is needed.
    if (Ratio(Mix(text, background, high), background) >= minimumRatio)
        return Mix(text, background, high);
    // 24 halvings narrow the interval far below one 8-bit step. `low` always holds a fraction
    // known to read, and 0 qualifies because of the first test.
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        if (Ratio(Mix(text, background, middle), background) >= minimumRatio)
            low = middle;
        else
            high = middle;
    }
    return Mix(text, background, low);
}

} // namespace ColorContrast
