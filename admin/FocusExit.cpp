/*
 * Gives a field an exit event. OnExit installs an ExitFilter parented to the control, which runs
 * the handler through EventGuard on each focus loss. Losses caused by window activation or a popup
 * do not run it.
 */
#include "admin/FocusExit.h"

#include "widgets/EventGuard.h"

#include <QFocusEvent>
#include <QWidget>

namespace {

class ExitFilter final : public QObject {
public:
    ExitFilter(QWidget* control, std::function<void()> handler)
        : QObject(control), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EventGuard::Run(handler_);
        // The focus change itself goes on as usual.
        return false;
    }

private:
    std::function<void()> handler_;
};

} // namespace

namespace FocusExit {

void OnExit(QWidget* control, std::function<void()> handler) {
    control->installEventFilter(new ExitFilter(control, std::move(handler)));
}

} // namespace FocusExit
