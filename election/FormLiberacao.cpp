/*
 * Release station. A clerk types a voter's RA, the voter is looked up and, while the shift is open
 * and the election running, released to a booth. Three timers drive it. Every 3 s the open shift
 * and the election phase are read into labels. Every 100 ms the buttons follow those labels. Every
 * second the booth panel is rebuilt and the last released voter is followed until they vote or are
 * taken back. The label texts are the shared state: UpdateButtons decides only from what
 * ReadSection and ReadVoter wrote. Release and cancel take the voter's ID from voterQuery_'s
 * current row, so a lookup must come first.
 */
#include "election/FormLiberacao.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/QuietLog.h"
#include "core/db/QueryComponent.h"
#include "data/EleitorQueries.h"
#include "data/TurnoQueries.h"
#include "election/AccessibleNames.h"
#include "election/FormUrnaTreinamento.h"
#include "rules/BoothRegistry.h"
#include "rules/ElectionGate.h"
#include "rules/ReleaseCanceller.h"
#include "rules/VoterRelease.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Passed to ConfigureForm as height then width.
constexpr int DesignedHeight = 460;
constexpr int DesignedWidth = 940;
// The section's data follows the database at this pace (and at each lookup and release).
constexpr int SectionRefreshMs = 3000;
// The booth panel's pace; CancelRelease also rebuilds it at once.
constexpr int PanelRefreshMs = 1000;

// Compared as text with the voter's VOTOU field, the shift's STATUS field and the phase label, so
// they must match those values exactly. EmAndamento is also PhaseText's running text.
const QString Nao = QStringLiteral("NAO");
const QString Liberado = QStringLiteral("LIBERADO");
const QString Fechado = QStringLiteral("FECHADO");
const QString Aberto = QStringLiteral("ABERTO");
const QString EmAndamento = QStringLiteral("EM ANDAMENTO");

// NotStarted, and any value outside the switch, fall through to "NÃO INICIADA".
QString PhaseText(ElectionGate::Phase phase) {
    switch (phase) {
    case ElectionGate::Phase::Running:
        return EmAndamento;
    case ElectionGate::Phase::Finished:
        return QStringLiteral("ENCERRADA");
    case ElectionGate::Phase::NotStarted:
        break;
    }
    return QStringLiteral("NÃO INICIADA");
}

// FollowReleasedVoter acts only while the status line starts with "Pode Votar". This text, and
// "Pode Votar na ..." derived from it, mark a release that is still being followed.
const QString PodeVotar =
    QStringLiteral("Pode Votar! Aguarde o Término do Voto para Liberar Outro");

// "35 s", "2 min 05 s", "1 h 05 min".
QString Duration(qint64 seconds) {
    // 125 s gives 125 < 3600, so "2 min 05 s". 3900 s gives "1 h 05 min"; the seconds are dropped
    // past an hour.
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s")
            .arg(seconds / 60)
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 h %2 min")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QString StateText(const BoothStatus& booth) {
    // Loss of signal outranks the state: a booth silent longer than SemSinalSegundos shows "sem
    // sinal" even while voting. Any state other than Votando or EmPausa shows "livre".
    // RefreshBooths colours cells by these texts.
    if (booth.segundosSemSinal > TBoothRegistry::SemSinalSegundos)
        return QStringLiteral("sem sinal");
    if (booth.estado == BoothState::Votando)
        return QStringLiteral("votando");
    if (booth.estado == BoothState::EmPausa)
        return QStringLiteral("em pausa");
    return QStringLiteral("livre");
}

