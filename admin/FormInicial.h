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
    void SpeedButtonTolvekCadastroChapasClick();
    void SpeedButtonTolvekCadastroEleitorClick();
    void SpeedButtonTolvekCadastroMesarioPresidenteClick();
    void SpeedButtonEleitoresClick();
    void SpeedButtonComprovanteClick();
    void SpeedButtonLiberarClick();
    void SpeedButtonTolvekClick();
    void SpeedButtonFerramentasClick();
    // The mouse-enter handler of all eight buttons: the strip moves under `sender`.
    void SpeedButtonComprovanteMouseEnter(QToolButton* sender);

    // Registries while no election runs, release station and booth while one does.
    void UpdateButtons();
    // Every few seconds, and when the window becomes active: the buttons follow the election
    // started or closed at another station. Errors are logged only.
    void StateTimerTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void BuildControls();
    QToolButton* AddSpeedButton(const char* name, const QString& hint, TSpeedPicture picture,
                                void (TFormInicial::*handler)());
    void BuildBrandingCorner(QWidget* body);
    void BuildMenu();
    void FitMenu(QMenuBar* menu);

    QString role_;
    bool menuHeightAdded_ = false;
    std::unique_ptr<TStartActions> actions_;

    QFrame* Panel2 = nullptr;
    QLabel* PanelSelecao = nullptr;
    QToolButton* SpeedButtonTolvekCadastroChapas = nullptr;
    QToolButton* SpeedButtonTolvekCadastroEleitor = nullptr;
    QToolButton* SpeedButtonTolvekCadastroMesarioPresidente = nullptr;
    QToolButton* SpeedButtonEleitores = nullptr;
    QToolButton* SpeedButtonComprovante = nullptr;
    QToolButton* SpeedButtonLiberar = nullptr;
    QToolButton* SpeedButtonTolvek = nullptr;
    QToolButton* SpeedButtonFerramentas = nullptr;
    QWidget* brandingCorner_ = nullptr;
    QTimer* stateTimer_ = nullptr;
};
