/*
 * Draws a keypad key as a rounded, bevelled panel with its own caption and turns left-button
 * presses into MouseDown, MouseUp and Click signals. Click is emitted only when the release lands
 * inside the key. A screen-reader factory, installed on the first construction, presents each key
 * as a button whose press action emits Click when the key is enabled. Colours come from the
 * palette that SetColors sets.
 */
#include "election/KeypadPanel.h"

#include "widgets/ColorContrast.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// To a screen reader a key is a button that can be pressed, like a click on it.
class KeypadPanelAccessible : public QAccessibleWidget {
public:
    explicit KeypadPanelAccessible(TKeypadPanel* panel)
        : QAccessibleWidget(panel, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // A disabled key ignores the press action, just as a closed keypad ignores clicks.
        if (action == pressAction() && widget()->isEnabled())
            Q_EMIT static_cast<TKeypadPanel*>(widget())->Click();
    }
};

QAccessibleInterface* KeypadPanelFactory(const QString& className, QObject* object) {
    // Returning null for any other class leaves those objects to the other factories.
    if (className == QLatin1String("TKeypadPanel") && object && object->isWidgetType())
        return new KeypadPanelAccessible(static_cast<TKeypadPanel*>(object));
    return nullptr;
}

} // namespace

TKeypadPanel::TKeypadPanel(const QString& name, const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(caption) {
    // A function-local static runs the installation exactly once, however many keys are built.
    static const bool accessible = [] {
        QAccessible::installFactory(KeypadPanelFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(name);
    // Keys never take the focus, so typed keys keep reaching the window.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TKeypadPanel::SetColors(const QColor& face, const QColor& caption) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, face);
    colors.setColor(QPalette::WindowText, caption);
    setPalette(colors);
    // The key paints its own rounded face: the corners show what lies behind it.
    setAutoFillBackground(false);
}

void TKeypadPanel::SetIdleMinimumContrast(double ratio) {
    idleMinimumContrast_ = ratio;
    update();
}

void TKeypadPanel::SetBevelLowered(bool lowered) {
    // Skipping an unchanged state avoids a needless repaint.
    if (lowered_ == lowered)
        return;
    lowered_ = lowered;
    update();
}

void TKeypadPanel::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = palette().color(QPalette::Window);
    QColor text = palette().color(QPalette::WindowText);
    // A closed keypad keeps its faces; the captions fade toward them, still readable.
    if (!isEnabled())
        text = ColorContrast::Fade(text, face, 0.5, idleMinimumContrast_);

    // The inset keeps the outline and the edge lines inside the widget's rectangle.
    const QRectF body = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = 7;
    QPainterPath shape;
    shape.addRoundedRect(body, radius, radius);
    painter.fillPath(shape, face);

    // Raised: light upper edge, dark lower edge; lowered: the other way round, caption sunk.
    const QColor light = face.lightness() > 200 ? face.darker(112) : face.lighter(170);
    const QColor dark = face.lightness() > 200 ? face.darker(150) : face.darker(300);
    const QColor top = lowered_ ? dark : light;
    const QColor bottom = lowered_ ? light : dark;
    painter.setPen(QPen(top, 2));
    painter.drawLine(QPointF(body.left() + radius, body.top() + 1),
                     QPointF(body.right() - radius, body.top() + 1));
    painter.setPen(QPen(bottom, 3));
    painter.drawLine(QPointF(body.left() + radius, body.bottom() - 1),
                     QPointF(body.right() - radius, body.bottom() - 1));
    // Faces with lightness of 60 or less get a fixed grey outline, since darkening them further
    // would hide it.
    painter.setPen(QPen(face.lightness() > 60 ? face.darker(160) : QColor(0x6A, 0x6E, 0x73), 1));
    painter.drawPath(shape);

    painter.setPen(text);
    painter.setFont(font());
    // A lowered key shifts its caption 1 pixel right and 2 down.
    const QRectF captionArea = lowered_ ? body.translated(1, 2) : body;
    painter.drawText(captionArea, Qt::AlignCenter, caption_);
}

void TKeypadPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT MouseDown();
    // Accepting the event keeps the press from reaching the parent.
    event->accept();
}

void TKeypadPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    Q_EMIT MouseUp();
    // Releasing outside the key, after dragging off it, emits MouseUp but no Click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT Click();
    event->accept();
}
