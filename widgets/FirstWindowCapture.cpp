#include "widgets/FirstWindowCapture.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class ShowWatcher final : public QObject {
public:
    ShowWatcher(QApplication& application, QString file)
        : QObject(&application), file_(std::move(file)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!armed_ || event->type() != QEvent::Show || !widget || !widget->isWindow())
            return false;
        armed_ = false;
        // Once the window has laid itself out; the window may be a modal dialog in its own
        // event loop, so the program ends from here instead of unwinding through it.
        QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(widget)] {
            const bool saved = window && window->grab().save(file_, "PNG");
            std::fprintf(stderr, "%s: %s\n", saved ? "janela capturada" : "falha ao capturar",
                         qPrintable(window ? window->windowTitle() : QString()));
            std::fflush(stderr);
            std::_Exit(saved ? 0 : 2);
        });
        return false;
    }

private:
    QString file_;
    bool armed_ = true;
};

} // namespace

namespace FirstWindowCapture {

void ArmFromEnvironment(QApplication& application) {
    const QString file = qEnvironmentVariable("QUORVIX_CAPTURA_JANELA");
    if (file.isEmpty())
        return;
    application.installEventFilter(new ShowWatcher(application, file));
}

} // namespace FirstWindowCapture
