/*
 * The voting booth window: a voter screen (school, title, booth, voter, two digit boxes, slate
 * name and picture, instructions) beside a clickable keypad, with every vote cast through an
 * IBallotBox. When the box serves released voters, a timer polls the booth registry for the voter
 * this booth holds and reads that voter's record. The keypad opens only while that voter's status
 * reads LIBERADO and no FIM pause runs. Keys and clicks pass through RunExclusive, which drops
 * them while another handler or the FIM pause runs, and RunGuarded, which turns exceptions into
 * on-screen messages. After a stored vote the FIM screen covers the booth for a pause, then the
 * booth polls again or, as a practice booth, serves the next pupil.
 */
#include "election/FormTolvek.h"

#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/MessageDialog.h"
#include "core/db/QueryComponent.h"
#include "data/EleitorQueries.h"
#include "data/InstituicaoQueries.h"
#include "election/AccessibleNames.h"
#include "election/BoothDatabaseNotice.h"
#include "election/BoothKeeper.h"
#include "election/BoothKeys.h"
#include "election/BoothLayout.h"
#include "election/BoothLook.h"
#include "election/BoothLookPainter.h"
#include "election/BoothMessages.h"
#include "election/BoothSpeech.h"
#include "election/KeypadPanel.h"
#include "rules/BallotBox.h"
#include "rules/BoothRegistry.h"
#include "rules/VoteRecorder.h"
#include "widgets/ControlColors.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"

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
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window's designed size in pixels; DesignedSize adds the height of any band placed over the
// content.
constexpr int DesignedHeight = 624;
constexpr int DesignedWidth = 1140;
// The voter screen's size; the FIM overlay covers exactly this area, and the screen frame gets two
// more pixels of height around it.
constexpr int ScreenWidth = 656;
constexpr int ScreenHeight = 548;
// Poll restarts the timer only after each poll ends, so polls are at least 3000 ms apart, however
// long one takes.
constexpr int PollMs = 3000;

// The VOTOU value of a released voter who has not voted; the keypad opens only while voterStatus_
// equals it, and the voter query filters on it.
const QString Liberado = QStringLiteral("LIBERADO");
const QString Branco = QStringLiteral("BRANCO");
// Shown as the slate name before any number is typed and while a lookup has not answered.
const QString Reticencias = QStringLiteral("...");

// One function-local static, so every booth in the process shares one FIM pause length; 3000 ms
// until SetPausaFimMs changes it.
int& PausaFim() {
    static int milliseconds = 3000;
    return milliseconds;
}

// Calibri at a pixel size, so the type keeps its size in pixels on any screen resolution setting.
QFont Face(int pixels, bool bold, bool italic = false) {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The face colour goes through ControlColors; the text colour is the palette's WindowText.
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

// PlainText keeps a name read from the database from being taken as rich text; the small minimum
// width lets the fixed-size screen squeeze a long text instead of growing.
QLabel* Field(const QString& name, int pixels, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Face(pixels, true));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(10);
    return label;
}

// A one-pixel grey horizontal line between the screen's sections.
QFrame* Rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setProperty("boothRole", QStringLiteral("rule"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    Paint(line, QColor(0xC9, 0xCD, 0xD1), Qt::black);
    return line;
}

// An 80 by 80 white framed box showing one digit of the number.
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

// Without a ballot box passed in, the election's own box is used. The order matters: the timers
// exist before BuildControls, databaseNotice_ needs screen_, which BuildControls creates, and
// FormCreate runs last because it uses the widgets and starts the timer.
TFormTolvek::TFormTolvek(QWidget* owner, std::unique_ptr<IBallotBox> ballots)
    : TFormPadrao(owner), ballots_(ballots ? std::move(ballots) : TElectionBallotBox::New()),
      booth_(std::make_unique<TBoothRegistry>()), keeper_(std::make_unique<TBoothKeeper>(this)) {
    setObjectName(QStringLiteral("FormTolvek"));
    query_ = new TQueryComponent(this);
    query_->setObjectName(QStringLiteral("ZQuery1"));
    pollTimer_ = new QTimer(this);
    pollTimer_->setObjectName(QStringLiteral("Timer1"));
    pollTimer_->setInterval(PollMs);
    // Each tick runs Poll inside EventGuard::Run, as every event of this window does.
    connect(pollTimer_, &QTimer::timeout, this, [this] { EventGuard::Run([this] { Poll(); }); });
    fimTimer_ = new QTimer(this);
    fimTimer_->setObjectName(QStringLiteral("TimerFim"));
    // Single-shot: ShowFim starts it with the pause length and EndFimPause ends the pause once.
    fimTimer_->setSingleShot(true);
    connect(fimTimer_, &QTimer::timeout, this,
            [this] { EventGuard::Run([this] { EndFimPause(); }); });
    guidance_ = std::make_unique<TBoothSpeech>(SpeechOutput::New());
    BuildControls();
    databaseNotice_ = std::make_unique<TBoothDatabaseNotice>(screen_);
    AccessibleNames::NameBooth(this);
    FormCreate();
}

// Unregisters here as well, so a booth destroyed without passing through done still lets go of the
// voter it held.
TFormTolvek::~TFormTolvek() {
    booth_->Unregister();
}

// Negative values become 0; with 0 the FIM pause ends as soon as the event loop runs.
void TFormTolvek::SetPausaFimMs(int milliseconds) {
    PausaFim() = qMax(0, milliseconds);
}

int TFormTolvek::PausaFimMs() {
    return PausaFim();
}

// The screen and keypad sit centred between two stretches, with the help line below them.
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
    audioState_ = new QLabel(ContentPanel());
    audioState_->setObjectName(QStringLiteral("LabelAudio"));
    audioState_->setProperty("boothRole", QStringLiteral("help"));
    QFont bold = Face(14, true);
    audioState_->setFont(bold);
    // The state is read in full; the help line gives way and wraps first.
    audioState_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The keys listed here are the ones KeyTyped and keyPressEvent handle.
    keysHelp_ = new QLabel(
        QStringLiteral("Teclas: 0 a 9 número · - BRANCO · , ou Del CORRIGE · Enter CONFIRMA · "
                       "F2 áudio · F3 alto contraste · Espaço tela cheia"),
        ContentPanel());
    keysHelp_->setObjectName(QStringLiteral("LabelTeclas"));
    keysHelp_->setProperty("boothRole", QStringLiteral("help"));
    keysHelp_->setFont(Face(14, false));
    keysHelp_->setWordWrap(true);
    help->addWidget(audioState_, 0, Qt::AlignTop);
    help->addWidget(keysHelp_, 1, Qt::AlignTop);
    outer->addLayout(help);
}

