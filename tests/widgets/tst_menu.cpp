/*
 * Checks TComponentsMenu, which builds a menu bar for a widget from AddItem calls addressed by
 * index paths. TopLevel{n} inserts at a position in the bar itself, while plain integers name
 * existing menus, counted at the time of the call, to descend into. Helpers walk the finished bar
 * by the same kind of paths to read captions and fetch actions. The tests check where items land,
 * that only enabled items run their handlers, and that exceptions from handlers become dialogs.
 * They also check that bad paths throw without changing the bar, and that a second menu on a
 * widget replaces the first.
 */
#include "core/Errors.h"
#include "tests/support/DialogRecorder.h"
#include "widgets/ComponentsMenu.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FormPadrao.h"

#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// Text of each action in order; a submenu appears as an action in its parent list.
QStringList Captions(const QList<QAction*>& items) {
    QStringList captions;
    for (const QAction* item : items)
        captions << item->text();
    return captions;
}

// Walks an index path down from the bar. Each index picks an action from the current list, and the
// next index looks inside that action's menu. An index out of range gives null. An action without
// a menu leaves an empty list, so any deeper index also gives null.
QAction* Item(QMenuBar* bar, std::initializer_list<int> path) {
    QList<QAction*> items = bar->actions();
    QAction* item = nullptr;
    for (int index : path) {
        item = items.value(index);
        if (!item)
            return nullptr;
        items = item->menu() ? item->menu()->actions() : QList<QAction*>();
    }
    return item;
}

// Captions inside the menu at the path, or an empty list when the path misses or ends on a leaf
// item.
QStringList ChildCaptions(QMenuBar* bar, std::initializer_list<int> path) {
    QAction* item = Item(bar, path);
    return item && item->menu() ? Captions(item->menu()->actions()) : QStringList();
}

} // namespace

class TestMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void treeIsBuiltAtTheRightPlaces() {
        TFormPadrao form;
        QStringList clicked;
        auto click = [&clicked](const QString& name) {
            return [&clicked, name] { clicked << name; };
        };
        // Each AddItem resolves its path against the items that exist when it runs, so every path
        // below refers to the state after the earlier calls.
        auto menu = TComponentsMenu::New(&form);
        // Ajuda goes in at 0, then Arquivo is put before it and Registros at 1 between them. Sair
        // at 3 goes at the end, giving Arquivo, Registros, Ajuda, Sair. Later, index 1 names
        // Registros and index 2 names Ajuda.
        menu->AddItem(TopLevel{0}, QStringLiteral("Ajuda"), true)
            .AddItem(TopLevel{0}, QStringLiteral("Arquivo"), true)
            .AddItem(TopLevel{1}, QStringLiteral("Registros"), true)
            .AddItem(TopLevel{3}, QStringLiteral("Sair"), click(QStringLiteral("sair")), true)
            .AddItem(0, QStringLiteral("Importação"), true)
            .AddItem(0, QStringLiteral("Fechar"), click(QStringLiteral("fechar")), true)
            .AddItem(0, 0, QStringLiteral("Importar Eleitores"), click(QStringLiteral("importar")),
                     false)
            .AddItem(1, QStringLiteral("Buscas"), true)
            .AddItem(1, 0, QStringLiteral("Instituição"), click(QStringLiteral("instituicao")),
                     true)
            .AddItem(1, 0, QStringLiteral("Eleitores"), true)
            .AddItem(1, 0, 1, QStringLiteral("Por série"), true)
            .AddItem(1, 0, 1, 0, QStringLiteral("Primeiro ano"), click(QStringLiteral("ano")), true)
            .AddItem(1, 0, 1, 0, QStringLiteral("Segundo ano"), true)
            .AddItem(1, 0, 1, QStringLiteral("Por nome"), click(QStringLiteral("nome")), true)
            .AddItem(2, QStringLiteral("Sobre"), click(QStringLiteral("sobre")), true);

        QMenuBar* bar = menu->Menu();
        QVERIFY(bar);
        QCOMPARE(bar->objectName(), QStringLiteral("MainMenu"));
        // The bar becomes the menu bar of the form's layout, not an ordinary widget in it.
        QCOMPARE(form.layout()->menuBar(), bar);
        QCOMPARE(Captions(bar->actions()),
                 (QStringList{QStringLiteral("Arquivo"), QStringLiteral("Registros"),
                              QStringLiteral("Ajuda"), QStringLiteral("Sair")}));
        QCOMPARE(ChildCaptions(bar, {0}),
                 (QStringList{QStringLiteral("Importação"), QStringLiteral("Fechar")}));
        QCOMPARE(ChildCaptions(bar, {0, 0}), QStringList{QStringLiteral("Importar Eleitores")});
        QCOMPARE(ChildCaptions(bar, {1, 0}),
                 (QStringList{QStringLiteral("Instituição"), QStringLiteral("Eleitores")}));
        QCOMPARE(ChildCaptions(bar, {1, 0, 1}),
                 (QStringList{QStringLiteral("Por série"), QStringLiteral("Por nome")}));
        QCOMPARE(ChildCaptions(bar, {1, 0, 1, 0}),
                 (QStringList{QStringLiteral("Primeiro ano"), QStringLiteral("Segundo ano")}));
        QCOMPARE(ChildCaptions(bar, {2}), QStringList{QStringLiteral("Sobre")});
        // AddItem's last flag is the enabled state, and Importar Eleitores was added with false.
        QVERIFY(!Item(bar, {0, 0, 0})->isEnabled());
        QVERIFY(Item(bar, {0, 1})->isEnabled());

