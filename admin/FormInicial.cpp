/*
 * Builds the program's main window: a bar of speed buttons, a teal strip that follows the mouse
 * over them, and a body with a watermark and a hidden branding corner. Each button and menu item
 * calls a TStartActions method, and TStartActions is given UpdateButtons as a callback.
 * UpdateButtons enables the registry buttons only while no election runs, and the station and
 * booth buttons only while one does. It runs on show, every two seconds, and when the window is
 * activated again. The menu is built at show time and only for the administrator role.
 */
#include "admin/FormInicial.h"

#include "admin/QuorvixLogo.h"
#include "admin/StartActions.h"
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/QuietLog.h"
#include "core/db/LoginCheck.h"
#include "widgets/Branding.h"
#include "widgets/ComponentsMenu.h"
#include "widgets/ControlColors.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 88;
// The bar is 96 px high: 88 px buttons plus the layout's 4 px margins above and below (4 + 88 +
// 4).
constexpr int BarHeight = 96;
constexpr int StripHeight = 24;
const QColor StripColor(0x00, 0x80, 0x80); // teal
// Another station may start or close the election meanwhile: the buttons follow at this pace.
constexpr int StateRefreshMs = 2000;

// Calls the form's handler when the mouse enters a speed button.
class EnterFilter final : public QObject {
public:
    // Parented to the button, the filter is deleted with it; form_ is not owned.
    EnterFilter(QToolButton* button, TFormInicial* form) : QObject(button), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Entering reports the button to the form, and the event still reaches the button because
        // false is returned.
        if (watched == parent() && event->type() == QEvent::Enter)
            EventGuard::Run([this] { form_->MoveHoverStrip(static_cast<QToolButton*>(parent())); });
        return false;
    }

private:
    TFormInicial* form_;
};