// Builds the voter-facing screen top to bottom; the FIM label is a child of the screen but stays
// outside its layout, so it can be laid over everything.
QWidget* TFormTolvek::BuildScreen() {
    screen_ = new QFrame(ContentPanel());
    screen_->setObjectName(QStringLiteral("PanelTela"));
    // The two extra pixels leave room for the frame line above and below the FIM overlay, which
    // FormCreate moves down by one pixel.
    screen_->setFixedSize(ScreenWidth, ScreenHeight + 2);
    static_cast<QFrame*>(screen_)->setFrameShape(QFrame::Box);
    Paint(screen_, QColor(0xF7, 0xF8, 0xF5), Qt::black);
    screen_->setFocusPolicy(Qt::NoFocus);

    auto* screen = new QVBoxLayout(screen_);
    screen->setContentsMargins(22, 14, 22, 12);
    screen->setSpacing(6);

    auto* school = new QGridLayout();
    school->setHorizontalSpacing(16);
    school->setVerticalSpacing(0);
    schoolName_ = Field(QStringLiteral("LabelNomeEscola"), 18, screen_);
    electionTitle_ = Field(QStringLiteral("LabelDescricaoVotacao"), 18, screen_);
    school->addWidget(Caption(QStringLiteral("Instituição"), screen_), 0, 0);
    school->addWidget(schoolName_, 1, 0);
    school->addWidget(Caption(QStringLiteral("Título"), screen_), 2, 0);
    school->addWidget(electionTitle_, 3, 0);
    // Which booth this is, for the voter and the poll worker; a double click renames it.
    boothName_ = Field(QStringLiteral("LabelCabine"), 18, screen_);
    boothName_->setToolTip(QStringLiteral("Clique duas vezes para mudar o nome desta cabine"));
    // eventFilter catches the double click on this label only.
    boothName_->installEventFilter(this);
    school->addWidget(Caption(QStringLiteral("Cabine"), screen_), 0, 1);
    school->addWidget(boothName_, 1, 1);
    // The school column takes three parts of the width and the booth column one; the voter row
    // below uses the same split.
    school->setColumnStretch(0, 3);
    school->setColumnStretch(1, 1);
    screen->addLayout(school);
    screen->addWidget(Rule(screen_));

    auto* voter = new QGridLayout();
    voter->setHorizontalSpacing(16);
    voter->setVerticalSpacing(0);
    voterName_ = Field(QStringLiteral("Label11"), 18, screen_);
    voterRa_ = Field(QStringLiteral("Label13"), 18, screen_);
    voter->addWidget(Caption(QStringLiteral("Nome do Eleitor"), screen_), 0, 0);
    voter->addWidget(voterName_, 1, 0);
    voter->addWidget(Caption(QStringLiteral("RA / RG"), screen_), 0, 1);
    voter->addWidget(voterRa_, 1, 1);
    voter->setColumnStretch(0, 3);
    voter->setColumnStretch(1, 1);
    screen->addLayout(voter);
    screen->addWidget(Rule(screen_));

    auto* vote = new QHBoxLayout();
    vote->setSpacing(18);
    auto* number = new QVBoxLayout();
    number->setSpacing(6);
    auto* seuVoto = new QLabel(QStringLiteral("Seu Voto"), screen_);
    seuVoto->setProperty("boothRole", QStringLiteral("heading"));
    seuVoto->setFont(Face(22, true));
    number->addWidget(seuVoto);
    auto* boxes = new QHBoxLayout();
    boxes->setSpacing(10);
    firstDigit_ = DigitBox(QStringLiteral("PanelNumeroUm"), screen_);
    secondDigit_ = DigitBox(QStringLiteral("PanelNumeroDois"), screen_);
    boxes->addWidget(firstDigit_);
    boxes->addWidget(secondDigit_);
    boxes->addStretch(1);
    number->addLayout(boxes);
    number->addSpacing(14);
    number->addWidget(Caption(QStringLiteral("Chapa / Candidato"), screen_));
    // The slate name uses the digits' type size and wraps, so a long slate description grows
    // downward, not sideways.
    slateName_ = Field(QStringLiteral("LabelVoto"), 27, screen_);
    slateName_->setText(Reticencias);
    slateName_->setWordWrap(true);
    slateName_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    number->addWidget(slateName_);
    number->addStretch(1);
    vote->addLayout(number, 1);

    auto* photo = new QVBoxLayout();
    photo->setSpacing(2);
    photo->addWidget(Caption(QStringLiteral("Foto"), screen_));
    // Kept square at 248 pixels; ShowSlate scales each picture to its contents rectangle, keeping
    // the aspect ratio.
    slatePicture_ = new QLabel(screen_);
    slatePicture_->setObjectName(QStringLiteral("Image1"));
    slatePicture_->setFixedSize(248, 248);
    slatePicture_->setAlignment(Qt::AlignCenter);
    slatePicture_->setFrameShape(QFrame::Box);
    Paint(slatePicture_, QColor(0xEC, 0xEE, 0xEA), Qt::black);
    photo->addWidget(slatePicture_);
    photo->addStretch(1);
    vote->addLayout(photo);
    screen->addLayout(vote, 1);

    screen->addWidget(Rule(screen_));
    const QStringList instructions = {
        QStringLiteral("Digite o Número e Aperte a Tecla CONFIRMA para Confirmar o Voto"),
        QStringLiteral("Para Votar em Branco Aperte a Tecla BRANCO e depois CONFIRMA"),
        QStringLiteral("Para Corrigir o Número Aperte CORRIGE digite o Número Novamente e Aperte "
                       "CONFIRMA"),
        QStringLiteral("Número Inexistente Depois CONFIRMA o Voto Será Anulado")};
    for (const QString& line : instructions) {
        auto* label = new QLabel(line, screen_);
        label->setProperty("boothRole", QStringLiteral("instruction"));
        label->setFont(Face(14, false));
        screen->addWidget(label);
    }

    // Placed by geometry over the whole screen and hidden; ShowFim raises and shows it,
    // EndFimPause hides it.
    fimScreen_ = new QLabel(QStringLiteral("FIM"), screen_);
    fimScreen_->setObjectName(QStringLiteral("Panel20"));
    fimScreen_->setAlignment(Qt::AlignCenter);
    fimScreen_->setFont(Face(133, false, true));
    Paint(fimScreen_, Qt::white, Qt::black);
    fimScreen_->setGeometry(0, 0, ScreenWidth, ScreenHeight);
    fimScreen_->hide();
    return screen_;
}

