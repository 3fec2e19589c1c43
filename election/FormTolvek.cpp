#include "election/FormTolvek.h"

#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/MessageDialog.h"
#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/QueryComponent.h"
#include "data/ModelVotacao.h"
#include "election/AccessibleNames.h"
#include "election/BoothLook.h"
#include "election/BoothLookPainter.h"
#include "election/BoothMessages.h"
#include "election/BoothRegistry.h"
#include "election/BoothSpeech.h"
#include "election/KeypadPanel.h"
#include "election/VoteRecorder.h"
#include "election/VoterAudio.h"
#include "widgets/ControlColors.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"
#include "widgets/platform/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int DesignedHeight = 624;
constexpr int DesignedWidth = 1140;
constexpr int ScreenWidth = 656;
constexpr int ScreenHeight = 548;
constexpr int PollMs = 3000;

const QString Liberado = QStringLiteral("LIBERADO");
const QString Branco = QStringLiteral("BRANCO");
const QString Nulo = QStringLiteral("NULO");
const QString Reticencias = QStringLiteral("...");

int& PausaFim() {
    static int milliseconds = 3000;
    return milliseconds;
}

QFont Face(int pixels, bool bold, bool italic = false) {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void Paint(QWidget* control, const QColor& face, const QColor& text) {
    ControlColors::SetColor(control, face);
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, text);
    control->setPalette(palette);
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("boothRole", QStringLiteral("caption"));
    label->setFont(Face(14, false));
    Paint(label, Qt::transparent, QColor(0x55, 0x5B, 0x61));
    label->setAutoFillBackground(false);
    return label;
}

QLabel* Field(const QString& name, int pixels, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Face(pixels, true));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(10);
    return label;
}

QFrame* Rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setProperty("boothRole", QStringLiteral("rule"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    Paint(line, QColor(0xC9, 0xCD, 0xD1), Qt::black);
    return line;
}

QLabel* DigitBox(const QString& name, QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setFixedSize(80, 80);
    box->setFrameShape(QFrame::Box);
    box->setLineWidth(1);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(Face(27, true));
    box->setTextFormat(Qt::PlainText);
    Paint(box, Qt::white, Qt::black);
    return box;
}

} // namespace

