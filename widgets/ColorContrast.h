#pragma once

#include <QColor>

// Contrast between a text colour and its background, as the WCAG measure it: from 1 (the same
// colour) to 21 (black on white). 4.5 is readable body text, 7 is high contrast.
namespace ColorContrast {

double RelativeLuminance(const QColor& color);
double Ratio(const QColor& first, const QColor& second);

// The text colour moved toward the background as far as `fraction` (0..1) asks, but never below
// `minimumRatio`: a faded caption that stays readable.
QColor Fade(const QColor& text, const QColor& background, double fraction, double minimumRatio);

} // namespace ColorContrast