QWidget* TFormTolvek::BuildKeypad() {
    auto* column = new QWidget(ContentPanel());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    productTitle_ = new QLabel(column);
    productTitle_->setObjectName(QStringLiteral("Label6"));
    productTitle_->setFont(Face(32, true));
    productTitle_->setAlignment(Qt::AlignCenter);
    layout->addWidget(productTitle_);

    keypad_ = new QFrame(column);
    keypad_->setObjectName(QStringLiteral("Panel15"));
    keypad_->setFrameShape(QFrame::NoFrame);
    Paint(keypad_, QColor(0x3A, 0x3D, 0x41), Qt::white);
    // The keypad starts closed; UpdateKeypad opens it only while a released voter is shown.
    keypad_->setEnabled(false);
    auto* keypad = new QVBoxLayout(keypad_);
    keypad->setContentsMargins(14, 16, 14, 14);
    keypad->setSpacing(22);

    auto* digits = new QGridLayout();
    digits->setHorizontalSpacing(30);
    digits->setVerticalSpacing(18);
    for (int digit = 0; digit <= 9; ++digit) {
        // The designed names: "Panel5" is 1 ... "Panel13" is 9; "Panel14" is 0.
        const int number = digit == 0 ? 14 : digit + 4;
        auto* key = new TKeypadPanel(QStringLiteral("Panel%1").arg(number), QString::number(digit),
                                     keypad_);
        key->setFixedSize(80, 80);
        // Colours and type come with the look (BoothLookPainter).
        digitKeys_[digit] = key;
        // Phone order: row (digit-1)/3 and column (digit-1)%3, so 7 lands in row 2, column 0; 0
        // sits alone in row 3, middle column.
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
    blankKey_ = new TKeypadPanel(QStringLiteral("Panel2"), Branco, keypad_);
    blankKey_->setFixedSize(130, 58);
    blankKey_->SetColors(Qt::white, Qt::black);
    blankKey_->setToolTip(QStringLiteral("Tecla - (menos)"));
    correctKey_ = new TKeypadPanel(QStringLiteral("Panel3"), QStringLiteral("CORRIGE"), keypad_);
    correctKey_->setFixedSize(130, 58);
    correctKey_->SetColors(HouseStyle::FromColorWord(7446527), Qt::black);
    correctKey_->setToolTip(QStringLiteral("Tecla , (vírgula) ou Del"));
    confirmKey_ = new TKeypadPanel(QStringLiteral("Panel4"), QStringLiteral("CONFIRMA"), keypad_);
    confirmKey_->setFixedSize(130, 74);
    confirmKey_->SetColors(QColor(0x00, 0x80, 0x00), Qt::black);
    confirmKey_->setToolTip(QStringLiteral("Tecla Enter"));
    for (TKeypadPanel* key : {blankKey_, correctKey_, confirmKey_}) {
        key->setFont(Face(17, true));
        commands->addWidget(key, 0, Qt::AlignBottom);
    }
    keypad->addLayout(commands);
    layout->addWidget(keypad_);

    // Each lambda captures its own digit, so one handler serves all ten keys.
    for (int digit = 0; digit <= 9; ++digit)
        EventGuard::Connect(digitKeys_[digit], &TKeypadPanel::Click, this,
                            [this, digit] { DigitClicked(digit); });
    EventGuard::Connect(blankKey_, &TKeypadPanel::Click, this, [this] { VoteBlank(); });
    EventGuard::Connect(correctKey_, &TKeypadPanel::Click, this, [this] { Correct(); });
    EventGuard::Connect(confirmKey_, &TKeypadPanel::Click, this, [this] { Confirm(); });
    // Every keypad panel under keypad_, the ten digits and the three command keys alike, sinks on
    // mouse down and rises on mouse up.
    for (TKeypadPanel* key : keypad_->findChildren<TKeypadPanel*>()) {
        EventGuard::Connect(key, &TKeypadPanel::MouseDown, this, [this, key] { LowerKey(key); });
        EventGuard::Connect(key, &TKeypadPanel::MouseUp, this, [this, key] { RaiseKey(key); });
    }
    return column;
}

// Configures the window and look first, then branches. A booth whose box does not serve released
// voters reads the school and serves pupils, without a poll timer or a registration. Otherwise the
// poll starts, then the school is read and the booth is registered, each step guarded, so a
// database that does not answer shows its notice without stopping the window from opening.
void TFormTolvek::FormCreate() {
    // One pixel down, inside the screen frame's top line.
    fimScreen_->move(0, 1);
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Tolvek para Votação"), DesignedHeight,
                                          DesignedWidth, TBorderStyle::Sizeable);
    // layout_ exists only from here on; RefitWindow and ApplyLook check it for null because they
    // can run earlier.
    layout_ = new TBoothLayout(this);
    layout_->FitWindow(DesignedSize());
    productTitle_->setText(AppInfo::ProductTitle());
    ApplyLook();
    ShowAudioState();
    if (!ballots_->ServesReleasedVoters()) {
        RunGuarded([this] { LoadSchool(); });
        ServePupil();
        return;
    }
    // The first poll comes PollMs after this; registration below runs before it.
    pollTimer_->start();
    RunGuarded([this] { LoadSchool(); });
    RunGuarded([this] {
        booth_->Register();
        ShowBoothName();
    });
}

