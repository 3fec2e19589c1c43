#include "widgets/platform/AccessibilityBridgeGuard.h"

// Windows reaches screen readers through UI Automation, with no D-Bus bridge to guard.
namespace AccessibilityBridgeGuard {

void Install(QObject*) {}

bool IsGuarding() {
    return false;
}

} // namespace AccessibilityBridgeGuard
