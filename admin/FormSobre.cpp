/*
 * Builds the About window. The logo sits on the left. The right side holds the product title, the
 * developer's name, site and contact, and the processor architecture of this machine, with a
 * read-me link and a Manual button at the bottom. BuildControls creates and lays out the widgets
 * and wires their clicks. FormCreate then applies the house form settings and fills the two labels
 * whose text is known only at run time. The logo, the link and the button each open a document
 * through DocumentLinks.
 */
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

// Only point size and weight are set on the label, so every other font property comes from the
// form. Mouse selection lets the site and contact be copied, and the fixed vertical policy stops
// labels from growing, so the layout's stretches take the spare height.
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

// The new form is handed out through the IFormExibir interface, wrapped by FormExibir::Share.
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
    // Sizes follow the house default: body text is 2 points larger and the heading 14 larger.
    // Below, the developer's name uses Body + 4 and the read-me link Body + 2.
    constexpr int Body = HouseStyle::DefaultFontSize + 2;
    constexpr int Heading = HouseStyle::DefaultFontSize + 14;

    logo_ = new QLabel(content);
    logo_->setObjectName(QStringLiteral("Image1"));
    logo_->setPixmap(QuorvixLogo::Pixmap(280, 280));
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setCursor(Qt::PointingHandCursor);

    // Left empty here; FormCreate sets the product title.
    productLabel_ = MakeLabel(content, "Label6", QString(), Heading, true);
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
    processorCaption_ = MakeLabel(content, "Label15", QStringLiteral("Processador"), Body, false);
    // Filled in FormCreate with the machine's architecture.
    processorLabel_ = MakeLabel(content, "LabelProcessador", QString(), Body, true);

    readMeLink_ = MakeLabel(content, "LabelLeiaMe", QStringLiteral("LEIA-ME !"), Body + 2, true);
    // Unlike the other labels, the read-me link turns off text interaction, so a press does not
    // start a selection.
    readMeLink_->setTextInteractionFlags(Qt::NoTextInteraction);
    readMeLink_->setToolTip(QStringLiteral("Clique aqui para mais informações."));
    manualButton_ = new QPushButton(QStringLiteral("Manual"), content);
    manualButton_->setObjectName(QStringLiteral("BitBtnManual"));
    manualButton_->setMinimumWidth(110);

    auto* line = new QFrame(content);
    line->setObjectName(QStringLiteral("Shape1"));
    line->setFrameShape(QFrame::HLine);

    // Captions go in column 0 and values in column 1, which takes all extra width.
    auto* details = new QGridLayout;
    details->setHorizontalSpacing(16);
    details->setVerticalSpacing(10);
    details->addWidget(visit, 0, 0);
    details->addWidget(site, 0, 1);
    details->addWidget(contact, 1, 0);
    details->addWidget(contactAddress, 1, 1);
    details->addWidget(processorCaption_, 2, 0);
    details->addWidget(processorLabel_, 2, 1);
    details->setColumnStretch(1, 1);

    auto* links = new QHBoxLayout;
    links->addWidget(readMeLink_);
    links->addStretch();
    links->addWidget(manualButton_);

    // The stretch before the title and the one after the details centre the text block, and the
    // links row stays pinned at the bottom.
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addStretch();
    text->addWidget(productLabel_);
    text->addSpacing(28);
    text->addWidget(madeBy);
    text->addWidget(developer);
    text->addSpacing(20);
    text->addWidget(line);
    text->addSpacing(20);
    text->addLayout(details);
    text->addStretch();
    text->addLayout(links);

    // The logo takes its natural size on the left, and the text column (stretch 1) takes the rest
    // of the width.
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(24, 20, 32, 16);
    layout->setSpacing(32);
    layout->addWidget(logo_);
    layout->addLayout(text, 1);

    ClickAction::OnClick(logo_, [this] { OpenDeveloperSite(); });
    ClickAction::OnClick(readMeLink_, [this] { OpenReadMe(); });
    EventGuard::Connect(manualButton_, &QPushButton::clicked, this, [this](bool) { OpenManual(); });
}

// The caption "Sobre", the sizes 519 and 864 and a dialog border go to the form configuration
// before the run-time texts are filled.
void TFormSobre::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(), QStringLiteral("Sobre"),
                                          519, 864, TBorderStyle::Dialog);
    TLabelsConfigure::New(readMeLink_, HouseStyle::FromColorWord(0xFF0000));
    ControlColors::SetFontColor(readMeLink_, Qt::red);
    productLabel_->setText(AppInfo::ProductTitle());
    // The architecture is read once per window, when it is created.
    processorLabel_->setText(TPCUtils::New()->GetArchitecture());
}

void TFormSobre::OpenDeveloperSite() {
    DocumentLinks::Open(TDocument::Site);
}

void TFormSobre::OpenManual() {
    DocumentLinks::Open(TDocument::Manual);
}

void TFormSobre::OpenReadMe() {
    DocumentLinks::Open(TDocument::LeiaMe);
}