// closed_ keeps Poll and EndFimPause from restarting anything after the close.
void TFormTolvek::FormClose() {
    closed_ = true;
    pollTimer_->stop();
    // A voter this booth still held goes to the next free booth.
    booth_->Unregister();
}

void TFormTolvek::done(int result) {
    // Every way of closing (Esc, the window's close button, Alt+F4, close()) comes here.
    if (!closed_ && !AdministratorAllows(QStringLiteral("Fechar a urna")))
        return;
    FormClose();
    TFormPadrao::done(result);
    // Undoes the LockOwners of FormShow, after the form is done.
    keeper_->ReleaseOwners();
}

// Refuses without asking while FIM shows, while a handler runs or while another request is open; a
// second Esc during the dialog gets false at once.
bool TFormTolvek::AdministratorAllows(const QString& action) {
    if (showingFim_ || busy_ || askingAdministrator_)
        return false;
    // askingAdministrator_ returns to false on leaving, even when the keeper throws.
    const QScopedValueRollback<bool> asking(askingAdministrator_, true);
    // The poll goes on meanwhile: a released voter is not kept waiting by a refusal.
    return keeper_->AdministratorAllows(action);
}

// busy_ keeps one handler at a time: a poll tick during a confirm dialog, or a key typed during a
// poll, is dropped, not queued.
void TFormTolvek::RunExclusive(const std::function<void()>& handler) {
    if (showingFim_ || busy_)
        return;
    busy_ = true;
    RunGuarded(handler);
    busy_ = false;
}

