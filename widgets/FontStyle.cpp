/*
 * Converts between TFontStyles flags and a QFont's bold, italic, underline and strike-out
 * settings, in both directions.
 */
#include "widgets/FontStyle.h"

void ApplyFontStyle(QFont& font, TFontStyles style) {
    font.setBold(style.testFlag(TFontStyle::Bold));
    font.setItalic(style.testFlag(TFontStyle::Italic));
    font.setUnderline(style.testFlag(TFontStyle::Underline));
    font.setStrikeOut(style.testFlag(TFontStyle::StrikeOut));
}

TFontStyles FontStyleOf(const QFont& font) {
    // A default-constructed set starts empty; each setFlag below then writes one flag straight
    // from the font.
    TFontStyles style;
    style.setFlag(TFontStyle::Bold, font.bold());
    style.setFlag(TFontStyle::Italic, font.italic());
    style.setFlag(TFontStyle::Underline, font.underline());
    style.setFlag(TFontStyle::StrikeOut, font.strikeOut());
    return style;
}