TFormTolvek::TFormTolvek(QWidget* owner)
    : TFormPadrao(owner), FVotacao(std::make_shared<TModelVotacao>()),
      cabine_(std::make_unique<TBoothRegistry>()) {
    setObjectName(QStringLiteral("FormTolvek"));
    ZQuery1 = new TQueryComponent(this);
    ZQuery1->setObjectName(QStringLiteral("ZQuery1"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(PollMs);
    connect(Timer1, &QTimer::timeout, this, [this] { EventGuard::Run([this] { Timer1Timer(); }); });
    TimerFim = new QTimer(this);
    TimerFim->setObjectName(QStringLiteral("TimerFim"));
    TimerFim->setSingleShot(true);
    connect(TimerFim, &QTimer::timeout, this,
            [this] { EventGuard::Run([this] { TimerFimTimer(); }); });
    guidance_ = std::make_unique<TBoothSpeech>(SpeechOutput::New());
    BuildControls();
    AccessibleNames::NameBooth(this);
    FormCreate();
}

TFormTolvek::~TFormTolvek() {
    cabine_->Unregister();
}

void TFormTolvek::SetPausaFimMs(int milliseconds) {
    PausaFim() = qMax(0, milliseconds);
}

int TFormTolvek::PausaFimMs() {
    return PausaFim();
}

void TFormTolvek::BuildControls() {
    auto* outer = new QVBoxLayout(ContentPanel());
    outer->setContentsMargins(12, 8, 12, 2);
    outer->setSpacing(4);
    auto* layout = new QHBoxLayout();
    layout->setSpacing(18);
    layout->addStretch(1);
    layout->addWidget(BuildScreen(), 0, Qt::AlignVCenter);
    layout->addWidget(BuildKeypad(), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    outer->addLayout(layout, 1);

    // The audio state and every key of the booth, always in sight.
    auto* help = new QHBoxLayout();
    help->setSpacing(16);
    LabelAudio = new QLabel(ContentPanel());
    LabelAudio->setObjectName(QStringLiteral("LabelAudio"));
    LabelAudio->setProperty("boothRole", QStringLiteral("help"));
    QFont bold = Face(14, true);
    LabelAudio->setFont(bold);
    // The state is read in full; the help line gives way and wraps first.
    LabelAudio->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    LabelTeclas = new QLabel(
        QStringLiteral("Teclas: 0 a 9 número · - BRANCO · , CORRIGE · Enter CONFIRMA · "
                       "F2 áudio · F3 alto contraste · Espaço tela cheia · Backspace janela · "
                       "Esc fecha"),
        ContentPanel());
    LabelTeclas->setObjectName(QStringLiteral("LabelTeclas"));
    LabelTeclas->setProperty("boothRole", QStringLiteral("help"));
    LabelTeclas->setFont(Face(14, false));
    LabelTeclas->setWordWrap(true);
    help->addWidget(LabelAudio, 0, Qt::AlignTop);
    help->addWidget(LabelTeclas, 1, Qt::AlignTop);
    outer->addLayout(help);
}

QWidget* TFormTolvek::BuildScreen() {
    PanelTela = new QFrame(ContentPanel());
    PanelTela->setObjectName(QStringLiteral("PanelTela"));
    PanelTela->setFixedSize(ScreenWidth, ScreenHeight + 2);
    static_cast<QFrame*>(PanelTela)->setFrameShape(QFrame::Box);
    Paint(PanelTela, QColor(0xF7, 0xF8, 0xF5), Qt::black);
    PanelTela->setFocusPolicy(Qt::NoFocus);

    auto* screen = new QVBoxLayout(PanelTela);
    screen->setContentsMargins(22, 14, 22, 12);
    screen->setSpacing(6);

    auto* school = new QGridLayout();
    school->setHorizontalSpacing(16);
    school->setVerticalSpacing(0);
    LabelNomeEscola = Field(QStringLiteral("LabelNomeEscola"), 18, PanelTela);
    LabelDescricaoVotacao = Field(QStringLiteral("LabelDescricaoVotacao"), 18, PanelTela);
    school->addWidget(Caption(QStringLiteral("Instituição"), PanelTela), 0, 0);
    school->addWidget(LabelNomeEscola, 1, 0);
    school->addWidget(Caption(QStringLiteral("Título"), PanelTela), 2, 0);
    school->addWidget(LabelDescricaoVotacao, 3, 0);
    // Which booth this is, for the voter and the poll worker; a double click renames it.
    LabelCabine = Field(QStringLiteral("LabelCabine"), 18, PanelTela);
    LabelCabine->setToolTip(QStringLiteral("Clique duas vezes para mudar o nome desta cabine"));
    LabelCabine->installEventFilter(this);
    school->addWidget(Caption(QStringLiteral("Cabine"), PanelTela), 0, 1);
    school->addWidget(LabelCabine, 1, 1);
    school->setColumnStretch(0, 3);
    school->setColumnStretch(1, 1);
    screen->addLayout(school);
    screen->addWidget(Rule(PanelTela));

    auto* voter = new QGridLayout();
    voter->setHorizontalSpacing(16);
    voter->setVerticalSpacing(0);
    Label11 = Field(QStringLiteral("Label11"), 18, PanelTela);
    Label13 = Field(QStringLiteral("Label13"), 18, PanelTela);
    voter->addWidget(Caption(QStringLiteral("Nome do Eleitor"), PanelTela), 0, 0);
    voter->addWidget(Label11, 1, 0);
    voter->addWidget(Caption(QStringLiteral("RA / RG"), PanelTela), 0, 1);
    voter->addWidget(Label13, 1, 1);
    voter->setColumnStretch(0, 3);
    voter->setColumnStretch(1, 1);
    screen->addLayout(voter);
    screen->addWidget(Rule(PanelTela));

    auto* vote = new QHBoxLayout();
    vote->setSpacing(18);
    auto* number = new QVBoxLayout();
    number->setSpacing(6);
    auto* seuVoto = new QLabel(QStringLiteral("Seu Voto"), PanelTela);
    seuVoto->setProperty("boothRole", QStringLiteral("heading"));
    seuVoto->setFont(Face(22, true));
    number->addWidget(seuVoto);
    auto* boxes = new QHBoxLayout();
    boxes->setSpacing(10);
    PanelNumeroUm = DigitBox(QStringLiteral("PanelNumeroUm"), PanelTela);
    PanelNumeroDois = DigitBox(QStringLiteral("PanelNumeroDois"), PanelTela);
    boxes->addWidget(PanelNumeroUm);
    boxes->addWidget(PanelNumeroDois);
    boxes->addStretch(1);
    number->addLayout(boxes);
    number->addSpacing(14);
    number->addWidget(Caption(QStringLiteral("Chapa / Candidato"), PanelTela));
    LabelVoto = Field(QStringLiteral("LabelVoto"), 27, PanelTela);
    LabelVoto->setText(Reticencias);
    LabelVoto->setWordWrap(true);
    LabelVoto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    number->addWidget(LabelVoto);
    number->addStretch(1);
    vote->addLayout(number, 1);

    auto* photo = new QVBoxLayout();
    photo->setSpacing(2);
    photo->addWidget(Caption(QStringLiteral("Foto"), PanelTela));
    Image1 = new QLabel(PanelTela);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(248, 248);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);
    Paint(Image1, QColor(0xEC, 0xEE, 0xEA), Qt::black);
    photo->addWidget(Image1);
    photo->addStretch(1);
    vote->addLayout(photo);
    screen->addLayout(vote, 1);

    screen->addWidget(Rule(PanelTela));
    const QStringList instructions = {
        QStringLiteral("Digite o Número e Aperte a Tecla CONFIRMA para Confirmar o Voto"),
        QStringLiteral("Para Votar em Branco Aperte a Tecla BRANCO e depois CONFIRMA"),
        QStringLiteral("Para Corrigir o Número Aperte CORRIGE digite o Número Novamente e Aperte "
                       "CONFIRMA"),
        QStringLiteral("Número Inexistente Depois CONFIRMA o Voto Será Anulado")};
    for (const QString& line : instructions) {
        auto* label = new QLabel(line, PanelTela);
        label->setProperty("boothRole", QStringLiteral("instruction"));
        label->setFont(Face(14, false));
        screen->addWidget(label);
    }

    Panel20 = new QLabel(QStringLiteral("FIM"), PanelTela);
    Panel20->setObjectName(QStringLiteral("Panel20"));
    Panel20->setAlignment(Qt::AlignCenter);
    Panel20->setFont(Face(133, false, true));
    Paint(Panel20, Qt::white, Qt::black);
    Panel20->setGeometry(0, 0, ScreenWidth, ScreenHeight);
    Panel20->hide();
    return PanelTela;
}

QWidget* TFormTolvek::BuildKeypad() {
    auto* column = new QWidget(ContentPanel());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    Label6 = new QLabel(column);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setFont(Face(32, true));
    Label6->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label6);

    Panel15 = new QFrame(column);
    Panel15->setObjectName(QStringLiteral("Panel15"));
    Panel15->setFrameShape(QFrame::NoFrame);
    Paint(Panel15, QColor(0x3A, 0x3D, 0x41), Qt::white);
    Panel15->setEnabled(false);
    auto* keypad = new QVBoxLayout(Panel15);
    keypad->setContentsMargins(14, 16, 14, 14);
    keypad->setSpacing(22);

    auto* digits = new QGridLayout();
    digits->setHorizontalSpacing(30);
    digits->setVerticalSpacing(18);
    for (int digit = 0; digit <= 9; ++digit) {
        // Panel5 is "1" ... Panel13 is "9"; Panel14 is "0".
        const int number = digit == 0 ? 14 : digit + 4;
        auto* key = new TKeypadPanel(QStringLiteral("Panel%1").arg(number), QString::number(digit),
                                     Panel15);
        key->setFixedSize(80, 80);
        // Colours and type come with the look (BoothLookPainter).
        DigitPanels[digit] = key;
        if (digit == 0)
            digits->addWidget(key, 3, 1, Qt::AlignCenter);
        else
            digits->addWidget(key, (digit - 1) / 3, (digit - 1) % 3, Qt::AlignCenter);
    }
    auto* digitsRow = new QHBoxLayout();
    digitsRow->addStretch(1);
    digitsRow->addLayout(digits);
    digitsRow->addStretch(1);
    keypad->addLayout(digitsRow);

    auto* commands = new QHBoxLayout();
    commands->setSpacing(7);
    Panel2 = new TKeypadPanel(QStringLiteral("Panel2"), Branco, Panel15);
    Panel2->setFixedSize(130, 58);
    Panel2->SetColors(Qt::white, Qt::black);
    Panel2->setToolTip(QStringLiteral("Tecla - (menos)"));
    Panel3 = new TKeypadPanel(QStringLiteral("Panel3"), QStringLiteral("CORRIGE"), Panel15);
    Panel3->setFixedSize(130, 58);
    Panel3->SetColors(HouseStyle::FromColorWord(7446527), Qt::black);
    Panel3->setToolTip(QStringLiteral("Tecla , (vírgula) ou Del"));
    Panel4 = new TKeypadPanel(QStringLiteral("Panel4"), QStringLiteral("CONFIRMA"), Panel15);
    Panel4->setFixedSize(130, 74);
    Panel4->SetColors(QColor(0x00, 0x80, 0x00), Qt::black);
    Panel4->setToolTip(QStringLiteral("Tecla Enter"));
    for (TKeypadPanel* key : {Panel2, Panel3, Panel4}) {
        key->setFont(Face(17, true));
        commands->addWidget(key, 0, Qt::AlignBottom);
    }
    keypad->addLayout(commands);
    layout->addWidget(Panel15);

    using Handler = void (TFormTolvek::*)();
    const Handler digitHandlers[10] = {&TFormTolvek::Panel14Click, &TFormTolvek::Panel5Click,
                                       &TFormTolvek::Panel6Click,  &TFormTolvek::Panel7Click,
                                       &TFormTolvek::Panel8Click,  &TFormTolvek::Panel9Click,
                                       &TFormTolvek::Panel10Click, &TFormTolvek::Panel11Click,
                                       &TFormTolvek::Panel12Click, &TFormTolvek::Panel13Click};
    QList<QPair<TKeypadPanel*, Handler>> keys;
    for (int digit = 0; digit <= 9; ++digit)
        keys << qMakePair(DigitPanels[digit], digitHandlers[digit]);
    keys << qMakePair(Panel2, &TFormTolvek::Panel2Click)
         << qMakePair(Panel3, &TFormTolvek::Panel3Click)
         << qMakePair(Panel4, &TFormTolvek::Panel4Click);
    for (const auto& [key, handler] : keys) {
        TKeypadPanel* panel = key;
        const Handler click = handler;
        EventGuard::Connect(panel, &TKeypadPanel::Click, this, [this, click] { (this->*click)(); });
        EventGuard::Connect(panel, &TKeypadPanel::MouseDown, this,
                            [this, panel] { Panel2MouseDown(panel); });
        EventGuard::Connect(panel, &TKeypadPanel::MouseUp, this,
                            [this, panel] { Panel2MouseUp(panel); });
    }
    return column;
}

void TFormTolvek::FormCreate() {
    Panel20->move(0, 1);
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Tolvek para Votação"), DesignedHeight,
                                          DesignedWidth, TBorderStyle::Sizeable);
    Label6->setText(AppInfo::ProductTitle());
    AplicarVisual();
    MostrarAudio();
    Timer1->start();
    Guardar([this] { CarregarInstituicao(); });
    Guardar([this] {
        cabine_->Register();
        MostrarNomeCabine();
    });
}