// SilentAbort is dropped without a word; VoteOutcomeUnknown always gets its own message; any other
// error is told to a voter at the booth, or shown as the database notice when none was there
// before the step.
void TFormTolvek::RunGuarded(const std::function<void()>& handler) {
    // Asked before the step: a failed poll closes the keypad before the voter is told.
    const bool voterAtBooth = voterStatus_ == Liberado;
    try {
        handler();
    } catch (const SilentAbort&) {
    } catch (const VoteOutcomeUnknown& error) {
        BoothMessages::ShowVoteOutcomeUnknown(ErrorText(error));
    } catch (const std::exception& error) {
        // Nobody waits on a waiting booth: it says so on its screen and the poll goes on.
        if (voterAtBooth)
            BoothMessages::ShowVoteNotStored(QStringLiteral("Urna"), ErrorText(error));
        else
            databaseNotice_->Show(ErrorText(error));
    }
}

// Clicks check the keypad itself; typed keys check voterStatus_ in KeyTyped instead.
void TFormTolvek::RunKeyClick(const std::function<void()>& handler) {
    // A closed keypad takes no click, whoever calls.
    if (keypad_->isEnabled())
        RunExclusive(handler);
}

// Nothing to poll during FIM, during another handler or on a practice booth.
void TFormTolvek::Poll() {
    if (showingFim_ || busy_ || !ballots_->ServesReleasedVoters())
        return;
    // No tick while this one runs: an error dialog holds the poll until it is closed, and the
    // next poll comes a full interval after it.
    pollTimer_->stop();
    RunExclusive([this] { ReadHeldVoter(); });
    // Left stopped after a close or during FIM; EndFimPause calls Poll, which starts it again.
    if (!closed_ && !showingFim_)
        pollTimer_->start();
}

// Fills the school name and election title from the institution query.
void TFormTolvek::LoadSchool() {
    InstituicaoQueries::Open(*query_);
    schoolName_->setText(query_->FieldByName(QStringLiteral("NOME")));
    electionTitle_->setText(query_->FieldByName(QStringLiteral("TITULO")));
}

// previous is compared after the read, so guidance restarts only when the held voter changes.
void TFormTolvek::ReadHeldVoter() {
    const qint32 previous = voterId_;
    // The booth serves only the voter it holds in the booth registry: a released voter is
    // claimed by exactly one booth, and no other booth ever shows it.
    try {
        const qint32 voter = booth_->Poll();
        ShowBoothName();
        EleitorQueries::OpenWithStatus(*query_, voter, Liberado);
    } catch (const std::exception&) {
        // A failed poll reads as no released voter: the keypad closes until a poll succeeds.
        voterName_->setText(QString());
        voterRa_->setText(QString());
        voterStatus_.clear();
        voterId_ = 0;
        UpdateKeypad();
        throw;
    }
    // The row's VOTOU becomes voterStatus_, so the keypad opens only when the database still has
    // the voter as LIBERADO.
    voterName_->setText(query_->FieldByName(QStringLiteral("NOME")));
    voterRa_->setText(query_->FieldByName(QStringLiteral("RA")));
    voterStatus_ = query_->FieldByName(QStringLiteral("VOTOU"));
    voterId_ = query_->FieldValue(QStringLiteral("ID")).toInt();
    UpdateKeypad();
    // Same voter, same guidance: a poll every three seconds does not repeat what the booth said.
    if (voterId_ != previous)
        VoterChanged();
    // The notice clears only on a successful read, and the school is read again with it.
    if (databaseNotice_->IsShown()) {
        // The database answers again; the school may not have been read at the start.
        databaseNotice_->Clear();
        LoadSchool();
    }
}

// Tells the guidance whether a voter is gone or shown, with the audio request from the database
// for a shown voter.
void TFormTolvek::VoterChanged() {
    if (voterStatus_ != Liberado) {
        guidance_->VoterGone();
    } else {
        // An unanswered request reads as none: the vote goes on, the poll worker can still
        // switch the audio on with F2.
        bool requested = false;
        try {
            requested = ballots_->AudioRequested(voterId_);
        } catch (const std::exception& error) {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("TFormTolvek.TrocarEleitor"),
                                             QString::fromUtf8(error.what()));
        }
        guidance_->VoterShown(requested);
    }
    ShowAudioState();
}

