#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <memory>

class QLabel;
class QPushButton;

// "Sobre": the program's version, who made it and how to reach them, and the processor of the
// machine it runs on.
class TFormSobre final : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    static std::shared_ptr<IFormExibir> New(QWidget* owner);

    explicit TFormSobre(QWidget* owner);

    int Exibir() override { return ShowModal(); }

    void Image1Click();
    void BitBtnManualClick();
    void LabelLeiaMeClick();

private:
    void FormCreate();
    void BuildControls();

    QLabel* Image1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* LabelProcessador = nullptr;
    QLabel* LabelLeiaMe = nullptr;
    QPushButton* BitBtnManual = nullptr;
};
