#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QLineEdit;

// Small moves of a user on a window, for tests that drive the real windows.
namespace WindowDriver {

// The control of that objectName inside `window`; nullptr when there is none.
template <class T> T* Control(const QWidget* window, const QString& name) {
    return window->findChild<T*>(name);
}

// Empties the field and types `text` key by key, as a user would (accented letters too).
void Type(QLineEdit* edit, const QString& text);
// Types into a line edit or an editable combo box; a read-only combo box gets the item with
// that text chosen. False when the window has no such field or item.
bool Fill(const QWidget* window, const QString& name, const QString& text);
// Finds the field by name and types into it; false when there is no such field.
bool Type(const QWidget* window, const QString& name, const QString& text);
// A left click on the button of that name; false when there is none or it is disabled.
bool Click(const QWidget* window, const QString& name);

// The main menu item at the end of `path` ("Registros", "Cadastros", "Eleitores"), or nullptr.
QAction* MenuItem(const QWidget* window, const QStringList& path);
// The captions of the main menu, one "A/B/C" line per item in menu order.
QStringList MenuTree(const QWidget* window);

} // namespace WindowDriver