void TFormTolvek::FormClose() {
    FFechada = true;
    Timer1->stop();
    // A voter this booth still held goes to the next free booth.
    cabine_->Unregister();
}

void TFormTolvek::done(int result) {
    FormClose();
    TFormPadrao::done(result);
}

void TFormTolvek::Executar(const std::function<void()>& handler) {
    if (FFim || FOcupado)
        return;
    FOcupado = true;
    Guardar(handler);
    FOcupado = false;
}

void TFormTolvek::Guardar(const std::function<void()>& handler) {
    // Asked before the step: a failed poll closes the keypad before the voter is told.
    const bool voterAtBooth = FVotou == Liberado;
    try {
        handler();
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        BoothMessages::ShowDatabaseError(QStringLiteral("Urna"), ErrorText(error), voterAtBooth);
    }
}

void TFormTolvek::Abrir(const QString& sql, const QString& param, const QString& value) {
    // Errors reach the booth's own guard, which tells the voter in plain words.
    TDataBaseMySQLQuery::New(ZQuery1);
    ZQuery1->SetSQL(sql);
    if (!param.isEmpty())
        ZQuery1->SetParam(param, value);
    ZQuery1->Open();
}

void TFormTolvek::ExecutarClique(const std::function<void()>& handler) {
    // A closed keypad takes no click, whoever calls.
    if (Panel15->isEnabled())
        Executar(handler);
}