// Right-aligned, so the corner's lines end flush on the right.
QLabel* CornerLabel(QWidget* parent, const char* name, const QString& text, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the weight is the label's own; the rest follows the form's font.
    QFont font;
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

std::shared_ptr<IFormExibir> TFormInicial::New(QWidget* owner, const QString& role) {
    return FormExibir::Share<IFormExibir>(new TFormInicial(owner, role));
}

// UpdateButtons uses the buttons BuildControls makes, so the callback handed to TStartActions must
// not run before this constructor has finished.
TFormInicial::TFormInicial(QWidget* owner, const QString& role)
    : TFormPadrao(owner), role_(role),
      actions_(std::make_unique<TStartActions>(this, [this] { UpdateButtons(); })) {
    setObjectName(QStringLiteral("FormInicial"));
    // The timer is made here but started only in FormShow, so nothing polls while the form is
    // built.
    stateTimer_ = new QTimer(this);
    stateTimer_->setObjectName(QStringLiteral("TimerEstado"));
    stateTimer_->setInterval(StateRefreshMs);
    // The timeout goes through RefreshState rather than UpdateButtons, so a failing read is logged
    // instead of leaving the timer's slot as an exception.
    connect(stateTimer_, &QTimer::timeout, this, [this] { RefreshState(); });
    BuildControls();
    FormCreate();
}

TFormInicial::~TFormInicial() = default;

// action points to a TStartActions member that is called on actions_ at click time;
// &TStartActions::Tools, for example, runs actions_->Tools().
QToolButton* TFormInicial::AddSpeedButton(const char* name, const QString& hint,
                                          TSpeedPicture picture, void (TStartActions::*action)()) {
    auto* button = new QToolButton(buttonBar_);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(ButtonWidth, ButtonHeight);
    button->setIcon(SpeedButtonPictures::Icon(picture));
    button->setIconSize(QSize(64, 64));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->installEventFilter(new EnterFilter(button, this));
    EventGuard::Connect(button, &QToolButton::clicked, this,
                        [this, action](bool) { (actions_.get()->*action)(); });
    return button;
}

void TFormInicial::BuildControls() {
    QWidget* content = ContentPanel();

    buttonBar_ = new QFrame(content);
    buttonBar_->setObjectName(QStringLiteral("Panel2"));
    buttonBar_->setFixedHeight(BarHeight);
    ControlColors::SetColor(buttonBar_, Qt::white);
    slateRegistryButton_ =
        AddSpeedButton("SpeedButtonTolvekCadastroChapas", QStringLiteral("Cad. Chapas"),
                       TSpeedPicture::CadastroChapas, &TStartActions::SlateRegistry);
    voterRegistryButton_ =
        AddSpeedButton("SpeedButtonTolvekCadastroEleitor", QStringLiteral("Cad. Eleitor"),
                       TSpeedPicture::CadastroEleitor, &TStartActions::VoterRegistry);
    pollWorkerRegistryButton_ = AddSpeedButton(
        "SpeedButtonTolvekCadastroMesarioPresidente", QStringLiteral("Cad. Mes. / Pres."),
        TSpeedPicture::CadastroMesarioPresidente, &TStartActions::PollWorkerRegistry);
    voterSearchButton_ = AddSpeedButton("SpeedButtonEleitores", QStringLiteral("Eleitores"),
                                        TSpeedPicture::Eleitores, &TStartActions::VoterSearch);
    receiptsButton_ = AddSpeedButton("SpeedButtonComprovante", QStringLiteral("Comprovante"),
                                     TSpeedPicture::Comprovante, &TStartActions::Receipts);
    releaseStationButton_ = AddSpeedButton("SpeedButtonLiberar", QStringLiteral("Liberar"),
                                           TSpeedPicture::Liberar, &TStartActions::ReleaseStation);
    votingBoothButton_ = AddSpeedButton("SpeedButtonTolvek", QStringLiteral("Tolvek"),
                                        TSpeedPicture::Tolvek, &TStartActions::VotingBooth);
    toolsButton_ = AddSpeedButton("SpeedButtonFerramentas", QStringLiteral("Ferramentas"),
                                  TSpeedPicture::Ferramentas, &TStartActions::Tools);

    auto* bar = new QHBoxLayout(buttonBar_);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(3);
    // Seven buttons sit at the left; the stretch pushes Ferramentas to the far right.
    for (QToolButton* button :
         {slateRegistryButton_, voterRegistryButton_, pollWorkerRegistryButton_, voterSearchButton_,
          receiptsButton_, releaseStationButton_, votingBoothButton_})
        bar->addWidget(button);
    bar->addStretch();
    bar->addWidget(toolsButton_);

    // The strip is placed by hand under whichever button the mouse entered last.
    auto* stripRow = new QWidget(content);
    // stripRow has no layout, so the geometry set by hand on the strip holds.
    stripRow->setObjectName(QStringLiteral("StripRow"));
    stripRow->setFixedHeight(StripHeight);
    hoverStrip_ = new QLabel(stripRow);
    hoverStrip_->setObjectName(QStringLiteral("PanelSelecao"));
    hoverStrip_->setAlignment(Qt::AlignCenter);
    hoverStrip_->setAutoFillBackground(true);
    ControlColors::SetColor(hoverStrip_, StripColor);
    ControlColors::SetFontColor(hoverStrip_, Qt::white);
    QFont stripFont(QStringLiteral("Calibri"));
    stripFont.setBold(true);
    stripFont.setItalic(true);
    stripFont.setPointSize(HouseStyle::DefaultFontSize);
    hoverStrip_->setFont(stripFont);
    // The strip starts as wide as a button at the row's left edge and stays hidden until a button
    // is entered.
    hoverStrip_->setGeometry(0, 0, ButtonWidth, StripHeight);
    hoverStrip_->hide();

    auto* body = new QWidget(content);
    body->setObjectName(QStringLiteral("Corpo"));
    auto* watermark = new QLabel(body);
    watermark->setObjectName(QStringLiteral("ImageFundo"));
    watermark->setPixmap(QuorvixLogo::Pixmap(220, 220));
    watermark->setAlignment(Qt::AlignCenter);
    auto* bodyLayout = new QGridLayout(body);
    bodyLayout->setContentsMargins(8, 8, 12, 8);
    // Watermark and branding corner share grid cell (0, 0): the logo is centred and the corner is
    // anchored bottom right over it.
    bodyLayout->addWidget(watermark, 0, 0);
    BuildBrandingCorner(body);
    bodyLayout->addWidget(brandingCorner_, 0, 0, Qt::AlignRight | Qt::AlignBottom);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buttonBar_);
    layout->addWidget(stripRow);
    layout->addWidget(body, 1);
}

