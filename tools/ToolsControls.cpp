/*
 * Creates the labels, dividers and buttons the tools windows are built from. Each control gets the
 * given object name and is parented to the given widget, which then owns it.
 */
#include "tools/ToolsControls.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// The divider colour, painted as each line frame's Window background.
const QColor kLineColor(0x7A, 0x8C, 0x7A);
// Every button gets one fixed size, so the action buttons line up in a single column.
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 32;

} // namespace

namespace Trelvane::ToolsControls {

QLabel* Title(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Only what is set here is fixed; the rest follows the window's font.
    QFont font;
    font.setFamily(QStringLiteral("Calibri"));
    font.setPixelSize(27);
    font.setBold(true);
    font.setItalic(false);
    label->setFont(font);
    return label;
}

QFrame* Line(QWidget* parent, const QString& name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    // Without autoFillBackground the palette's Window colour is not painted, and the one-pixel
    // frame would stay invisible.
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kLineColor);
    line->setPalette(palette);
    return line;
}

QLabel* BoldLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Long descriptions wrap onto more lines instead of widening the window.
    label->setWordWrap(true);
    QFont font;
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    // Enter does not trigger whichever button has focus. A window that wants Enter to confirm sets
    // its own default button, as FormSenhaAdministrador does.
    button->setAutoDefault(false);
    return button;
}

} // namespace Trelvane::ToolsControls