void TFormTolvek::Timer1Timer() {
    if (FFim || FOcupado)
        return;
    // No tick while this one runs: an error dialog holds the poll until it is closed, and the
    // next poll comes a full interval after it.
    Timer1->stop();
    Executar([this] { BuscarEleitorLiberado(); });
    if (!FFechada && !FFim)
        Timer1->start();
}

void TFormTolvek::CarregarInstituicao() {
    Abrir(QStringLiteral("select * from instituicao"));
    LabelNomeEscola->setText(ZQuery1->FieldByName(QStringLiteral("NOME")));
    LabelDescricaoVotacao->setText(ZQuery1->FieldByName(QStringLiteral("TITULO")));
}

void TFormTolvek::BuscarEleitorLiberado() {
    const qint32 previous = FIDEleitor;
    // The booth serves only the voter it holds in the booth registry: a released voter is
    // claimed by exactly one booth, and no other booth ever shows it.
    try {
        const qint32 voter = cabine_->Poll();
        MostrarNomeCabine();
        TDataBaseMySQLQuery::New(ZQuery1);
        ZQuery1->SetSQL(
            QStringLiteral("select * from eleitores where ID = :ID and VOTOU like :VOTOU"));
        ZQuery1->SetParamInt(QStringLiteral("ID"), voter);
        ZQuery1->SetParam(QStringLiteral("VOTOU"), Liberado);
        ZQuery1->Open();
    } catch (const std::exception&) {
        // A failed poll reads as no released voter: the keypad closes until a poll succeeds.
        Label11->clear();
        Label13->clear();
        FVotou.clear();
        FRA.clear();
        FIDEleitor = 0;
        AtualizarTeclado();
        throw;
    }
    Label11->setText(ZQuery1->FieldByName(QStringLiteral("NOME")));
    Label13->setText(ZQuery1->FieldByName(QStringLiteral("RA")));
    FVotou = ZQuery1->FieldByName(QStringLiteral("VOTOU"));
    FRA = ZQuery1->FieldByName(QStringLiteral("RA"));
    FIDEleitor = ZQuery1->FieldValue(QStringLiteral("ID")).toInt();
    AtualizarTeclado();
    if (FIDEleitor != previous)
        TrocarEleitor();
}