// Voter id 0 stands for whoever is at the practice booth; VoterChanged then asks the box about
// voter 0's audio.
void TFormTolvek::ServePupil() {
    // Nobody is released to a practice booth: whoever stands at it types, one after another.
    voterStatus_ = Liberado;
    voterId_ = 0;
    UpdateKeypad();
    VoterChanged();
}

// Re-reads the audio request for the voter now shown; ignored between voters and during FIM.
void TFormTolvek::AudioRequestChanged() {
    if (voterStatus_ == Liberado && !showingFim_)
        VoterChanged();
}

void TFormTolvek::ShowBoothName() {
    boothName_->setText(booth_->Name());
}

// A cancelled or blank name keeps the old one; a name is cut to 40 characters before the registry
// gets it.
void TFormTolvek::RenameBooth() {
    // Renaming happens between voters only: nobody's vote waits on the dialog.
    if (voterStatus_ == Liberado || showingFim_)
        return;
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Nome da cabine"),
                              QStringLiteral("Nome desta cabine (mostrado na liberação):"),
                              QLineEdit::Normal, booth_->Name(), &ok);
    if (ok && !name.trimmed().isEmpty()) {
        booth_->Rename(name.left(40));
        ShowBoothName();
    }
}

// The keypad's only rule: a released voter and no FIM pause.
void TFormTolvek::UpdateKeypad() {
    keypad_->setEnabled(voterStatus_ == Liberado && !showingFim_);
}

// Typing 1 then 2 changes the number twice and says both digits; a third digit leaves the number
// as it was and says nothing. After the lookup, the slate is said when the number or its shown
// text changed, with whether both digits are in.
void TFormTolvek::AddDigit(const QString& digito) {
    const TBallot before = ballot_;
    ballot_ = ballot_.WithDigit(digito.at(0));
    // Only what changes on screen is said: a third digit, which changes nothing, says nothing.
    if (ballot_.Number() != before.Number())
        guidance_->Digit(digito);
    // A lookup that fails throws before anything is said about the number.
    ShowSlate();
    if (ballot_.Number() != before.Number() || ballot_.Shown() != before.Shown()) {
        const bool slate = ballot_.WhatItMeans() == TBallot::Meaning::Slate;
        guidance_->SlateFound(ballot_.Number(), slate ? ballot_.Shown() : QString(),
                              !ballot_.SecondDigit().isEmpty());
    }
}

// Shows the typed digits first, so they appear even when FindSlate throws.
void TFormTolvek::ShowSlate() {
    // An unanswered lookup proves nothing about the number: "..." stays, never "NULO".
    ShowBallot();
    ballot_ = ballot_.WithSlate(ballots_->FindSlate(ballot_.Number()));
    const QString description = ballot_.Slate() ? ballot_.Slate()->DESCRICAO : QString();
    // The picture is img/ plus the slate description plus .png in the working directory; for
    // description "Chapa A" that is img/Chapa A.png.
    const QString picture =
        QDir::current().filePath(QStringLiteral("img/") + description + QStringLiteral(".png"));
    // With no such file the picture stays as it was; a file that does not load leaves an empty
    // picture.
    if (QFile::exists(picture)) {
        if (!ballot_.SecondDigit().isEmpty()) {
            const QPixmap image(picture);
            slatePicture_->setPixmap(
                image.isNull() ? QPixmap()
                               : image.scaled(slatePicture_->contentsRect().size(),
                                              Qt::KeepAspectRatio, Qt::SmoothTransformation));
        } else {
            slatePicture_->clear();
        }
    }
    ShowBallot();
}

// Copies the ballot's two digits and shown text onto the screen.
void TFormTolvek::ShowBallot() {
    firstDigit_->setText(ballot_.FirstDigit());
    secondDigit_->setText(ballot_.SecondDigit());
    slateName_->setText(ballot_.Shown());
}

// An empty ballot, empty boxes and no picture.
void TFormTolvek::ClearNumber() {
    ballot_ = TBallot();
    ShowBallot();
    slatePicture_->clear();
}

// Clears first so no slate picture stays beside BRANCO.
void TFormTolvek::ChooseBlank() {
    ClearNumber();
    ballot_ = TBallot::Blank();
    ShowBallot();
    guidance_->Blank();
}

