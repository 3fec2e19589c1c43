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

    void OpenDeveloperSite();
    void OpenManual();
    void OpenReadMe();

private:
    void FormCreate();
    void BuildControls();

    QLabel* logo_ = nullptr;
    QLabel* productLabel_ = nullptr;
    QLabel* processorCaption_ = nullptr;
    QLabel* processorLabel_ = nullptr;
    QLabel* readMeLink_ = nullptr;
    QPushButton* manualButton_ = nullptr;
};
