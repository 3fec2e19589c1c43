#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <memory>

class QLabel;
class QFrame;
class QPushButton;

namespace Trelvane {

// The tools program's start window: one button per maintenance action. Closing it ends the
// program.
class TFormInicial : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    explicit TFormInicial(QWidget* owner = nullptr);
    static std::shared_ptr<IFormExibir> New(QWidget* owner);
    int Exibir() override { return ShowModal(); }

private:
    void FormCreate();
    void BitBtnVoltarTolvekClick();
    void BitBtnBackupClick();
    void BitBtnLimparVotosClick();
    void BitBtnLimparVotos1Click();
    void BitBtnNovaEleicaoClick();
    void BitBtnConferirApuracaoClick();

    void BuildControls();
    void ConnectHandlers();

    QLabel* Image1 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* BitBtnVoltarTolvek = nullptr;
    QPushButton* BitBtnBackup = nullptr;
    QPushButton* BitBtnLimparVotos = nullptr;
    QPushButton* BitBtnLimparVotos1 = nullptr;
    QPushButton* BitBtnNovaEleicao = nullptr;
    QPushButton* BitBtnConferirApuracao = nullptr;
};

} // namespace Trelvane
