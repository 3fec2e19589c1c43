/*
 * Maps a control's single "colour" onto the palette role it really paints with: Base for
 * field-like controls, Window for the rest. Text colour is written to three text roles at once.
 * Readers take the same roles back from the Active group.
 */
#include "widgets/ControlColors.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {

// QAbstractScrollArea covers lists, tables and text edits, whose content area is painted with
// Base.
bool PaintsFieldArea(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QAbstractScrollArea*>(control);
}

void SetRole(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    // Only Active and Inactive are written; the Disabled group is left as it was.
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

} // namespace

namespace ControlColors {

void SetColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    if (PaintsFieldArea(control)) {
        // setColor without a group writes every group, Disabled included, unlike SetRole.
        palette.setColor(QPalette::Base, color);
        // A combo box that cannot be typed into paints its face as a button.
        if (qobject_cast<QComboBox*>(control))
            palette.setColor(QPalette::Button, color);
    } else {
        palette.setColor(QPalette::Window, color);
        // Without auto-fill a plain widget does not paint its Window role, so the colour would not
        // show.
        control->setAutoFillBackground(true);
    }
    control->setPalette(palette);
}

QColor Color(const QWidget* control) {
    const QPalette::ColorRole role = PaintsFieldArea(control) ? QPalette::Base : QPalette::Window;
    // Reads the role SetColor writes for this kind of control, so a set colour reads back the
    // same.
    return control->palette().color(QPalette::Active, role);
}

void SetFontColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    SetRole(palette, QPalette::WindowText, color);
    SetRole(palette, QPalette::Text, color);
    SetRole(palette, QPalette::ButtonText, color);
    control->setPalette(palette);
}

QColor FontColor(const QWidget* control) {
    // WindowText stands for all three roles SetFontColor sets together.
    return control->palette().color(QPalette::Active, QPalette::WindowText);
}

} // namespace ControlColors
