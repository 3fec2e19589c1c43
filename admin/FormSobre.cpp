#include "admin/FormSobre.h"

#include "admin/ClickAction.h"
#include "admin/QuorvixLogo.h"
#include "core/AppInfo.h"
#include "core/process/PCUtils.h"
#include "widgets/Branding.h"
#include "widgets/ControlColors.h"
#include "widgets/DocumentLinks.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"
#include "widgets/LabelsConfigure.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int pointSize,
                  bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Size and weight are the label's own; the rest follows the form's font.
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

} // namespace

std::shared_ptr<IFormExibir> TFormSobre::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormSobre(owner));
}

TFormSobre::TFormSobre(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormSobre"));
    BuildControls();
    FormCreate();
}

void TFormSobre::BuildControls() {
    QWidget* content = ContentPanel();
    constexpr int Body = HouseStyle::DefaultFontSize + 2;
    constexpr int Heading = HouseStyle::DefaultFontSize + 14;

    Image1 = new QLabel(content);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QuorvixLogo::Pixmap(280, 280));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);

    Label6 = MakeLabel(content, "Label6", QString(), Heading, true);
    auto* madeBy =
        MakeLabel(content, "LabelDesenvolvidoPor", QStringLiteral("Desenvolvido por"), Body, false);
    auto* developer =
        MakeLabel(content, "LabelDesenvolvedor", Branding::DeveloperName(), Body + 4, true);
    auto* visit =
        MakeLabel(content, "LabelAcesseSite", QStringLiteral("Acesse nosso site"), Body, false);
    auto* site = MakeLabel(content, "LabelSite", Branding::DeveloperSite(), Body, true);
    auto* contact =
        MakeLabel(content, "LabelNossoContato", QStringLiteral("Nosso contato"), Body, false);
    auto* contactAddress =
        MakeLabel(content, "LabelContato", Branding::DeveloperContact(), Body, true);
    Label15 = MakeLabel(content, "Label15", QStringLiteral("Processador"), Body, false);
    LabelProcessador = MakeLabel(content, "LabelProcessador", QString(), Body, true);

    LabelLeiaMe = MakeLabel(content, "LabelLeiaMe", QStringLiteral("LEIA-ME !"), Body + 2, true);
    LabelLeiaMe->setTextInteractionFlags(Qt::NoTextInteraction);
    LabelLeiaMe->setToolTip(QStringLiteral("Clique aqui para mais informações."));
    BitBtnManual = new QPushButton(QStringLiteral("Manual"), content);
    BitBtnManual->setObjectName(QStringLiteral("BitBtnManual"));
    BitBtnManual->setMinimumWidth(110);

    auto* line = new QFrame(content);
    line->setObjectName(QStringLiteral("Shape1"));
    line->setFrameShape(QFrame::HLine);

    auto* details = new QGridLayout;
    details->setHorizontalSpacing(16);
    details->setVerticalSpacing(10);
    details->addWidget(visit, 0, 0);
    details->addWidget(site, 0, 1);
    details->addWidget(contact, 1, 0);
    details->addWidget(contactAddress, 1, 1);
    details->addWidget(Label15, 2, 0);
    details->addWidget(LabelProcessador, 2, 1);
    details->setColumnStretch(1, 1);

    auto* links = new QHBoxLayout;
    links->addWidget(LabelLeiaMe);
    links->addStretch();
    links->addWidget(BitBtnManual);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addStretch();
    text->addWidget(Label6);
    text->addSpacing(28);
    text->addWidget(madeBy);
    text->addWidget(developer);
    text->addSpacing(20);
    text->addWidget(line);
    text->addSpacing(20);
    text->addLayout(details);
    text->addStretch();
    text->addLayout(links);

    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(24, 20, 32, 16);
    layout->setSpacing(32);
    layout->addWidget(Image1);
    layout->addLayout(text, 1);

    ClickAction::OnClick(Image1, [this] { Image1Click(); });
    ClickAction::OnClick(LabelLeiaMe, [this] { LabelLeiaMeClick(); });
    EventGuard::Connect(BitBtnManual, &QPushButton::clicked, this,
                        [this](bool) { BitBtnManualClick(); });
}

void TFormSobre::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(), QStringLiteral("Sobre"),
                                          519, 864, TBorderStyle::Dialog);
    TLabelsConfigure::New(LabelLeiaMe, HouseStyle::FromColorWord(0xFF0000));
    ControlColors::SetFontColor(LabelLeiaMe, Qt::red);
    Label6->setText(AppInfo::ProductTitle());
    LabelProcessador->setText(TPCUtils::New()->GetArchitecture());
}

void TFormSobre::Image1Click() {
    DocumentLinks::Open(TDocument::Site);
}

void TFormSobre::BitBtnManualClick() {
    DocumentLinks::Open(TDocument::Manual);
}

void TFormSobre::LabelLeiaMeClick() {
    DocumentLinks::Open(TDocument::LeiaMe);
}