// Only the weight is the label's own: family, size and slant follow the window's font.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold;
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* Value(const QString& name, QWidget* parent) {
    // Shows "..." until the first read fills it. Without text interaction a click does not select
    // the value.
    auto* label = new QLabel(QStringLiteral("..."), parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QLineEdit* Edit(const QString& name, bool readOnly, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

} // namespace

// The timers are created here but started in FormCreate. The button timer runs through EventGuard.
// The section and booth timers catch their own errors: RefreshSection logs them, and RefreshBooths
// shows them in the panel.
TFormLiberacao::TFormLiberacao(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormLiberacao"));
    voterQuery_ = new TQueryComponent(this);
    voterQuery_->setObjectName(QStringLiteral("ZQuery1"));
    // The section has a query of its own: voterQuery_'s current row is the voter shown.
    shiftQuery_ = new TQueryComponent(this);
    shiftQuery_->setObjectName(QStringLiteral("ZQueryTurno"));
    sectionTimer_ = new QTimer(this);
    sectionTimer_->setObjectName(QStringLiteral("TimerSecao"));
    sectionTimer_->setInterval(SectionRefreshMs);
    connect(sectionTimer_, &QTimer::timeout, this, [this] { RefreshSection(); });
    buttonsTimer_ = new QTimer(this);
    buttonsTimer_->setObjectName(QStringLiteral("Timer1"));
    buttonsTimer_->setInterval(100);
    connect(buttonsTimer_, &QTimer::timeout, this,
            [this] { EventGuard::Run([this] { UpdateButtons(); }); });
    boothsTimer_ = new QTimer(this);
    boothsTimer_->setObjectName(QStringLiteral("TimerCabines"));
    boothsTimer_->setInterval(PanelRefreshMs);
    connect(boothsTimer_, &QTimer::timeout, this, [this] { RefreshBooths(); });
    // BuildControls must come first, because FormCreate sets the status line's font and fills the
    // labels.
    BuildControls();
    FormCreate();
}

TFormLiberacao::~TFormLiberacao() = default;

void TFormLiberacao::BuildControls() {
    QWidget* content = ContentPanel();
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(16, 12, 16, 8);
    columns->setSpacing(18);
    auto* layout = new QVBoxLayout();
    layout->setSpacing(10);
    // The left column (section and voter) takes 5 parts of the width; the booth column takes 4.
    columns->addLayout(layout, 5);

    auto* header = new QLabel(QStringLiteral("Dados da Seção"), content);
    QFont headerFont;
    headerFont.setBold(true);
    headerFont.setPixelSize(19);
    header->setFont(headerFont);
    layout->addWidget(header);

    auto* section = new QFrame(content);
    section->setFrameShape(QFrame::StyledPanel);
    auto* shift = new QGridLayout(section);
    shift->setHorizontalSpacing(16);
    presidingOfficer_ = Value(QStringLiteral("LabelPresidente"), section);
    pollWorker_ = Value(QStringLiteral("LabelMesario"), section);
    shiftPeriod_ = Value(QStringLiteral("LabelTurno"), section);
    shiftOpening_ = Value(QStringLiteral("LabelAbertura"), section);
    shiftClosing_ = Value(QStringLiteral("LabelFechamento"), section);
    shiftStatus_ = Value(QStringLiteral("LabelStatus"), section);
    shift->addWidget(Caption(QStringLiteral("Presidente"), section), 0, 0);
    shift->addWidget(presidingOfficer_, 1, 0);
    shift->addWidget(Caption(QStringLiteral("Mesário"), section), 0, 1);
    shift->addWidget(pollWorker_, 1, 1);
    shift->addWidget(Caption(QStringLiteral("Período"), section), 2, 0);
    shift->addWidget(shiftPeriod_, 3, 0);
    shift->addWidget(Caption(QStringLiteral("Abertura do Turno"), section), 2, 1);
    shift->addWidget(shiftOpening_, 3, 1);
    shift->addWidget(Caption(QStringLiteral("Status"), section), 2, 2);
    shift->addWidget(shiftStatus_, 3, 2);
    electionPhase_ = Value(QStringLiteral("LabelEleicao"), section);
    shift->addWidget(Caption(QStringLiteral("Eleição"), section), 4, 0);
    shift->addWidget(electionPhase_, 5, 0);
    // The closing caption and value are placed but hidden. ReadSection still writes FECHAMENTO
    // into the value.
    QLabel* closingCaption = Caption(QStringLiteral("Fechamento do Turno"), section);
    shift->addWidget(closingCaption, 0, 2);
    shift->addWidget(shiftClosing_, 1, 2);
    closingCaption->hide();
    shiftClosing_->hide();
    shift->setColumnStretch(0, 1);
    shift->setColumnStretch(1, 1);
    shift->setColumnStretch(2, 1);
    layout->addWidget(section);

    auto* voter = new QGridLayout();
    voter->setHorizontalSpacing(12);
    raEdit_ = Edit(QStringLiteral("EditRA"), false, content);
    // The RA field takes at most 9 characters.
    raEdit_->setMaxLength(9);
    voterName_ = Edit(QStringLiteral("EditNomeAluno"), true, content);
    voterStatus_ = Edit(QStringLiteral("EditStatus"), true, content);
    releaseButton_ = new QPushButton(QStringLiteral("Liberar"), content);
    releaseButton_->setObjectName(QStringLiteral("BitBtnLiberar"));
    releaseButton_->setEnabled(false);
    releaseButton_->setMinimumHeight(36);
    // Releasing takes a click: an Enter meant for the RA field never releases anybody.
    releaseButton_->setAutoDefault(false);
    voter->addWidget(Caption(QStringLiteral("RA / RG"), content), 0, 0);
    voter->addWidget(raEdit_, 1, 0);
    voter->addWidget(Caption(QStringLiteral("Votou"), content), 0, 1);
    voter->addWidget(voterStatus_, 1, 1);
    voter->addWidget(Caption(QStringLiteral("Nome do Eleitor"), content), 2, 0, 1, 2);
    voter->addWidget(voterName_, 3, 0, 1, 2);
    audioCheck_ =
        new QCheckBox(QStringLiteral("Eleitor com deficiência visual: ativar áudio"), content);
    audioCheck_->setObjectName(QStringLiteral("CheckBoxAudio"));
    voter->addWidget(audioCheck_, 4, 0, 1, 2);
    cancelReleaseButton_ = new QPushButton(QStringLiteral("Cancelar liberação"), content);
    cancelReleaseButton_->setObjectName(QStringLiteral("BitBtnCancelarLiberacao"));
    cancelReleaseButton_->setEnabled(false);
    cancelReleaseButton_->setAutoDefault(false);
    cancelReleaseButton_->setToolTip(
        QStringLiteral("Para um eleitor liberado que ainda não votou (por exemplo, se a cabine "
                       "parou): ele volta a \"NAO\" e pode ser liberado de novo"));
    voter->addWidget(releaseButton_, 5, 0, 1, 2);
    voter->addWidget(cancelReleaseButton_, 6, 0, 1, 2);
    voter->setColumnStretch(0, 1);
    voter->setColumnStretch(1, 1);
    layout->addLayout(voter);
    layout->addStretch(1);

    statusLine_ = new QLabel(content);
    statusLine_->setObjectName(QStringLiteral("Label2"));
    statusLine_->setAlignment(Qt::AlignCenter);
    statusLine_->setWordWrap(true);
    layout->addWidget(statusLine_);

    auto* booths = new QVBoxLayout();
    booths->setSpacing(6);
    auto* boothsHeader = new QLabel(QStringLiteral("Cabines"), content);
    boothsHeader->setFont(headerFont);
    booths->addWidget(boothsHeader);
    // Four columns. The voter column stretches; the others size to their contents.
    boothsGrid_ = new QTableWidget(0, 4, content);
    boothsGrid_->setObjectName(QStringLiteral("GridCabines"));
    boothsGrid_->setHorizontalHeaderLabels({QStringLiteral("Cabine"), QStringLiteral("Situação"),
                                            QStringLiteral("Há"), QStringLiteral("Eleitor")});
    boothsGrid_->verticalHeader()->hide();
    boothsGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    boothsGrid_->setSelectionMode(QAbstractItemView::NoSelection);
    boothsGrid_->setFocusPolicy(Qt::NoFocus);
    boothsGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    boothsGrid_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    booths->addWidget(boothsGrid_, 1);
    // Pupils waiting their turn may try the ballot. The practice booth is the start form's, as
    // the booths are: the station stays usable beside it.
    auto* practice = new QPushButton(QStringLiteral("Urna de treinamento"), content);
    practice->setObjectName(QStringLiteral("BitBtnTreinamento"));
    practice->setAutoDefault(false);
    booths->addWidget(practice, 0, Qt::AlignRight);
    EventGuard::Connect(practice, &QPushButton::clicked, this, [this](bool) {
        auto* booth = new TFormUrnaTreinamento(parentWidget());
        // With no parent nothing would delete the practice booth, so it deletes itself when
        // closed. With a parent, the parent owns it.
        if (!parentWidget())
            booth->setAttribute(Qt::WA_DeleteOnClose);
        booth->show();
    });
    columns->addLayout(booths, 4);

    // Tab goes from RA to Liberar, then to the read-only name and status, then to the audio box.
    setTabOrder(raEdit_, releaseButton_);
    setTabOrder(releaseButton_, voterName_);
    setTabOrder(voterName_, voterStatus_);
    setTabOrder(voterStatus_, audioCheck_);
    AccessibleNames::NameReleaseStation(this);
    // Enter and leaving the RA field are handled in eventFilter; both lead to the lookup.
    raEdit_->installEventFilter(this);
    EventGuard::Connect(releaseButton_, &QPushButton::clicked, this,
                        [this](bool) { ReleaseVoter(); });
    EventGuard::Connect(cancelReleaseButton_, &QPushButton::clicked, this,
                        [this](bool) { CancelRelease(); });
}

void TFormLiberacao::FormCreate() {
    // The section timer starts before the first read, so a failing first read is retried 3 s
    // later. The panel is filled once before its timer starts, so it does not wait a second.
    buttonsTimer_->start();
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Liberação da Tolvek"), DesignedHeight,
                                          DesignedWidth, TBorderStyle::Sizeable);
    // The status line keeps its own, larger face whatever the window's font.
    QFont statusFont(QStringLiteral("Calibri"));
    statusFont.setPixelSize(19);
    statusLine_->setFont(statusFont);
    sectionTimer_->start();
    EventGuard::Run([this] { ReadSection(); });
    RefreshBooths();
    boothsTimer_->start();
}

void TFormLiberacao::ReadSection() {
    // With no open shift, or none known, the shift's fields read as empty text.
    const auto show = [this](const QString& phase) {
        presidingOfficer_->setText(shiftQuery_->FieldByName(QStringLiteral("PRESIDENTE")));
        pollWorker_->setText(shiftQuery_->FieldByName(QStringLiteral("MESARIO")));
        shiftPeriod_->setText(shiftQuery_->FieldByName(QStringLiteral("TURNO")));
        shiftOpening_->setText(shiftQuery_->FieldByName(QStringLiteral("ABERTURA")));
        shiftClosing_->setText(shiftQuery_->FieldByName(QStringLiteral("FECHAMENTO")));
        // No open shift reads as closed, not as a blank: the section shows the state it is in.
        const QString status = shiftQuery_->FieldByName(QStringLiteral("STATUS"));
        // An active query with no open shift gives an empty STATUS, which shows as FECHADO. A
        // query closed by a failure keeps it empty. LookUpVoter refuses both, and UpdateButtons
        // disables Liberar for anything other than ABERTO.
        shiftStatus_->setText(status.isEmpty() && shiftQuery_->Active() ? Fechado : status);
        electionPhase_->setText(phase);
    };
    try {
        TurnoQueries::OpenOpenShift(*shiftQuery_);
        show(PhaseText(ElectionGate::ElectionPhase(shiftQuery_->Connection())));
    } catch (const std::exception&) {
        // Unknown reads as no open shift: nobody is looked up or released on stale data.
        shiftQuery_->Close();
        show(QStringLiteral("..."));
        // Rethrown so that a lookup reports the failure. RefreshSection only logs it.
        throw;
    }
}

void TFormLiberacao::RefreshSection() {
    try {
        ReadSection();
    } catch (const std::exception& error) {
        // Every few seconds: a dialog each time would bury the station; the next lookup shows it.
        QuietLog::Write(QStringLiteral("Liberação / Seção"), ErrorText(error));
    }
}

void TFormLiberacao::FormClose() {
    buttonsTimer_->stop();
    sectionTimer_->stop();
    boothsTimer_->stop();
}

// Stopping the timers here catches every way the dialog ends, since accept and reject also go
// through done.
void TFormLiberacao::done(int result) {
    FormClose();
    TFormPadrao::done(result);
}

// Later rules only disable Liberar. Trace: "NAO", a name, ABERTO and EM ANDAMENTO enable it.
// "LIBERADO" disables it and writes "Aguardando Votação". An empty status is enabled by the first
// branch and then disabled by the second. An empty status also leaves the status line alone, so
// ReleaseVoter clears the field to keep "Pode Votar".
void TFormLiberacao::UpdateButtons() {
    const QString status = voterStatus_->text();
    if (status != Nao && !status.isEmpty()) {
        releaseButton_->setEnabled(false);
        statusLine_->setText(QStringLiteral("Aguardando Votação"));
    } else {
        releaseButton_->setEnabled(true);
    }
    if (voterName_->text().isEmpty() || status.isEmpty())
        releaseButton_->setEnabled(false);
    // Nobody is released outside a running election with its shift open.
    if (shiftStatus_->text() != Aberto || electionPhase_->text() != EmAndamento)
        releaseButton_->setEnabled(false);
    // Cancel needs a shown voter whose status reads exactly LIBERADO.
    cancelReleaseButton_->setEnabled(!voterName_->text().isEmpty() && status == Liberado);
}

bool TFormLiberacao::RaKeyTyped(QChar key) {
    // Returns false for anything but a carriage return, so other keys are handled as usual.
    if (key != QChar(13))
        return false;
    // Without an active window no focus event comes: the lookup is run by hand then.
    const bool leavesByFocus = raEdit_->hasFocus();
    focusNextChild();
    voterName_->setFocus(Qt::OtherFocusReason);
    voterName_->selectAll();
    // When the RA field had focus, moving focus sends it a FocusOut, and eventFilter runs the
    // lookup from that. Only otherwise is the lookup called here, so either way it runs.
    if (!leavesByFocus)
        LookUpVoter();
    return true;
}

void TFormLiberacao::LookUpVoter() {
    EventGuard::Run([this] {
        // The section is read again first, so a shift closed since the last tick is caught. A read
        // that throws ends the run before the voter is read.
        ReadSection();
        const QString status = shiftStatus_->text();
        if (!status.isEmpty() && status != Fechado) {
            statusLine_->setText(QStringLiteral("..."));
            ReadVoter();
        } else {
            releaseButton_->setEnabled(false);
            TMessageDialog::New()->ShowInformation(QStringLiteral("Turno não está aberto!"));
        }
    });
}

void TFormLiberacao::ReadVoter() {
    // Bound, not spliced: "%" and "_" still match as LIKE wildcards, a quote matches itself.
    // The voter's row stays the query's current row: the release and its cancel take the ID
    // from it.
    const QString failure = EleitorQueries::FindByRa(*voterQuery_, raEdit_->text());
    // The failure is shown, but the name and status are still filled from whatever row the query
    // now holds.
    if (!failure.isEmpty())
        TMessageDialog::New()->ShowPlain(failure);
    voterName_->setText(voterQuery_->FieldByName(QStringLiteral("NOME")));
    voterStatus_->setText(voterQuery_->FieldByName(QStringLiteral("VOTOU")));
}

void TFormLiberacao::ReleaseVoter() {
    EventGuard::Run([this] {
        if (voterName_->text().isEmpty() || voterStatus_->text() != Nao)
            return;
        // The row the lookup shows, and only while it still reads "NAO".
        const qint32 voterId = voterQuery_->FieldValue(QStringLiteral("ID")).toInt();
        const ReleaseResult result =
            TVoterRelease::New()->Release(voterId, audioCheck_->isChecked());
        if (result.outcome == ReleaseResult::Outcome::Refused) {
            // Re-reading the section updates the labels, so UpdateButtons keeps Liberar off on its
            // own.
            ReadSection();
            releaseButton_->setEnabled(false);
            TMessageDialog::New()->ShowWarning(ElectionGate::Reason(result.refusal) +
                                               QStringLiteral(" O eleitor não foi liberado."));
            return;
        }
        if (result.outcome == ReleaseResult::Outcome::VoterChanged) {
            // Shows the voter's current status, which also turns the buttons to match.
            ReadVoter();
            TMessageDialog::New()->ShowWarning(
                QStringLiteral("A situação deste eleitor mudou desde a consulta (ele já foi "
                               "liberado ou já votou). Ele não foi liberado."));
            return;
        }
        // Kept for FollowReleasedVoter. ReadVoter refreshes the query's row; then the fields are
        // cleared for the next RA.
        lastReleased_ = voterId;
        ReadVoter();
        statusLine_->setText(PodeVotar);
        raEdit_->clear();
        voterName_->clear();
        voterStatus_->clear();
        audioCheck_->setChecked(false);
        raEdit_->setFocus(Qt::OtherFocusReason);
        raEdit_->selectAll();
    });
}

void TFormLiberacao::CancelRelease() {
    EventGuard::Run([this] {
        if (voterName_->text().isEmpty() || voterStatus_->text() != Liberado)
            return;
        const qint32 voter = voterQuery_->FieldValue(QStringLiteral("ID")).toInt();
        // The name is taken before ReadVoter overwrites the field, so the messages name the voter
        // who was asked about.
        const QString name = voterName_->text();
        if (TMessageDialog::New()->AskYesNo(
                QStringLiteral("Cancelar a liberação de ") + name +
                QStringLiteral("?\n\nUse somente se o eleitor ainda não votou (por exemplo, se "
                               "a cabine dele parou). Ele volta a \"NAO\" e pode ser liberado "
                               "de novo.")) != ModalResult::Yes)
            return;
        const TReleaseCanceller::Result result = TReleaseCanceller::Cancel(voter);
        // The voter and the booths are read again whatever the outcome, so the buttons and the
        // panel match the stored state.
        ReadVoter();
        RefreshBooths();
        if (result.outcome == CancelOutcome::Cancelled) {
            statusLine_->setText(QStringLiteral("Liberação cancelada: ") + name);
            return;
        }
        TMessageDialog::New()->ShowWarning(
            result.votou == QStringLiteral("SIM")
                ? QStringLiteral("Este eleitor já votou: a liberação não pode mais ser "
                                 "cancelada.")
                : QStringLiteral("A situação deste eleitor mudou desde a consulta (ele não "
                                 "está mais liberado). Nada foi alterado."));
    });
}

void TFormLiberacao::RefreshBooths() {
    // A panel that cannot be read says so in place of the booths; no dialog every second.
    QList<BoothStatus> booths;
    QString problem;
    try {
        booths = TBoothRegistry::List();
    } catch (const std::exception& error) {
        problem = QStringLiteral("Situação das cabines indisponível");
        boothsGrid_->setToolTip(ErrorText(error));
    }
    // On failure the grid shrinks to one row holding the message, and the error text goes to the
    // tooltip.
    boothsGrid_->setRowCount(problem.isEmpty() ? booths.size() : 1);
    if (!problem.isEmpty()) {
        boothsGrid_->setItem(0, 0, new QTableWidgetItem(problem));
        for (int column = 1; column < 4; ++column)
            boothsGrid_->setItem(0, column, new QTableWidgetItem());
        // Returns before FollowReleasedVoter, so the status line is left as it was when the panel
        // fails.
        return;
    }
    boothsGrid_->setToolTip(booths.isEmpty() ? QStringLiteral("Nenhuma cabine aberta") : QString());
    for (int row = 0; row < booths.size(); ++row) {
        const BoothStatus& booth = booths.at(row);
        const QString state = StateText(booth);
        auto* stateItem = new QTableWidgetItem(state);
        if (state == QStringLiteral("sem sinal"))
            stateItem->setForeground(QColor(0xB0, 0x00, 0x20));
        else if (state == QStringLiteral("livre"))
            stateItem->setForeground(QColor(0x00, 0x70, 0x30));
        boothsGrid_->setItem(row, 0, new QTableWidgetItem(booth.nome));
        boothsGrid_->setItem(row, 1, stateItem);
        boothsGrid_->setItem(row, 2, new QTableWidgetItem(Duration(booth.segundosNoEstado)));
        boothsGrid_->setItem(row, 3, new QTableWidgetItem(booth.nomeEleitor));
    }
    try {
        // Runs each second, after the panel, so the status line follows the booth the voter took.
        FollowReleasedVoter();
    } catch (const std::exception&) {
        // The status line keeps its text until the next refresh reads the voter.
    }
}

void TFormLiberacao::FollowReleasedVoter() {
    // Nothing is followed with no release pending, or once the status line no longer starts with
    // "Pode Votar".
    if (lastReleased_ == 0 || !statusLine_->text().startsWith(QStringLiteral("Pode Votar")))
        return;
    const EleitorQueries::VoterBooth voter = EleitorQueries::ReadVoterBooth(lastReleased_);
    const QString& votou = voter.votou;
    const QString& booth = voter.cabine;
    // Trace: LIBERADO in "Cabine 2" shows "Pode Votar na Cabine 2!". That keeps the prefix, so
    // following goes on. LIBERADO with no booth yet changes nothing. "SIM" shows the vote as
    // registered and stops. Any other status stops without changing the line.
    if (votou == Liberado && !booth.isEmpty()) {
        statusLine_->setText(QStringLiteral("Pode Votar na ") + booth + QLatin1Char('!'));
    } else if (votou != Liberado) {
        // Voted, or taken back: the station is ready for the next voter.
        if (votou == QStringLiteral("SIM"))
            statusLine_->setText(
                QStringLiteral("Voto registrado. Pode liberar o próximo eleitor."));
        lastReleased_ = 0;
    }
}

bool TFormLiberacao::eventFilter(QObject* watched, QEvent* event) {
    if (watched == raEdit_) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Both the main and the keypad Enter become a carriage return. The key is consumed
            // only when RaKeyTyped returns true.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                bool taken = false;
                EventGuard::Run([&] { taken = RaKeyTyped(QChar(13)); });
                return taken;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field, not the window: a dialog or another window taking the
            // activation is no exit.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Tab, a click or a moved focus all run the lookup; only window activation and popups
            // are excluded.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                LookUpVoter();
        }
    }
    return TFormPadrao::eventFilter(watched, event);
}