void TFormTolvek::TrocarEleitor() {
    if (FIDEleitor == 0) {
        guidance_->VoterGone();
    } else {
        // An unanswered request reads as none: the vote goes on, the poll worker can still
        // switch the audio on with F2.
        bool requested = false;
        try {
            requested = VoterAudio::IsRequested(FIDEleitor);
        } catch (const std::exception& error) {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("TFormTolvek.TrocarEleitor"),
                                             QString::fromUtf8(error.what()));
        }
        guidance_->VoterShown(requested);
    }
    MostrarAudio();
}

void TFormTolvek::MostrarNomeCabine() {
    LabelCabine->setText(cabine_->Name());
}

void TFormTolvek::RenomearCabine() {
    // Renaming happens between voters only: nobody's vote waits on the dialog.
    if (FVotou == Liberado || FFim)
        return;
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Nome da cabine"),
                              QStringLiteral("Nome desta cabine (mostrado na liberação):"),
                              QLineEdit::Normal, cabine_->Name(), &ok);
    if (ok && !name.trimmed().isEmpty()) {
        cabine_->Rename(name.left(40));
        MostrarNomeCabine();
    }
}

void TFormTolvek::AtualizarTeclado() {
    Panel15->setEnabled(FVotou == Liberado && !FFim);
}

