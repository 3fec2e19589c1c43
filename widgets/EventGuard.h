#pragma once

#include <QApplication>
#include <QObject>
#include <functional>
#include <utility>

// Every event handler runs through here: no exception may cross a Qt event handler. The silent
// abort of a failed required-field check ends the handler quietly; any other error is shown
// with its own text.
namespace EventGuard {

void Run(const std::function<void()>& handler);

// connect() whose slot runs guarded.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection Connect(Sender* sender, Signal signal, QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)](auto&&... args) {
                                Run([&] { handler(std::forward<decltype(args)>(args)...); });
                            });
}

} // namespace EventGuard

// The last line of defence: an exception that escapes an event handler is shown, not fatal.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
