#pragma once

#include <QColor>

class QWidget;

// "The colour" of a control, whatever palette role its kind paints its background with:
// the field area of edit boxes, combo boxes and lists, the background of panels and labels.
namespace ControlColors {

void SetColor(QWidget* control, const QColor& color);
QColor Color(const QWidget* control);

// Text colour of a control and, through the palette, of its children. Disabled text keeps the
// platform's grey.
void SetFontColor(QWidget* control, const QColor& color);
QColor FontColor(const QWidget* control);

} // namespace ControlColors