void TFormTolvek::AdicionarDigito(const QString& digito) {
    const QString numberBefore = PanelNumeroUm->text() + PanelNumeroDois->text();
    const QString shownBefore = LabelVoto->text();
    ++FDigitos;
    if (PanelNumeroUm->text().isEmpty())
        PanelNumeroUm->setText(digito);
    if (FDigitos == 2)
        PanelNumeroDois->setText(digito);
    const QString number = PanelNumeroUm->text() + PanelNumeroDois->text();
    // Only what changes on screen is said: a third digit, which changes nothing, says nothing.
    if (number != numberBefore)
        guidance_->Digit(digito);
    // A lookup that fails throws before anything is said about the number.
    MostrarChapa();
    if (number != numberBefore || LabelVoto->text() != shownBefore) {
        guidance_->SlateFound(number, LabelVoto->text() == Nulo ? QString() : LabelVoto->text(),
                              !PanelNumeroDois->text().isEmpty());
    }
}

void TFormTolvek::MostrarChapa() {
    LabelVoto->setText(Reticencias);
    const QString number = PanelNumeroUm->text() + PanelNumeroDois->text();
    // An unanswered lookup proves nothing about the number: "..." stays, never "NULO".
    Abrir(QStringLiteral("select * from chapas where NUMERO like :NUMERO"),
          QStringLiteral("NUMERO"), number);
    LabelVoto->setText(ZQuery1->FieldByName(QStringLiteral("DESCRICAO")));
    const QString picture = QDir::current().filePath(QStringLiteral("img/") + LabelVoto->text() +
                                                     QStringLiteral(".png"));
    if (QFile::exists(picture)) {
        if (!PanelNumeroDois->text().isEmpty()) {
            const QPixmap image(picture);
            Image1->setPixmap(image.isNull()
                                  ? QPixmap()
                                  : image.scaled(Image1->contentsRect().size(), Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
        } else {
            Image1->clear();
        }
    }
    if (LabelVoto->text().isEmpty())
        LabelVoto->setText(Nulo);
}

void TFormTolvek::Corrigir() {
    PanelNumeroUm->clear();
    PanelNumeroDois->clear();
    FDigitos = 0;
    LabelVoto->setText(Reticencias);
    Image1->clear();
}

void TFormTolvek::VotarBranco() {
    Corrigir();
    LabelVoto->setText(Branco);
    PanelNumeroUm->setText(QStringLiteral("0"));
    PanelNumeroDois->setText(QStringLiteral("0"));
    guidance_->Blank();
}

void TFormTolvek::Confirmar() {
    if (PanelNumeroUm->text().isEmpty() && PanelNumeroDois->text().isEmpty()) {
        guidance_->Notice(QStringLiteral("Você ainda não digitou um número"));
        TMessageDialog::New()->ShowInformation(QStringLiteral("Você ainda não digitou um número"));
        return;
    }
    // The number's slate was never looked up (the database did not answer): once more, or no
    // vote at all.
    if (LabelVoto->text() == Reticencias)
        MostrarChapa();
    const VoteOutcome outcome = GravarVoto();
    if (outcome != VoteOutcome::Stored) {
        // Nothing was stored: the keypad closes before the voter is told, then the booth waits.
        Corrigir();
        FVotou.clear();
        AtualizarTeclado();
        guidance_->Notice(QStringLiteral("Nenhum voto foi gravado. Chame o mesário."));
        TMessageDialog::New()->ShowWarning(BoothMessages::Refusal(outcome));
        BuscarEleitorLiberado();
        return;
    }
    Corrigir();
    guidance_->Confirmed();
    MostrarAudio();
    // The request for audio was for this vote only.
    try {
        VoterAudio::Forget(FIDEleitor);
    } catch (const std::exception& error) {
        TFilesLogsUtils::New()->WriteLog(QStringLiteral("TFormTolvek.Confirmar"),
                                         QString::fromUtf8(error.what()));
    }
    // The voter has voted: the booth waits until the poll at the end of "FIM" finds the next one.
    FVotou.clear();
    FRA.clear();
    FIDEleitor = 0;
    Label11->clear();
    Label13->clear();
    MostrarFim();
}

VoteOutcome TFormTolvek::GravarVoto() {
    if (LabelVoto->text() == Branco)
        FVotacao->VOTO = QStringLiteral("BR");
    else if (LabelVoto->text() == Nulo)
        FVotacao->VOTO = QStringLiteral("NL");
    else
        FVotacao->VOTO = PanelNumeroUm->text() + PanelNumeroDois->text();
    FVotacao->DATA_HORA = Clock::Now();
    // The ballot is secret: the vote row does not say whose it is.
    FVotacao->RA.clear();
    const VoteOutcome outcome = TVoteRecorder::New()->Record(FIDEleitor, FVotacao, cabine_->Id());
    if (outcome == VoteOutcome::Stored)
        cabine_->VoteStored();
    return outcome;
}

void TFormTolvek::MostrarFim() {
    FFim = true;
    Timer1->stop();
    AtualizarTeclado();
    Panel20->raise();
    Panel20->show();
    Panel20->repaint();
    SoundPlayer::PlaySoundAsync(QDir::current().filePath(QStringLiteral("confirma.wav")));
    // The pause lets the event loop run, and every key or click it brings is dropped: nothing
    // typed by the voter who just voted reaches the next one.
    TimerFim->start(PausaFim());
}

void TFormTolvek::TimerFimTimer() {
    if (!FFim)
        return;
    TimerFim->stop();
    FFim = false;
    Panel20->hide();
    AtualizarTeclado();
    if (!FFechada)
        Timer1Timer();
}

TKeypadPanel* TFormTolvek::DigitPanel(QChar digit) const {
    return DigitPanels[digit.digitValue()];
}

void TFormTolvek::FormKeyPress(QChar key) {
    if (FFim)
        return;
    switch (key.unicode()) {
    case 8:
        TelaNormal();
        return;
    case 32:
        TelaCheia();
        return;
    case 27:
        close();
        return;
    default:
        break;
    }
    if (FVotou != Liberado)
        return;
    if (key == QChar(13))
        Executar([this] { Confirmar(); });
    else if (key == QLatin1Char(','))
        Executar([this] {
            Corrigir();
            guidance_->Corrected();
        });
    else if (key == QLatin1Char('-'))
        Executar([this] { VotarBranco(); });
    else if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        Executar([this, key] { AdicionarDigito(DigitPanel(key)->Caption()); });
}

bool TFormTolvek::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelCabine && event->type() == QEvent::MouseButtonDblClick) {
        EventGuard::Run([this] { RenomearCabine(); });
        return true;
    }
    return TFormPadrao::eventFilter(watched, event);
}

