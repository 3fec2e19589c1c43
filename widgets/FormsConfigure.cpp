/*
 * Sets the size, title, font and position of windows. Every ConfigureForm overload ends in the one
 * taking a font, which applies the title, font and colour, installs centring, and then sets the
 * flags and size. Without a font, a fresh default font is used. The chosen border style is stored
 * as a dynamic property, so BorderStyleOf can read it back. Centring is an event-filter child
 * named CenterOnDesktop, installed at most once, that centres the window again on each
 * non-spontaneous show.
 */
#include "widgets/FormsConfigure.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "widgets/ControlColors.h"
#include "widgets/FontDefault.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace {

const char* const BorderProperty = "quorvixBorderStyle";
const QString CentringName = QStringLiteral("CenterOnDesktop");

void CenterNow(QWidget* form) {
    // Falls back to the primary screen for a window not yet placed on one; with no screen at all,
    // the position is left alone.
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = form->frameGeometry().size();
    // Example: an available area at (0,0) of 1920×1040 and a frame of 800×600 give the position
    // (560, 220).
    form->move(area.x() + (area.width() - frame.width()) / 2,
               area.y() + (area.height() - frame.height()) / 2);
}

// Centres on every show, when the window has its final size.
class CenterOnShow final : public QObject {
public:
    explicit CenterOnShow(QWidget* form) : QObject(form) { setObjectName(CentringName); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent())
            CenterNow(static_cast<QWidget*>(watched));
        return false;
    }
};

void CheckForm(const QWidget* form) {
    if (!form)
        throw QuorvixError(LibMessages::ms_param_void);
}

Qt::WindowFlags FlagsOf(TBorderStyle style) {
    const Qt::WindowFlags common = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (style) {
    case TBorderStyle::Sizeable:
        return Qt::Window | common | Qt::WindowMinMaxButtonsHint;
    case TBorderStyle::Dialog:
        return Qt::Dialog | common | Qt::MSWindowsFixedSizeDialogHint;
    case TBorderStyle::ToolWindow:
        return Qt::Tool | common | Qt::MSWindowsFixedSizeDialogHint;
    }
    // Reached only for a value outside the enumerators.
    return Qt::Window | common;
}

void ApplyBorderAndSize(QWidget* form, TBorderStyle style, int height, int width) {
    // Changing the flags of a visible window hides it: it is shown again afterwards.
    const bool visible = form->isVisible();
    form->setWindowFlags(FlagsOf(style));
    form->setProperty(BorderProperty, static_cast<int>(style));
    // Limits left by an earlier fixed size are lifted first; otherwise resize would be clamped to
    // them.
    form->setMinimumSize(0, 0);
    form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form->resize(width, height);
    // Dialog and tool windows keep exactly this size; Sizeable windows start at it and may be
    // resized.
    if (style != TBorderStyle::Sizeable)
        form->setFixedSize(width, height);
    // Centred again because the size has just changed.
    CenterNow(form);
    if (visible)
        form->show();
}

void ApplyFont(QWidget* form, const QFont& font, const QColor& color) {
    form->setFont(font);
    ControlColors::SetFontColor(form, color);
}

} // namespace

std::shared_ptr<IFormsConfigure> TFormsConfigure::New() {
    return std::make_shared<TFormsConfigure>();
}

IFormsConfigure& TFormsConfigure::ConfigureForm(QWidget* form, const IFontDefault& font,
                                                const QString& caption, int height, int width,
                                                TBorderStyle borderStyle) {
    CheckForm(form);
    form->setWindowTitle(caption);
    ApplyFont(form, font.ToQFont(), font.Color());
    CenterOnDesktop(form);
    ApplyBorderAndSize(form, borderStyle, height, width);
    return *this;
}

IFormsConfigure& TFormsConfigure::ConfigureForm(QWidget* form, const TParamns& params) {
    // Without a font, this goes through the overload that builds a fresh default font, which keeps
    // the application's font.
    if (!params.Font)
        return ConfigureForm(form, params.Caption, params.Height, params.Width, params.BorderStyle);
    return ConfigureForm(form, *params.Font, params.Caption, params.Height, params.Width,
                         params.BorderStyle);
}

IFormsConfigure& TFormsConfigure::ConfigureForm(QWidget* form, const QString& caption, int height,
                                                int width, TBorderStyle borderStyle) {
    return ConfigureForm(form, *TFontDefault::New(), caption, height, width, borderStyle);
}

IFormsConfigure& TFormsConfigure::SetBorder(QWidget* form, TBorderStyle borderStyle) {
    CheckForm(form);
    QFont font = form->font();
    // A border change also resets the font size to 10 points, keeping the family and the style.
    font.setPointSize(10);
    form->setFont(font);
    CenterOnDesktop(form);
    // The current size is kept; only the flags and the fixed-size rule change.
    ApplyBorderAndSize(form, borderStyle, form->height(), form->width());
    return *this;
}

void TFormsConfigure::CenterOnDesktop(QWidget* form) {
    CheckForm(form);
    if (!form->findChild<QObject*>(CentringName, Qt::FindDirectChildrenOnly))
        form->installEventFilter(new CenterOnShow(form));
    CenterNow(form);
}

TBorderStyle TFormsConfigure::BorderStyleOf(const QWidget* form) {
    const QVariant style = form->property(BorderProperty);
    // A window never configured here reads as Sizeable.
    return style.isValid() ? static_cast<TBorderStyle>(style.toInt()) : TBorderStyle::Sizeable;
}
