#pragma once

#include <QColor>

// The colours and type sizes of the booth. The normal look is the ballot box's own; the high
// contrast look has every text and key at 7:1 or more, and larger type, for pupils who see
// little.
struct TBoothLook {
    bool highContrast = false;
    // Type sizes are multiplied by this.
    double scale = 1.0;
    // A closed keypad fades its captions, never below this contrast.
    double idleMinimumContrast = 4.5;

    QColor frameFace, windowFace, windowText, footerText;
    QColor screenFace, screenText, captionText, rule;
    QColor boxFace, boxText, pictureFace;
    QColor keypadFace;
    QColor digitFace, digitText;
    QColor brancoFace, brancoText;
    QColor corrigeFace, corrigeText;
    QColor confirmaFace, confirmaText;
    QColor fimFace, fimText;

    static TBoothLook Normal();
    static TBoothLook HighContrast();

    // A designed type size in this look.
    int Pixels(int designed) const;
    // The long one-line texts (instructions, the keys' help line): larger in high contrast, as
    // far as a line still fits the screen.
    int LinePixels() const { return highContrast ? 16 : 14; }
};