void TFormTolvek::keyPressEvent(QKeyEvent* event) {
    // F2 and F3 change how the booth speaks and looks, never the vote: they work in every state.
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F3) {
        event->accept();
        if (event->key() == Qt::Key_F2)
            EventGuard::Run([this] { AlternarAudio(); });
        else
            EventGuard::Run([this] { AlternarContraste(); });
        return;
    }
    // The characters count, as typed; keys that type none (Del, arrows) do nothing.
    QChar key;
    if (!event->text().isEmpty())
        key = event->text().at(0);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (event->key() == Qt::Key_Escape)
        key = QChar(27);
    else if (event->key() == Qt::Key_Backspace)
        key = QChar(8);
    event->accept();
    if (!key.isNull())
        EventGuard::Run([this, key] { FormKeyPress(key); });
}

void TFormTolvek::TelaCheia() {
    const bool visible = isVisible();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowState(windowState() | Qt::WindowFullScreen);
    if (visible)
        show();
}

void TFormTolvek::TelaNormal() {
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    resize(DesignedWidth, DesignedHeight);
    TFormsConfigure::New()->SetBorder(this, TBorderStyle::ToolWindow);
}

bool TFormTolvek::IsAudioOn() const {
    return guidance_->IsOn();
}

void TFormTolvek::FormShow() {
    TFormPadrao::FormShow();
    AplicarVisual();
}

