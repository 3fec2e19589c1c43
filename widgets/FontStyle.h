#pragma once

#include <QFlags>
#include <QFont>

enum class TFontStyle { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// Sets every style flag of `font`: the ones in `style` on, the others off.
void ApplyFontStyle(QFont& font, TFontStyles style);
TFontStyles FontStyleOf(const QFont& font);
