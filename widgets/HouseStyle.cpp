/*
 * Builds the shared panel and font colours from their colour words; bits above the third byte are
 * ignored.
 */
#include "widgets/HouseStyle.h"

namespace HouseStyle {

QColor FromColorWord(int word) {
    return QColor(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
}

QColor PanelColor() {
    return FromColorWord(PanelColorWord);
}

QColor DefaultFontColor() {
    return FromColorWord(DefaultFontColorWord);
}

} // namespace HouseStyle