void TFormTolvek::AlternarAudio() {
    guidance_->SwitchAudio();
    MostrarAudio();
}

void TFormTolvek::AlternarContraste() {
    highContrast_ = !highContrast_;
    AplicarVisual();
    guidance_->LookSwitched(highContrast_);
}

void TFormTolvek::MostrarAudio() {
    LabelAudio->setText(guidance_->IsOn() ? QStringLiteral("Áudio ligado (F2)")
                                          : QStringLiteral("Áudio desligado (F2)"));
}

void TFormTolvek::AplicarVisual() {
    BoothLookPainter::Apply(this,
                            highContrast_ ? TBoothLook::HighContrast() : TBoothLook::Normal());
    // The new type sizes take their room at once, before the next paint.
    for (QLayout* layout : {this->layout(), ContentPanel()->layout()}) {
        if (layout)
            layout->activate();
    }
}

void TFormTolvek::Panel2MouseDown(TKeypadPanel* panel) {
    panel->SetBevelLowered(true);
}

void TFormTolvek::Panel2MouseUp(TKeypadPanel* panel) {
    panel->SetBevelLowered(false);
}

void TFormTolvek::Panel5Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[1]->Caption()); });
}
void TFormTolvek::Panel6Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[2]->Caption()); });
}
void TFormTolvek::Panel7Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[3]->Caption()); });
}
void TFormTolvek::Panel8Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[4]->Caption()); });
}
void TFormTolvek::Panel9Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[5]->Caption()); });
}
void TFormTolvek::Panel10Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[6]->Caption()); });
}
void TFormTolvek::Panel11Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[7]->Caption()); });
}
void TFormTolvek::Panel12Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[8]->Caption()); });
}
void TFormTolvek::Panel13Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[9]->Caption()); });
}
void TFormTolvek::Panel14Click() {
    ExecutarClique([this] { AdicionarDigito(DigitPanels[0]->Caption()); });
}
void TFormTolvek::Panel2Click() {
    ExecutarClique([this] { VotarBranco(); });
}
void TFormTolvek::Panel3Click() {
    ExecutarClique([this] {
        Corrigir();
        guidance_->Corrected();
    });
}
void TFormTolvek::Panel4Click() {
    ExecutarClique([this] { Confirmar(); });
}
