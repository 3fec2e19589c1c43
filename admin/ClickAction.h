#pragma once

#include <functional>

class QWidget;

// Labels and pictures have no click signal of their own; this gives them one.
namespace ClickAction {

// A left click released over `widget` runs `handler` through EventGuard.
void OnClick(QWidget* widget, std::function<void()> handler);

} // namespace ClickAction
