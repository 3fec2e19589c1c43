/*
 * Three colours are read from the application palette's Active group on every call, so they follow
 * palette changes; the other two are fixed RGB values that ignore the platform.
 */
#include "widgets/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace SystemColors {

QColor Window() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor InfoBackground() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase);
}

QColor ButtonFace() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

QColor GradientActiveCaption() {
    return QColor(0xB9, 0xD1, 0xEA);
}

QColor MoneyGreen() {
    return QColor(0xC0, 0xDC, 0xC0);
}

} // namespace SystemColors
