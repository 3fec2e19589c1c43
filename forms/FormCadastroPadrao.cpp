/*
 * Builds the registry window's shared frame inside the base form's content panel: a stretching
 * fields area, a separator and a fixed-height button bar. The "Salvar" click goes through
 * EventGuard to the virtual Save, so a descendant only overrides Save. FormShow recolours both
 * panels before the base form's own show handling.
 */
#include "forms/FormCadastroPadrao.h"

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

    fields_ = new QWidget(ContentPanel());
    fields_->setObjectName(QStringLiteral("FieldsPanel"));
    // Stretch factor 1 gives the fields area all the height left over by the separator and the 50
    // px bar.
    layout->addWidget(fields_, 1);

    // A thin line sets the button bar apart from what is above it.
    auto* separator = new QFrame(ContentPanel());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator);

    buttonPanel_ = new QFrame(ContentPanel());
    buttonPanel_->setObjectName(QStringLiteral("Panel2"));
    buttonPanel_->setFixedHeight(50);
    buttonPanel_->setFrameShape(QFrame::NoFrame);
    bar_ = new QHBoxLayout(buttonPanel_);
    bar_->setContentsMargins(10, 8, 10, 8);
    bar_->setSpacing(8);
    // The stretch comes first, so buttons added after it line up at the right.
    bar_->addStretch(1);
    saveButton_ = new QPushButton(QStringLiteral("Salvar"), buttonPanel_);
    saveButton_->setObjectName(QStringLiteral("BitBtnSalvar"));
    saveButton_->setMinimumWidth(110);
    saveButton_->setAutoDefault(false);
    bar_->addWidget(saveButton_);
    layout->addWidget(buttonPanel_);

    EventGuard::Connect(saveButton_, &QPushButton::clicked, this, [this](bool) { Save(); });
}

void TFormCadastroPadrao::FormShow() {
    ControlColors::SetColor(Panel1(), HouseStyle::PanelColor());
    ControlColors::SetColor(buttonPanel_, HouseStyle::PanelColor());
    TFormPadrao::FormShow();
}