        // Items are triggered in a different order from the one they were added in, and the
        // expected list follows the trigger order, so each handler is shown to belong to its own
        // item. Segundo ano has no handler, so triggering it adds nothing.
        for (auto path : {std::initializer_list<int>{3},
                          {0, 1},
                          {1, 0, 0},
                          {1, 0, 1, 0, 0},
                          {1, 0, 1, 1},
                          {2, 0},
                          {1, 0, 1, 0, 1}})
            Item(bar, path)->trigger();
        // A disabled item does nothing.
        Item(bar, {0, 0, 0})->trigger();
        QCOMPARE(clicked, (QStringList{QStringLiteral("sair"), QStringLiteral("fechar"),
                                       QStringLiteral("instituicao"), QStringLiteral("ano"),
                                       QStringLiteral("nome"), QStringLiteral("sobre")}));
    }

    // Handlers run inside a guard. A thrown QuorvixError ends up as an error dialog showing its
    // message instead of leaving the trigger call.
    void handlersRunGuarded() {
        DialogRecorder dialogs;
        TFormPadrao form;
        bool afterAbort = false;
        QLineEdit empty;
        auto menu = TComponentsMenu::New(&form);
        menu->AddItem(TopLevel{0}, QStringLiteral("Eleições"), true)
            .AddItem(
                0, QStringLiteral("Turno"),
                [] { throw QuorvixError(QStringLiteral("Eleição está finalizada")); }, true)
            .AddItem(
                0, QStringLiteral("Importar"),
                [&] {
                    // Validating the empty line edit shows its message and stops the handler, so
                    // the next line must not run.
                    TFieldsConfigure::New()->ValidateNotEmpty(&empty);
                    afterAbort = true;
                },
                true);
        Item(menu->Menu(), {0, 0})->trigger();
        QCOMPARE(dialogs.Texts(DialogKind::Error),
                 QStringList{QStringLiteral("Eleição está finalizada")});
        // Cleared so the next check sees only what the second trigger recorded.
        dialogs.Clear();
        Item(menu->Menu(), {0, 1})->trigger();
        QCOMPARE(dialogs.Texts(), QStringList{QStringLiteral("Campo não pode estar vazio")});
        QVERIFY(!afterAbort);
    }

    // With only Arquivo in the bar, TopLevel{2} is past the end position 1, index 1 names no menu,
    // and path 0,0 asks for a child Arquivo does not have. Each throws, and the bar keeps just
    // Arquivo.
    void missingParentOrIndexIsRefused() {
        TFormPadrao form;
        auto menu = TComponentsMenu::New(&form);
        menu->AddItem(TopLevel{0}, QStringLiteral("Arquivo"), true);
        QVERIFY_THROWS_EXCEPTION(QuorvixError,
                                 menu->AddItem(TopLevel{2}, QStringLiteral("X"), true));
        QVERIFY_THROWS_EXCEPTION(QuorvixError, menu->AddItem(1, QStringLiteral("X"), true));
        QVERIFY_THROWS_EXCEPTION(QuorvixError, menu->AddItem(0, 0, QStringLiteral("X"), true));
        QCOMPARE(Captions(menu->Menu()->actions()), QStringList{QStringLiteral("Arquivo")});
    }

    // A second menu for the same form leaves one menu bar among the form's children, and it is the
    // new one. A widget without a layout is given one to hold the bar.
    void newMenuReplacesTheOldOne() {
        TFormPadrao form;
        TComponentsMenu::New(&form)->AddItem(TopLevel{0}, QStringLiteral("Arquivo"), true);
        auto second = TComponentsMenu::New(&form);
        second->AddItem(TopLevel{0}, QStringLiteral("Ajuda"), true);
        QCOMPARE(form.findChildren<QMenuBar*>().size(), 1);
        QCOMPARE(form.layout()->menuBar(), second->Menu());

        QWidget bare;
        auto menu = TComponentsMenu::New(&bare);
        QVERIFY(bare.layout());
        QCOMPARE(bare.layout()->menuBar(), menu->Menu());
    }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
