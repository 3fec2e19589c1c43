#pragma once

#include "admin/SpeedButtonPictures.h"
#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <memory>

class QFrame;
class QLabel;
class QMenuBar;
class QTimer;
class QToolButton;
class TStartActions;

// "Gerenciamento de Tolvek", the administrator's home window: eight speed buttons with a hover
// strip under them and the main menu lead to every other window. The buttons and menu items
// share the actions of TStartActions, which check the election's state first.
class TFormInicial final : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    // `role`: the main menu is built only for "ADMIN".
    static std::shared_ptr<IFormExibir> New(QWidget* owner, const QString& role);

    TFormInicial(QWidget* owner, const QString& role);
    ~TFormInicial() override;

    int Exibir() override { return ShowModal(); }

    void FormShow() override;
    // The mouse entered one of the eight buttons: the strip moves under it and shows its hint.
    void MoveHoverStrip(QToolButton* sender);

    // Registries while no election runs, release station and booth while one does.
    void UpdateButtons();
    // Every few seconds, and when the window becomes active: the buttons follow the election
    // started or closed at another station. Errors are logged only.
    void RefreshState();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void BuildControls();
    QToolButton* AddSpeedButton(const char* name, const QString& hint, TSpeedPicture picture,
                                void (TStartActions::*action)());
    void BuildBrandingCorner(QWidget* body);
    void BuildMenu();
    void FitMenu(QMenuBar* menu);

    QString role_;
    bool menuHeightAdded_ = false;
    std::unique_ptr<TStartActions> actions_;

    QFrame* buttonBar_ = nullptr;
    QLabel* hoverStrip_ = nullptr;
    QToolButton* slateRegistryButton_ = nullptr;
    QToolButton* voterRegistryButton_ = nullptr;
    QToolButton* pollWorkerRegistryButton_ = nullptr;
    QToolButton* voterSearchButton_ = nullptr;
    QToolButton* receiptsButton_ = nullptr;
    QToolButton* releaseStationButton_ = nullptr;
    QToolButton* votingBoothButton_ = nullptr;
    QToolButton* toolsButton_ = nullptr;
    QWidget* brandingCorner_ = nullptr;
    QTimer* stateTimer_ = nullptr;
};