// An empty ballot is told and nothing is cast. A stored vote leads to FIM; a refusal closes the
// keypad, tells why and reads the voter again; an unknown outcome clears everything and throws on
// to RunGuarded.
void TFormTolvek::ConfirmVote() {
    if (ballot_.IsEmpty()) {
        guidance_->Notice(QStringLiteral("Você ainda não digitou um número"));
        TMessageDialog::New()->ShowInformation(QStringLiteral("Você ainda não digitou um número"));
        return;
    }
    // The number's slate was never looked up (the database did not answer): once more, or no
    // vote at all.
    if (ballot_.NeedsLookup())
        ShowSlate();
    // Only StoreVote's answer replaces this; a throw leaves the catch below to clear the booth.
    VoteOutcome outcome = VoteOutcome::VoterNotReleased;
    try {
        outcome = StoreVote();
    } catch (const VoteOutcomeUnknown&) {
        // Whether this voter has voted is for the next poll to find out; nothing typed is kept
        // for whoever comes next.
        ClearNumber();
        voterStatus_.clear();
        UpdateKeypad();
        throw;
    }
    if (outcome != VoteOutcome::Stored) {
        // Nothing was stored: the keypad closes before the voter is told, then the booth waits.
        ClearNumber();
        voterStatus_.clear();
        UpdateKeypad();
        guidance_->Notice(QStringLiteral("Nenhum voto foi gravado. Chame o mesário."));
        TMessageDialog::New()->ShowWarning(BoothMessages::Refusal(outcome));
        // The read after a refusal may open the keypad again if the database still has the voter
        // released.
        ReadHeldVoter();
        return;
    }
    ClearNumber();
    guidance_->Confirmed();
    ShowAudioState();
    // The voter has voted: the booth waits until the poll at the end of "FIM" finds the next one.
    voterStatus_.clear();
    // A practice booth keeps voter id 0 and its empty labels anyway.
    if (ballots_->ServesReleasedVoters()) {
        voterId_ = 0;
        // setText, not clear(): only a new text is told to a screen reader.
        voterName_->setText(QString());
        voterRa_->setText(QString());
    }
    ShowFim();
}

// The voter id and booth id go with the ballot; the registry hears of the vote only when it was
// stored.
VoteOutcome TFormTolvek::StoreVote() {
    // What the ballot means goes into the box, never what a label shows.
    const VoteOutcome outcome = ballots_->Cast(ballot_, voterId_, booth_->Id());
    if (outcome == VoteOutcome::Stored)
        booth_->VoteStored();
    return outcome;
}

// showingFim_ is set before UpdateKeypad so the keypad closes and every key handler returns early;
// repaint draws FIM at once, before the sound.
void TFormTolvek::ShowFim() {
    showingFim_ = true;
    pollTimer_->stop();
    UpdateKeypad();
    fimScreen_->raise();
    fimScreen_->show();
    fimScreen_->repaint();
    guidance_->ConfirmationSound(QDir::current().filePath(QStringLiteral("confirma.wav")));
    // The pause lets the event loop run, and every key or click it brings is dropped: nothing
    // typed by the voter who just voted reaches the next one.
    fimTimer_->start(PausaFim());
}

// A late or repeated call after the pause has ended does nothing; after a close the pause ends
// without a poll.
void TFormTolvek::EndFimPause() {
    if (!showingFim_)
        return;
    fimTimer_->stop();
    showingFim_ = false;
    fimScreen_->hide();
    UpdateKeypad();
    if (closed_)
        return;
    if (ballots_->ServesReleasedVoters())
        Poll();
    else
        ServePupil();
}

// digitValue of '0' to '9' is the array index; callers pass only those characters.
TKeypadPanel* TFormTolvek::DigitKey(QChar digit) const {
    return digitKeys_[digit.digitValue()];
}

// Backspace (8), space (32) and Esc (27) work whether or not a voter is shown: backspace leaves
// full screen, asking the administrator first when full screen or maximized, space enters it, Esc
// closes through done. The other keys act only for a released voter, each through RunExclusive.
void TFormTolvek::KeyTyped(QChar key) {
    if (showingFim_)
        return;
    switch (key.unicode()) {
    case 8:
        if (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized) &&
            !AdministratorAllows(QStringLiteral("Sair da tela cheia")))
            return;
        LeaveFullScreen();
        return;
    case 32:
        EnterFullScreen();
        return;
    case 27:
        close();
        return;
    default:
        break;
    }
    if (voterStatus_ != Liberado)
        return;
    if (key == QChar(13))
        RunExclusive([this] { ConfirmVote(); });
    else if (key == QLatin1Char(','))
        RunExclusive([this] {
            ClearNumber();
            guidance_->Corrected();
        });
    else if (key == QLatin1Char('-'))
        RunExclusive([this] { ChooseBlank(); });
    else if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        RunExclusive([this, key] { AddDigit(DigitKey(key)->Caption()); });
}

// A double click on the booth name renames the booth and goes no further; every other event takes
// the base class's path.
bool TFormTolvek::eventFilter(QObject* watched, QEvent* event) {
    if (watched == boothName_ && event->type() == QEvent::MouseButtonDblClick) {
        EventGuard::Run([this] { RenameBooth(); });
        return true;
    }
    return TFormPadrao::eventFilter(watched, event);
}

