#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenuBar;
class QWidget;

// Position of a top-level menu item: AddItem(TopLevel{0}, "Arquivo", true).
struct TopLevel {
    int index;
};

// Builds the main menu of a window item by item. A top-level item is inserted at its index;
// deeper items are appended under their parent, given by the indices of the path to it, so a
// parent must exist before its children:
//     TComponentsMenu::New(this)
//         ->AddItem(TopLevel{0}, "Arquivo", true)
//         .AddItem(0, "Fechar", [this] { close(); }, true);    // under top-level item 0
// Click handlers run through EventGuard. A missing parent or index raises QuorvixError.
class IComponentsMenu {
public:
    using Handler = std::function<void()>;

    virtual ~IComponentsMenu() = default;
    virtual IComponentsMenu& AddItem(TopLevel index, const QString& caption, bool enabled) = 0;
    virtual IComponentsMenu& AddItem(TopLevel index, const QString& caption, Handler onClick,
                                     bool enabled) = 0;
    virtual IComponentsMenu& AddItem(int i, const QString& caption, bool enabled) = 0;
    virtual IComponentsMenu& AddItem(int i, const QString& caption, Handler onClick,
                                     bool enabled) = 0;
    virtual IComponentsMenu& AddItem(int i, int j, const QString& caption, bool enabled) = 0;
    virtual IComponentsMenu& AddItem(int i, int j, const QString& caption, Handler onClick,
                                     bool enabled) = 0;
    virtual IComponentsMenu& AddItem(int i, int j, int k, const QString& caption, bool enabled) = 0;
    virtual IComponentsMenu& AddItem(int i, int j, int k, const QString& caption, Handler onClick,
                                     bool enabled) = 0;
    virtual IComponentsMenu& AddItem(int i, int j, int k, int l, const QString& caption,
                                     bool enabled) = 0;
    virtual IComponentsMenu& AddItem(int i, int j, int k, int l, const QString& caption,
                                     Handler onClick, bool enabled) = 0;

    virtual QMenuBar* Menu() const = 0;
};

class TComponentsMenu final : public IComponentsMenu {
public:
    // Creates the window's main menu, replacing one an earlier builder made. A dialog gets it
    // above its layout; a window without a layout gets an empty one to hold it.
    static std::shared_ptr<IComponentsMenu> New(QWidget* form);

    explicit TComponentsMenu(QWidget* form);

    IComponentsMenu& AddItem(TopLevel index, const QString& caption, bool enabled) override;
    IComponentsMenu& AddItem(TopLevel index, const QString& caption, Handler onClick,
                             bool enabled) override;
    IComponentsMenu& AddItem(int i, const QString& caption, bool enabled) override;
    IComponentsMenu& AddItem(int i, const QString& caption, Handler onClick, bool enabled) override;
    IComponentsMenu& AddItem(int i, int j, const QString& caption, bool enabled) override;
    IComponentsMenu& AddItem(int i, int j, const QString& caption, Handler onClick,
                             bool enabled) override;
    IComponentsMenu& AddItem(int i, int j, int k, const QString& caption, bool enabled) override;
    IComponentsMenu& AddItem(int i, int j, int k, const QString& caption, Handler onClick,
                             bool enabled) override;
    IComponentsMenu& AddItem(int i, int j, int k, int l, const QString& caption,
                             bool enabled) override;
    IComponentsMenu& AddItem(int i, int j, int k, int l, const QString& caption, Handler onClick,
                             bool enabled) override;

    QMenuBar* Menu() const override { return menu_; }

private:
    QAction* NewItem(const QString& caption, const Handler& onClick, bool enabled);
    IComponentsMenu& InsertTop(int index, const QString& caption, const Handler& onClick,
                               bool enabled);
    IComponentsMenu& Append(std::initializer_list<int> path, const QString& caption,
                            const Handler& onClick, bool enabled);

    QPointer<QMenuBar> menu_;
};
