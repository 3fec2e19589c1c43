/*
 * Catches every exception from a guarded handler. A SilentAbort is swallowed, a std::exception is
 * shown with its ErrorText, and anything else is shown as an unknown error. GuardedApplication
 * routes each Qt event dispatch through this same guard.
 */
#include "widgets/EventGuard.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "widgets/FirstWindowCapture.h"
#include "widgets/platform/AccessibilityBridgeGuard.h"

namespace EventGuard {

void Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
    } catch (...) {
        TMessageDialog::New()->ShowError(QStringLiteral("Erro desconhecido"));
    }
}

} // namespace EventGuard

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    AccessibilityBridgeGuard::Install(this);
    FirstWindowCapture::ArmFromEnvironment(*this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // When dispatch throws, handled keeps its false, so the event counts as unhandled.
    EventGuard::Run([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
