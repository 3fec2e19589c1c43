/*
 * Builds a menu bar on a widget and fills it by index paths. The constructor places one bar, named
 * so a later builder can find it, either in a main window's slot or at the top of a widget's
 * layout. InsertTop puts top-level items at a position. Append walks the path down through
 * sub-menus, which are made on demand, and adds a child at the end. Every AddItem overload
 * forwards to one of these two, and each new action runs its click handler through EventGuard.
 */
#include "widgets/ComponentsMenu.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "widgets/EventGuard.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

const QString MainMenuName = QStringLiteral("MainMenu");

// The error text shows the whole path whichever index failed, e.g. {1, 4} gives "Item de menu
// inexistente: 1.4".
[[noreturn]] void NoSuchItem(std::initializer_list<int> path) {
    QStringList indices;
    for (int index : path)
        indices << QString::number(index);
    throw QuorvixError(QStringLiteral("Item de menu inexistente: ") +
                       indices.join(QLatin1Char('.')));
}

// Bounds check for one level of a path: a bad index throws rather than returning null.
QAction* ItemAt(const QList<QAction*>& items, int index, std::initializer_list<int> path) {
    if (index < 0 || index >= items.size())
        NoSuchItem(path);
    return items.at(index);
}

// The sub-menu of an item, made when its first child arrives.
QMenu* SubMenuOf(QAction* item, QWidget* owner) {
    // An item gets a QMenu, titled with its caption and owned by the bar, only when its first
    // child is added, so leaves stay plain actions.
    if (!item->menu()) {
        auto* menu = new QMenu(item->text(), owner);
        item->setMenu(menu);
    }
    return item->menu();
}

} // namespace

std::shared_ptr<IComponentsMenu> TComponentsMenu::New(QWidget* form) {
    return std::make_shared<TComponentsMenu>(form);
}

TComponentsMenu::TComponentsMenu(QWidget* form) {
    if (!form)
        throw QuorvixError(LibMessages::ms_param_void);
    // A main window holds its bar in its own slot, so no layout work is needed.
    if (auto* window = qobject_cast<QMainWindow*>(form)) {
        menu_ = new QMenuBar(window);
        menu_->setObjectName(MainMenuName);
        window->setMenuBar(menu_);
        return;
    }
    // For other widgets, a bar left by an earlier builder is deleted first. It is found by object
    // name among direct children only, so two bars never stack.
    delete form->findChild<QMenuBar*>(MainMenuName, Qt::FindDirectChildrenOnly);
    menu_ = new QMenuBar(form);
    menu_->setObjectName(MainMenuName);
    QLayout* layout = form->layout();
    // A widget with no layout gets a margin-free vertical one so the bar sits flush at the top; an
    // existing layout keeps its margins.
    if (!layout) {
        layout = new QVBoxLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->setMenuBar(menu_);
}

QAction* TComponentsMenu::NewItem(const QString& caption, const Handler& onClick, bool enabled) {
    // Parented to the bar, which owns the action.
    auto* item = new QAction(menu_);
    item->setEnabled(enabled);
    item->setText(caption);
    // An empty handler leaves the item unconnected, so clicking it does nothing.
    if (onClick)
        EventGuard::Connect(item, &QAction::triggered, item, [onClick](bool) { onClick(); });
    return item;
}

IComponentsMenu& TComponentsMenu::InsertTop(int index, const QString& caption,
                                            const Handler& onClick, bool enabled) {
    // Snapshot of the top-level items taken before the new one exists, so size() is the append
    // position.
    const QList<QAction*> items = menu_->actions();
    // Inserting at the end is allowed, as in any list.
    if (index < 0 || index > items.size())
        NoSuchItem({index});
    QAction* item = NewItem(caption, onClick, enabled);
    // value() gives null for index == size, and insertAction with null appends: with 3 items,
    // index 3 puts the new one last.
    menu_->insertAction(items.value(index, nullptr), item);
    return *this;
}

IComponentsMenu& TComponentsMenu::Append(std::initializer_list<int> path, const QString& caption,
                                         const Handler& onClick, bool enabled) {
    // Each index picks a child of the item chosen before it. For path {0, 2} that is item 0 of the
    // bar, then item 2 of its sub-menu.
    QAction* parent = nullptr;
    for (int index : path) {
        const QList<QAction*> items =
            parent ? SubMenuOf(parent, menu_)->actions() : menu_->actions();
        parent = ItemAt(items, index, path);
    }
    QAction* item = NewItem(caption, onClick, enabled);
    // Every overload passes at least one index, so `parent` is set here. Its sub-menu is made now
    // if this is its first child.
    SubMenuOf(parent, menu_)->addAction(item);
    return *this;
}

// TopLevel overloads insert at a position; the plain-int overloads append under the item at that
// path.
IComponentsMenu& TComponentsMenu::AddItem(TopLevel index, const QString& caption, bool enabled) {
    return InsertTop(index.index, caption, {}, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(TopLevel index, const QString& caption, Handler onClick,
                                          bool enabled) {
    return InsertTop(index.index, caption, onClick, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(int i, const QString& caption, bool enabled) {
    return Append({i}, caption, {}, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(int i, const QString& caption, Handler onClick,
                                          bool enabled) {
    return Append({i}, caption, onClick, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(int i, int j, const QString& caption, bool enabled) {
    return Append({i, j}, caption, {}, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(int i, int j, const QString& caption, Handler onClick,
                                          bool enabled) {
    return Append({i, j}, caption, onClick, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(int i, int j, int k, const QString& caption,
                                          bool enabled) {
    return Append({i, j, k}, caption, {}, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(int i, int j, int k, const QString& caption,
                                          Handler onClick, bool enabled) {
    return Append({i, j, k}, caption, onClick, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(int i, int j, int k, int l, const QString& caption,
                                          bool enabled) {
    return Append({i, j, k, l}, caption, {}, enabled);
}

IComponentsMenu& TComponentsMenu::AddItem(int i, int j, int k, int l, const QString& caption,
                                          Handler onClick, bool enabled) {
    return Append({i, j, k, l}, caption, onClick, enabled);
}
