/*
 * Gives any widget a click. OnClick installs a ClickFilter that is parented to the widget, so the
 * two are deleted together. The filter runs the handler through EventGuard when the left button is
 * released inside the widget's rectangle.
 */
#include "admin/ClickAction.h"

#include "widgets/EventGuard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class ClickFilter final : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void()> handler)
        : QObject(widget), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter reacts only to button releases on the widget it was made for; other objects'
        // events pass by untouched.
        if (watched != parent() || event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        // A press dragged off the widget and released elsewhere is no click.
        if (mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint()))
            EventGuard::Run(handler_);
        // Returning false lets the widget handle the release as it would without the filter.
        return false;
    }

private:
    std::function<void()> handler_;
};

} // namespace

namespace ClickAction {

void OnClick(QWidget* widget, std::function<void()> handler) {
    widget->installEventFilter(new ClickFilter(widget, std::move(handler)));
}

} // namespace ClickAction
