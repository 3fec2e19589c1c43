#pragma once

#include <functional>

class QWidget;

// The "exit" of a field: focus moved from it to another control of its window. Focus lost
// because another window (a message, say) came up is not an exit.
namespace FocusExit {

// `handler` runs through EventGuard on each exit of `control`.
void OnExit(QWidget* control, std::function<void()> handler);

} // namespace FocusExit