// F2 and F3 come first, then the keypad and Delete keys mapped by BoothKeys, then the typed
// character.
void TFormTolvek::keyPressEvent(QKeyEvent* event) {
    // F2 and F3 change how the booth speaks and looks, never the vote: they work in every state.
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F3) {
        event->accept();
        if (event->key() == Qt::Key_F2)
            EventGuard::Run([this] { SwitchAudio(); });
        else
            EventGuard::Run([this] { SwitchContrast(); });
        return;
    }
    // The keypad and Delete vote alike on every layout, whatever NumLock says.
    if (const QChar voteKey = BoothKeys::VoteKey(*event); !voteKey.isNull()) {
        event->accept();
        EventGuard::Run([this, voteKey] { KeyTyped(voteKey); });
        return;
    }
    // The characters count, as typed; keys that type none (arrows) do nothing.
    QChar key;
    if (!event->text().isEmpty())
        key = event->text().at(0);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (event->key() == Qt::Key_Escape)
        key = QChar(27);
    else if (event->key() == Qt::Key_Backspace)
        key = QChar(8);
    // Every key is accepted and none reaches the base class, so Esc closes only through KeyTyped's
    // close().
    event->accept();
    if (!key.isNull())
        EventGuard::Run([this, key] { KeyTyped(key); });
}

// The size limits are lifted so the window can fill the screen; setWindowFlags hides a visible
// window, so it is shown again.
void TFormTolvek::EnterFullScreen() {
    const bool visible = isVisible();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowState(windowState() | Qt::WindowFullScreen);
    if (visible)
        show();
}

// Back to the designed size with a tool-window border, then the layout fits that size.
void TFormTolvek::LeaveFullScreen() {
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    resize(DesignedSize());
    TFormsConfigure::New()->SetBorder(this, TBorderStyle::ToolWindow);
    layout_->FitWindow(DesignedSize());
}

// A band over the content adds its height plus the layout spacing: a 40-pixel band with spacing 4
// gives 1140 by 668.
QSize TFormTolvek::DesignedSize() const {
    int band = 0;
    if (overBand_) {
        const auto* outer = ContentPanel()->layout();
        band = overBand_->sizeHint().height() + (outer ? outer->spacing() : 0);
    }
    return QSize(DesignedWidth, DesignedHeight + band);
}

// The band's height enters DesignedSize, so the window refits at once.
void TFormTolvek::SetBandOver(QWidget* band) {
    overBand_ = band;
    RefitWindow();
}

// No refit while full screen or maximized; LeaveFullScreen fits again on return.
void TFormTolvek::RefitWindow() {
    if (layout_ && !(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        layout_->FitWindow(DesignedSize());
}

bool TFormTolvek::IsAudioOn() const {
    return guidance_->IsOn();
}

// Applies the look again once shown; a closed booth does not lock the owners again.
void TFormTolvek::FormShow() {
    TFormPadrao::FormShow();
    ApplyLook();
    if (!closed_)
        keeper_->LockOwners();
}

void TFormTolvek::SwitchAudio() {
    guidance_->SwitchAudio();
    ShowAudioState();
}

// Flips the look and tells the guidance which one is now on.
void TFormTolvek::SwitchContrast() {
    highContrast_ = !highContrast_;
    ApplyLook();
    guidance_->LookSwitched(highContrast_);
}

void TFormTolvek::ShowAudioState() {
    audioState_->setText(guidance_->IsOn() ? QStringLiteral("Áudio ligado (F2)")
                                           : QStringLiteral("Áudio desligado (F2)"));
}

// Paints the whole window and the layout with one look, then tells listeners through LookChanged.
void TFormTolvek::ApplyLook() {
    const TBoothLook look = highContrast_ ? TBoothLook::HighContrast() : TBoothLook::Normal();
    BoothLookPainter::Apply(this, look);
    if (layout_)
        layout_->SetLook(look);
    // The new type sizes take their room at once, before the next paint.
    for (QLayout* layout : {this->layout(), ContentPanel()->layout()}) {
        if (layout)
            layout->activate();
    }
    Q_EMIT LookChanged(highContrast_);
}

// The bevel sinks while a key is held down.
void TFormTolvek::LowerKey(TKeypadPanel* panel) {
    panel->SetBevelLowered(true);
}

void TFormTolvek::RaiseKey(TKeypadPanel* panel) {
    panel->SetBevelLowered(false);
}

// Digits outside 0 to 9 are dropped before they index digitKeys_.
void TFormTolvek::DigitClicked(int digit) {
    if (digit < 0 || digit > 9)
        return;
    RunKeyClick([this, digit] { AddDigit(digitKeys_[digit]->Caption()); });
}

// BRANCO, CORRIGE and CONFIRMA clicks go through the same keypad check as the digits.
void TFormTolvek::VoteBlank() {
    RunKeyClick([this] { ChooseBlank(); });
}
void TFormTolvek::Correct() {
    RunKeyClick([this] {
        ClearNumber();
        guidance_->Corrected();
    });
}
void TFormTolvek::Confirm() {
    RunKeyClick([this] { ConfirmVote(); });
}
