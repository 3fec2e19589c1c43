/*
 * Drives a real window the way a user would. Controls are found by objectName anywhere under the
 * window, text goes in as one key event per character, and buttons get a mouse click. Main-menu
 * items are found by following captions one level at a time. Both menu helpers share one lookup of
 * the menu bar named "MainMenu"; when there is no such bar they return nullptr or an empty list
 * rather than failing.
 */
#include "tests/support/WindowDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

QMenuBar* MainMenu(const QWidget* window) {
    // findChild searches every descendant by default, so the bar may sit at any depth under the
    // window.
    return window->findChild<QMenuBar*>(QStringLiteral("MainMenu"));
}

void Walk(const QList<QAction*>& items, const QString& prefix, QStringList& lines) {
    for (QAction* item : items) {
        // An item "B" inside top-level menu "A" gives the line "A/B", and each parent's line comes
        // before its children's lines.
        const QString path = prefix.isEmpty() ? item->text() : prefix + '/' + item->text();
        lines << path;
        if (item->menu())
            Walk(item->menu()->actions(), path, lines);
    }
}

} // namespace

namespace WindowDriver {

void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    // keyClicks handles Latin-1 letters only; each character goes as the text of a key.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

bool Fill(const QWidget* window, const QString& name, const QString& text) {
    if (auto* combo = Control<QComboBox>(window, name)) {
        if (combo->isEditable()) {
            Type(combo->lineEdit(), text);
            return true;
        }
        // findText gives -1 when no item has that text. Setting -1 leaves the combo with no
        // current item, and the call then returns false.
        const int index = combo->findText(text);
        combo->setCurrentIndex(index);
        return index >= 0;
    }
    return Type(window, name, text);
}

bool Type(const QWidget* window, const QString& name, const QString& text) {
    auto* edit = Control<QLineEdit>(window, name);
    if (!edit)
        return false;
    Type(edit, text);
    return true;
}

bool Click(const QWidget* window, const QString& name) {
    auto* button = Control<QAbstractButton>(window, name);
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QAction* MenuItem(const QWidget* window, const QStringList& path) {
    QMenuBar* menu = MainMenu(window);
    if (!menu)
        return nullptr;
    QList<QAction*> items = menu->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        // This is reset on every level, so a caption missing at this level is not hidden by the
        // match found one level up.
        found = nullptr;
        for (QAction* item : items) {
            if (item->text() == caption) {
                found = item;
                break;
            }
        }
        if (!found)
            return nullptr;
        // A leaf has no submenu, so any further caption in the path finds nothing and the search
        // returns nullptr.
        items = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

QStringList MenuTree(const QWidget* window) {
    QStringList lines;
    if (QMenuBar* menu = MainMenu(window))
        Walk(menu->actions(), QString(), lines);
    return lines;
}

} // namespace WindowDriver
