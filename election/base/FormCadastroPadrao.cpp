/*
 * Base registration form: a fields panel that stretches, a separator, and a 50-pixel button bar
 * with Salvar wired to BitBtnSalvarClick. FormShow paints both panels in the house panel colour,
 * then runs the base show.
 */
#include "election/base/FormCadastroPadrao.h"

#include "widgets/ControlColors.h"
#include "widgets/EventGuard.h"
#include "widgets/HouseStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormCadastroPadrao::TFormCadastroPadrao(QWidget* owner) : TFormPadrao(owner) {
    ControlColors::SetColor(Panel1(), HouseStyle::PanelColor());

    auto* layout = new QVBoxLayout(ContentPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // fields_ has stretch factor 1, so extra height goes to the fields while the bar keeps its
    // fixed height.
    fields_ = new QWidget(ContentPanel());
    fields_->setObjectName(QStringLiteral("FieldsPanel"));
    layout->addWidget(fields_, 1);

    // A thin line sets the button bar apart from what is above it.
    auto* separator = new QFrame(ContentPanel());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator);

    panel2_ = new QFrame(ContentPanel());
    panel2_->setObjectName(QStringLiteral("Panel2"));
    panel2_->setFixedHeight(50);
    panel2_->setFrameShape(QFrame::NoFrame);
    bar_ = new QHBoxLayout(panel2_);
    bar_->setContentsMargins(10, 8, 10, 8);
    bar_->setSpacing(8);
    // The stretch comes before Salvar and pushes it to the right edge of the bar.
    bar_->addStretch(1);
    bitBtnSalvar_ = new QPushButton(QStringLiteral("Salvar"), panel2_);
    bitBtnSalvar_->setObjectName(QStringLiteral("BitBtnSalvar"));
    bitBtnSalvar_->setMinimumWidth(110);
    // With autoDefault off, the button does not become the default button when it gains focus.
    bitBtnSalvar_->setAutoDefault(false);
    bar_->addWidget(bitBtnSalvar_);
    layout->addWidget(panel2_);

    EventGuard::Connect(bitBtnSalvar_, &QPushButton::clicked, this,
                        [this](bool) { BitBtnSalvarClick(); });
}

void TFormCadastroPadrao::FormShow() {
    ControlColors::SetColor(Panel1(), HouseStyle::PanelColor());
    // panel2_ gets its colour only here, on every show, not in the constructor.
    ControlColors::SetColor(panel2_, HouseStyle::PanelColor());
    TFormPadrao::FormShow();
}