void TFormInicial::BuildBrandingCorner(QWidget* body) {
    brandingCorner_ = new QWidget(body);
    brandingCorner_->setObjectName(QStringLiteral("BrandingCorner"));
    auto* product = CornerLabel(brandingCorner_, "LabelProduto", AppInfo::ProductTitle(), true);
    auto* developer =
        CornerLabel(brandingCorner_, "LabelDesenvolvedor", Branding::DeveloperName(), false);
    auto* site = CornerLabel(brandingCorner_, "LabelSite", Branding::DeveloperSite(), false);
    auto* donation =
        CornerLabel(brandingCorner_, "LabelDoacao", QStringLiteral("Apoie este projeto"), true);
    auto* donationSite =
        CornerLabel(brandingCorner_, "LabelDoacaoSite", Branding::DeveloperSite(), false);
    auto* line = new QFrame(brandingCorner_);
    line->setObjectName(QStringLiteral("ShapeLinha"));
    line->setFrameShape(QFrame::HLine);
    auto* logo = new QLabel(brandingCorner_);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(QuorvixLogo::Pixmap(72, 72));
    logo->setAlignment(Qt::AlignRight);

    auto* layout = new QVBoxLayout(brandingCorner_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The casts give the initializer list a single element type for the labels, the frame and the
    // logo.
    for (QWidget* widget : {static_cast<QWidget*>(product), static_cast<QWidget*>(developer),
                            static_cast<QWidget*>(site), static_cast<QWidget*>(donation),
                            static_cast<QWidget*>(donationSite), static_cast<QWidget*>(line),
                            static_cast<QWidget*>(logo)})
        layout->addWidget(widget);
}

void TFormInicial::FormCreate() {
    // Designed height 500 and width 984, in the same order FormAlteraSenha passes them; for an
    // administrator FitMenu later adds the menu's height.
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Gerenciamento de Tolvek"), 500, 984,
                                          TBorderStyle::Sizeable);
}

void TFormInicial::BuildMenu() {
    TStartActions* actions = actions_.get();
    const auto menu = TComponentsMenu::New(this);
    // The lambdas capture the raw TStartActions pointer, which stays valid while actions_ holds
    // it, that is for the form's life.
    menu->AddItem(TopLevel{0}, QStringLiteral("Arquivo"), true)
        .AddItem(0, QStringLiteral("Importação"), true)
        .AddItem(
            0, 0, QStringLiteral("Importar Eleitores"), [actions] { actions->VoterImport(); }, true)
        .AddItem(
            0, QStringLiteral("Fechar"), [actions] { actions->Close(); }, true)
        .AddItem(TopLevel{1}, QStringLiteral("Registros"), true)
        .AddItem(1, QStringLiteral("Buscas"), true)
        .AddItem(
            1, 0, QStringLiteral("Instituição"), [actions] { actions->SchoolSearch(); }, true)
        .AddItem(
            1, 0, QStringLiteral("Chapas / Candidatos"), [actions] { actions->SlateSearch(); },
            true)
        .AddItem(
            1, 0, QStringLiteral("Eleitores"), [actions] { actions->VoterSearch(); }, true)
        .AddItem(
            1, 0, QStringLiteral("Presidente / Mesário"),
            [actions] { actions->PollWorkerSearch(); }, true)
        .AddItem(1, QStringLiteral("Cadastros"), true)
        .AddItem(
            1, 1, QStringLiteral("Chapas / Candidatos"), [actions] { actions->SlateRegistry(); },
            true)
        .AddItem(
            1, 1, QStringLiteral("Eleitores"), [actions] { actions->VoterRegistry(); }, true)
        .AddItem(
            1, 1, QStringLiteral("Presidente / Mesário"),
            [actions] { actions->PollWorkerRegistry(); }, true)
        .AddItem(TopLevel{2}, QStringLiteral("Eleições"), true)
        .AddItem(
            2, QStringLiteral("Turno"), [actions] { actions->Shifts(); }, true)
        .AddItem(
            2, QStringLiteral("Iniciar / Encerrar Eleição"),
            [actions] { actions->ElectionStartAndClose(); }, true)
        .AddItem(
            2, QStringLiteral("Apuração dos Votos"), [actions] { actions->TallyText(); }, true)
        .AddItem(
            2, QStringLiteral("Urna de treinamento"), [actions] { actions->PracticeBooth(); }, true)
        .AddItem(TopLevel{3}, QStringLiteral("Relatórios"), true)
        .AddItem(
            3, QStringLiteral("Comprovante de Votação"), [actions] { actions->Receipts(); }, true)
        .AddItem(
            3, QStringLiteral("Zerésima"), [actions] { actions->ZeroReportDocument(); }, true)
        .AddItem(
            3, QStringLiteral("Apuração"), [actions] { actions->TallyDocument(); }, true)
        .AddItem(
            3, QStringLiteral("Registro de Ocorrências"), [actions] { actions->RecordDocument(); },
            true)
        .AddItem(TopLevel{4}, QStringLiteral("Ajuda"), true)
        .AddItem(
            4, QStringLiteral("Pasta do Sistema"), [actions] { actions->ProgramFolder(); }, true)
        .AddItem(4, QStringLiteral("Divulgação"), true)
        .AddItem(
            4, 1, QStringLiteral("Cartazes"),
            [actions] { actions->OpenDocument(TDocument::Cartazes); }, true)
        .AddItem(
            4, 1, QStringLiteral("Passo a Passo"),
            [actions] { actions->OpenDocument(TDocument::PassoAPasso); }, true)
        .AddItem(
            4, 1, QStringLiteral("Painel Impresso Tolvek"),
            [actions] { actions->OpenDocument(TDocument::PainelImpresso); }, true)
        .AddItem(
            4, QStringLiteral("Manual"), [actions] { actions->OpenDocument(TDocument::Manual); },
            true)
        .AddItem(
            4, QStringLiteral("Licença"), [actions] { actions->LicenceText(); }, true)
        .AddItem(
            4, QStringLiteral("Tutoriais"),
            [actions] { actions->OpenDocument(TDocument::Tutoriais); }, true)
        .AddItem(
            4, QStringLiteral("Sobre"), [actions] { actions->About(); }, true);
    // Sizing comes after the last item, so the menu's size hint covers all five top menus.
    FitMenu(menu->Menu());
}

