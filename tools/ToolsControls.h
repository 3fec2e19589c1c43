#pragma once

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The controls both tools windows are made of, each named by its role.
namespace Trelvane::ToolsControls {

// A window's title: bold "Calibri" 27 pixels high.
QLabel* Title(QWidget* parent, const QString& name, const QString& text);
// A one-pixel horizontal line.
QFrame* Line(QWidget* parent, const QString& name);
QLabel* BoldLabel(QWidget* parent, const QString& name, const QString& text);
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption);

} // namespace Trelvane::ToolsControls
