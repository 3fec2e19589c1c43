#pragma once

#include <QColor>

// The system colours the window kit paints with, read from the application's palette where the
// platform has one.
namespace SystemColors {

// Background of edit boxes.
QColor Window();
// Highlight of a focused or refused field and of a grid's selected row (pale yellow).
QColor InfoBackground();
QColor ButtonFace();
// Alternate grid rows (pale blue).
QColor GradientActiveCaption();
// Form background around the content panel.
QColor MoneyGreen();

} // namespace SystemColors
