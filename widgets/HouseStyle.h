#pragma once

#include "widgets/FontStyle.h"

#include <QColor>
#include <QString>

// The look every window shares.
namespace HouseStyle {

// Colour words hold blue, green and red from the high byte to the low one.
QColor FromColorWord(int word);

// Background of the content panel of every window: a pale green (#DAEBDA).
constexpr int PanelColorWord = 14347226;
QColor PanelColor();

inline const QString DefaultFontName = QStringLiteral("Calibri");
constexpr int DefaultFontSize = 10;
constexpr int DefaultFontColorWord = 0;
QColor DefaultFontColor();
constexpr TFontStyles DefaultFontStyle{};

} // namespace HouseStyle