void TFormInicial::FitMenu(QMenuBar* menu) {
    // Built while the form is being shown: a control made then must be shown by hand, and the
    // menu sits above the designed client area, as a main menu does, not inside it.
    menu->show();
    // menuHeightAdded_ keeps the window from growing on a later build; a 500 px client with, say,
    // a 22 px menu becomes 522 px once.
    if (!menuHeightAdded_) {
        menuHeightAdded_ = true;
        resize(width(), height() + menu->sizeHint().height());
    }
    // activate makes the layout take the new size at once rather than on a later pass of the event
    // loop.
    layout()->activate();
}

void TFormInicial::FormShow() {
    UpdateButtons();
    // The timer is not stopped here; as the form's child it goes when the form does.
    stateTimer_->start();
    // Other roles get no menu bar and work with the speed buttons only.
    if (role_ == LoginCheck::AdminRole)
        BuildMenu();
    // The branding corner is built but hidden on show, leaving the watermark alone in the body.
    brandingCorner_->hide();
    TFormPadrao::FormShow();
}

void TFormInicial::RefreshState() {
    try {
        // FormShow calls UpdateButtons directly, so a failure there propagates; only the timer and
        // activation paths go through this catch.
        UpdateButtons();
    } catch (const std::exception& error) {
        // Every few seconds: the buttons keep their state; a click still checks afresh.
        QuietLog::Write(QStringLiteral("UpdateButtons"), ErrorText(error));
    }
}

void TFormInicial::changeEvent(QEvent* event) {
    TFormPadrao::changeEvent(event);
    // Coming back to the window shows the state at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        RefreshState();
}

void TFormInicial::UpdateButtons() {
    // One query decides all four buttons, so they never disagree within one update; Cad.
    // Mes./Pres., Eleitores, Comprovante and Ferramentas are left as they are.
    const bool running = actions_->IsElectionRunning();
    slateRegistryButton_->setEnabled(!running);
    voterRegistryButton_->setEnabled(!running);
    releaseStationButton_->setEnabled(running);
    votingBoothButton_->setEnabled(running);
}

void TFormInicial::MoveHoverStrip(QToolButton* sender) {
    QWidget* content = ContentPanel();
    // The button's origin is mapped into content and then into stripRow, whose coordinates place
    // the strip; the third button, at x = 4 + 2 × (100 + 3) = 210, puts the strip at x = 210 while
    // bar and row both start at content's left edge.
    const QPoint left =
        hoverStrip_->parentWidget()->mapFrom(content, sender->mapTo(content, QPoint(0, 0)));
    hoverStrip_->setGeometry(left.x(), 0, sender->width(), StripHeight);
    // The strip shows the entered button's tooltip, such as "Liberar".
    hoverStrip_->setText(sender->toolTip());
    hoverStrip_->show();
}

void TFormInicial::keyPressEvent(QKeyEvent* event) {
    // Escape would close the dialog, and with it the program and every booth it opened.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Every other key goes on to TFormPadrao.
    TFormPadrao::keyPressEvent(event);
}
