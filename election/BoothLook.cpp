#include "election/BoothLook.h"

#include "widgets/HouseStyle.h"
#include "widgets/SystemColors.h"

#include <QtMath>

TBoothLook TBoothLook::Normal() {
    TBoothLook look;
    look.frameFace = SystemColors::MoneyGreen();
    look.windowFace = HouseStyle::PanelColor();
    look.windowText = Qt::black;
    look.screenFace = QColor(0xF7, 0xF8, 0xF5);
    look.screenText = Qt::black;
    look.idleMinimumContrast = 7.0;
    look.captionText = QColor(0x45, 0x4A, 0x4F);
    look.rule = QColor(0xC9, 0xCD, 0xD1);
    look.boxFace = Qt::white;
    look.boxText = Qt::black;
    look.pictureFace = QColor(0xEC, 0xEE, 0xEA);
    look.keypadFace = QColor(0x3A, 0x3D, 0x41);
    // The ballot box's teal, light enough to read on the black keys at 11:1, so that a closed
    // keypad can fade it and still keep 7:1 (the darker designed teal read at 4.4:1).
    look.digitFace = Qt::black;
    look.digitText = QColor(0x00, 0xD8, 0xD8);
    look.brancoFace = Qt::white;
    look.brancoText = Qt::black;
    look.corrigeFace = HouseStyle::FromColorWord(7446527);
    look.corrigeText = Qt::black;
    // The ballot box's green, light enough for black text at 7:1 (the designed green read at
    // 4.1:1).
    look.confirmaFace = QColor(0x20, 0xB0, 0x3C);
    look.confirmaText = Qt::black;
    look.fimFace = Qt::white;
    look.fimText = Qt::black;
    return look;
}

TBoothLook TBoothLook::HighContrast() {
    TBoothLook look;
    look.highContrast = true;
    look.scale = 1.25;
    look.idleMinimumContrast = 7.0;
    look.frameFace = Qt::black;
    look.windowFace = Qt::black;
    look.windowText = Qt::white;
    look.footerText = Qt::white;
    look.screenFace = Qt::black;
    look.screenText = Qt::white;
    look.captionText = QColor(0xFF, 0xE0, 0x33);
    look.rule = Qt::white;
    look.boxFace = Qt::black;
    look.boxText = Qt::white;
    look.pictureFace = QColor(0x20, 0x20, 0x20);
    look.keypadFace = QColor(0x30, 0x30, 0x30);
    look.digitFace = Qt::black;
    look.digitText = Qt::white;
    look.brancoFace = Qt::white;
    look.brancoText = Qt::black;
    look.corrigeFace = HouseStyle::FromColorWord(7446527);
    look.corrigeText = Qt::black;
    // The green of CONFIRMA, light enough for black text at 7:1.
    look.confirmaFace = QColor(0x2E, 0xCC, 0x40);
    look.confirmaText = Qt::black;
    look.fimFace = Qt::black;
    look.fimText = Qt::white;
    return look;
}

int TBoothLook::Pixels(int designed) const {
    return qRound(designed * scale);
}
