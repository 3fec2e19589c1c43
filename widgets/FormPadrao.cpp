/*
 * Builds the shared window frame: the dialog's colour around Panel1, which stacks the descendant's
 * content widget above the disabled footer label. The constructor sets the colours and the font
 * once. FormShow reapplies the panel colour and writes the credit line on each non-spontaneous
 * show. It runs through EventGuard, so an exception there is shown instead of escaping the event
 * handler.
 */
#include "widgets/FormPadrao.h"

#include "widgets/Branding.h"
#include "widgets/ControlColors.h"
#include "widgets/EventGuard.h"
#include "widgets/FormExibir.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"
#include "widgets/SystemColors.h"

#include <QFrame>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TFormPadrao::TFormPadrao(QWidget* owner) : QDialog(owner) {
    ControlColors::SetColor(this, SystemColors::MoneyGreen());
    QFont designed = font();
    designed.setFamily(QStringLiteral("Calibri"));
    designed.setItalic(true);
    setFont(designed);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    outer->setSpacing(0);

    panel1_ = new QFrame(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setFrameShape(QFrame::NoFrame);
    ControlColors::SetColor(panel1_, HouseStyle::PanelColor());
    outer->addWidget(panel1_);

    auto* inner = new QVBoxLayout(panel1_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);

    content_ = new QWidget(panel1_);
    content_->setObjectName(QStringLiteral("ContentPanel"));
    // A stretch of 1 gives all spare height to the content and leaves the footer at its natural
    // height.
    inner->addWidget(content_, 1);

    labelRodape_ = new QLabel(QStringLiteral("..."), panel1_);
    labelRodape_->setObjectName(QStringLiteral("LabelRodape"));
    labelRodape_->setAlignment(Qt::AlignCenter);
    labelRodape_->setContentsMargins(5, 5, 5, 5);
    labelRodape_->setEnabled(false);
    inner->addWidget(labelRodape_);

    TFormsConfigure::CenterOnDesktop(this);
}

int TFormPadrao::ShowModal() {
    return FormExibir::RunModal(this);
}

void TFormPadrao::FormShow() {
    ControlColors::SetColor(panel1_, HouseStyle::PanelColor());
    labelRodape_->setText(Branding::CreditLine());
}

void TFormPadrao::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, come from the window system and skip
    // FormShow.
    if (!event->spontaneous())
        EventGuard::Run([this] { FormShow(); });
}
