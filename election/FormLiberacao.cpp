#include "election/FormLiberacao.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/MessageDialog.h"
#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "core/db/Transaction.h"
#include "election/AccessibleNames.h"
#include "election/BoothRegistry.h"
#include "election/ElectionGate.h"
#include "election/ReleaseCanceller.h"
#include "election/VoterAudio.h"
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

constexpr int DesignedHeight = 460;
constexpr int DesignedWidth = 940;
// The section's data follows the database at this pace (and at each lookup and release).
constexpr int SectionRefreshMs = 3000;
constexpr int PanelRefreshMs = 1000;

const QString Nao = QStringLiteral("NAO");
const QString Liberado = QStringLiteral("LIBERADO");
const QString Fechado = QStringLiteral("FECHADO");
const QString Aberto = QStringLiteral("ABERTO");
const QString EmAndamento = QStringLiteral("EM ANDAMENTO");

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

const QString PodeVotar =
    QStringLiteral("Pode Votar! Aguarde o Término do Voto para Liberar Outro");

// "35 s", "2 min 05 s", "1 h 05 min".
QString Duration(qint64 seconds) {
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

TFormLiberacao::TFormLiberacao(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormLiberacao"));
    ZQuery1 = new TQueryComponent(this);
    ZQuery1->setObjectName(QStringLiteral("ZQuery1"));
    // The section has a query of its own: ZQuery1's current row is the voter a release writes.
    queryTurno_ = new TQueryComponent(this);
    queryTurno_->setObjectName(QStringLiteral("ZQueryTurno"));
    timerSecao_ = new QTimer(this);
    timerSecao_->setObjectName(QStringLiteral("TimerSecao"));
    timerSecao_->setInterval(SectionRefreshMs);
    connect(timerSecao_, &QTimer::timeout, this, [this] { TimerSecaoTimer(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { EventGuard::Run([this] { Timer1Timer(); }); });
    TimerCabines = new QTimer(this);
    TimerCabines->setObjectName(QStringLiteral("TimerCabines"));
    TimerCabines->setInterval(PanelRefreshMs);
    connect(TimerCabines, &QTimer::timeout, this, [this] { AtualizarCabines(); });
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
    LabelPresidente = Value(QStringLiteral("LabelPresidente"), section);
    LabelMesario = Value(QStringLiteral("LabelMesario"), section);
    LabelTurno = Value(QStringLiteral("LabelTurno"), section);
    LabelAbertura = Value(QStringLiteral("LabelAbertura"), section);
    LabelFechamento = Value(QStringLiteral("LabelFechamento"), section);
    LabelStatus = Value(QStringLiteral("LabelStatus"), section);
    shift->addWidget(Caption(QStringLiteral("Presidente"), section), 0, 0);
    shift->addWidget(LabelPresidente, 1, 0);
    shift->addWidget(Caption(QStringLiteral("Mesário"), section), 0, 1);
    shift->addWidget(LabelMesario, 1, 1);
    shift->addWidget(Caption(QStringLiteral("Período"), section), 2, 0);
    shift->addWidget(LabelTurno, 3, 0);
    shift->addWidget(Caption(QStringLiteral("Abertura do Turno"), section), 2, 1);
    shift->addWidget(LabelAbertura, 3, 1);
    shift->addWidget(Caption(QStringLiteral("Status"), section), 2, 2);
    shift->addWidget(LabelStatus, 3, 2);
    LabelEleicao = Value(QStringLiteral("LabelEleicao"), section);
    shift->addWidget(Caption(QStringLiteral("Eleição"), section), 4, 0);
    shift->addWidget(LabelEleicao, 5, 0);
    QLabel* closingCaption = Caption(QStringLiteral("Fechamento do Turno"), section);
    shift->addWidget(closingCaption, 0, 2);
    shift->addWidget(LabelFechamento, 1, 2);
    closingCaption->hide();
    LabelFechamento->hide();
    shift->setColumnStretch(0, 1);
    shift->setColumnStretch(1, 1);
    shift->setColumnStretch(2, 1);
    layout->addWidget(section);

    auto* voter = new QGridLayout();
    voter->setHorizontalSpacing(12);
    EditRA = Edit(QStringLiteral("EditRA"), false, content);
    EditRA->setMaxLength(9);
    EditNomeAluno = Edit(QStringLiteral("EditNomeAluno"), true, content);
    EditStatus = Edit(QStringLiteral("EditStatus"), true, content);
    BitBtnLiberar = new QPushButton(QStringLiteral("Liberar"), content);
    BitBtnLiberar->setObjectName(QStringLiteral("BitBtnLiberar"));
    BitBtnLiberar->setEnabled(false);
    BitBtnLiberar->setMinimumHeight(36);
    // Releasing takes a click: an Enter meant for the RA field never releases anybody.
    BitBtnLiberar->setAutoDefault(false);
    voter->addWidget(Caption(QStringLiteral("RA / RG"), content), 0, 0);
    voter->addWidget(EditRA, 1, 0);
    voter->addWidget(Caption(QStringLiteral("Votou"), content), 0, 1);
    voter->addWidget(EditStatus, 1, 1);
    voter->addWidget(Caption(QStringLiteral("Nome do Eleitor"), content), 2, 0, 1, 2);
    voter->addWidget(EditNomeAluno, 3, 0, 1, 2);
    CheckBoxAudio =
        new QCheckBox(QStringLiteral("Eleitor com deficiência visual: ativar áudio"), content);
    CheckBoxAudio->setObjectName(QStringLiteral("CheckBoxAudio"));
    voter->addWidget(CheckBoxAudio, 4, 0, 1, 2);
    BitBtnCancelarLiberacao = new QPushButton(QStringLiteral("Cancelar liberação"), content);
    BitBtnCancelarLiberacao->setObjectName(QStringLiteral("BitBtnCancelarLiberacao"));
    BitBtnCancelarLiberacao->setEnabled(false);
    BitBtnCancelarLiberacao->setAutoDefault(false);
    BitBtnCancelarLiberacao->setToolTip(
        QStringLiteral("Para um eleitor liberado que ainda não votou (por exemplo, se a cabine "
                       "parou): ele volta a \"NAO\" e pode ser liberado de novo"));
    voter->addWidget(BitBtnLiberar, 5, 0, 1, 2);
    voter->addWidget(BitBtnCancelarLiberacao, 6, 0, 1, 2);
    voter->setColumnStretch(0, 1);
    voter->setColumnStretch(1, 1);
    layout->addLayout(voter);
    layout->addStretch(1);

    Label2 = new QLabel(content);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    layout->addWidget(Label2);

    auto* booths = new QVBoxLayout();
    booths->setSpacing(6);
    auto* boothsHeader = new QLabel(QStringLiteral("Cabines"), content);
    boothsHeader->setFont(headerFont);
    booths->addWidget(boothsHeader);
    GridCabines = new QTableWidget(0, 4, content);
    GridCabines->setObjectName(QStringLiteral("GridCabines"));
    GridCabines->setHorizontalHeaderLabels({QStringLiteral("Cabine"), QStringLiteral("Situação"),
                                            QStringLiteral("Há"), QStringLiteral("Eleitor")});
    GridCabines->verticalHeader()->hide();
    GridCabines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCabines->setSelectionMode(QAbstractItemView::NoSelection);
    GridCabines->setFocusPolicy(Qt::NoFocus);
    GridCabines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GridCabines->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    booths->addWidget(GridCabines, 1);
    columns->addLayout(booths, 4);

    setTabOrder(EditRA, BitBtnLiberar);
    setTabOrder(BitBtnLiberar, EditNomeAluno);
    setTabOrder(EditNomeAluno, EditStatus);
    setTabOrder(EditStatus, CheckBoxAudio);
    AccessibleNames::NameReleaseStation(this);
    EditRA->installEventFilter(this);
    EventGuard::Connect(BitBtnLiberar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnLiberarClick(); });
    EventGuard::Connect(BitBtnCancelarLiberacao, &QPushButton::clicked, this,
                        [this](bool) { BitBtnCancelarLiberacaoClick(); });
}

void TFormLiberacao::FormCreate() {
    Timer1->start();
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Liberação da Tolvek"), DesignedHeight,
                                          DesignedWidth, TBorderStyle::Sizeable);
    // The status line keeps its own, larger face whatever the window's font.
    QFont statusFont(QStringLiteral("Calibri"));
    statusFont.setPixelSize(19);
    Label2->setFont(statusFont);
    timerSecao_->start();
    EventGuard::Run([this] { LerSecao(); });
    AtualizarCabines();
    TimerCabines->start();
}

void TFormLiberacao::LerSecao() {
    // With no open shift, or none known, the shift's fields read as empty text.
    const auto show = [this](const QString& phase) {
        LabelPresidente->setText(queryTurno_->FieldByName(QStringLiteral("PRESIDENTE")));
        LabelMesario->setText(queryTurno_->FieldByName(QStringLiteral("MESARIO")));
        LabelTurno->setText(queryTurno_->FieldByName(QStringLiteral("TURNO")));
        LabelAbertura->setText(queryTurno_->FieldByName(QStringLiteral("ABERTURA")));
        LabelFechamento->setText(queryTurno_->FieldByName(QStringLiteral("FECHAMENTO")));
        // No open shift reads as closed, not as a blank: the section shows the state it is in.
        const QString status = queryTurno_->FieldByName(QStringLiteral("STATUS"));
        LabelStatus->setText(status.isEmpty() && queryTurno_->Active() ? Fechado : status);
        LabelEleicao->setText(phase);
    };
    try {
        TDataBaseMySQLQuery::New(queryTurno_);
        queryTurno_->SetSQL(QStringLiteral("select * from turno where STATUS like :STATUS"));
        queryTurno_->SetParam(QStringLiteral("STATUS"), Aberto);
        queryTurno_->Open();
        show(PhaseText(ElectionGate::ElectionPhase(queryTurno_->Connection())));
    } catch (const std::exception&) {
        // Unknown reads as no open shift: nobody is looked up or released on stale data.
        queryTurno_->Close();
        show(QStringLiteral("..."));
        throw;
    }
}

void TFormLiberacao::TimerSecaoTimer() {
    try {
        LerSecao();
    } catch (const std::exception& error) {
        // Every few seconds: a dialog each time would bury the station; the next lookup shows it.
        try {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("Liberação / Seção"), ErrorText(error));
        } catch (const std::exception&) {
        }
    }
}

void TFormLiberacao::FormClose() {
    Timer1->stop();
    timerSecao_->stop();
    TimerCabines->stop();
}

void TFormLiberacao::done(int result) {
    FormClose();
    TFormPadrao::done(result);
}

void TFormLiberacao::Timer1Timer() {
    const QString status = EditStatus->text();
    if (status != Nao && !status.isEmpty()) {
        BitBtnLiberar->setEnabled(false);
        Label2->setText(QStringLiteral("Aguardando Votação"));
    } else {
        BitBtnLiberar->setEnabled(true);
    }
    if (EditNomeAluno->text().isEmpty() || status.isEmpty())
        BitBtnLiberar->setEnabled(false);
    // Nobody is released outside a running election with its shift open.
    if (LabelStatus->text() != Aberto || LabelEleicao->text() != EmAndamento)
        BitBtnLiberar->setEnabled(false);
    BitBtnCancelarLiberacao->setEnabled(!EditNomeAluno->text().isEmpty() && status == Liberado);
}

bool TFormLiberacao::EditRAKeyPress(QChar key) {
    if (key != QChar(13))
        return false;
    // Without an active window no focus event comes: the lookup is run by hand then.
    const bool leavesByFocus = EditRA->hasFocus();
    focusNextChild();
    EditNomeAluno->setFocus(Qt::OtherFocusReason);
    EditNomeAluno->selectAll();
    if (!leavesByFocus)
        EditRAExit();
    return true;
}

void TFormLiberacao::EditRAExit() {
    EventGuard::Run([this] {
        LerSecao();
        const QString status = LabelStatus->text();
        if (!status.isEmpty() && status != Fechado) {
            Label2->setText(QStringLiteral("..."));
            BuscarEleitor();
        } else {
            BitBtnLiberar->setEnabled(false);
            TMessageDialog::New()->ShowInformation(QStringLiteral("Turno não está aberto!"));
        }
    });
}

void TFormLiberacao::BuscarEleitor() {
    // Bound, not spliced: "%" and "_" still match as LIKE wildcards, a quote matches itself.
    // The voter's row stays the query's current row: the release writes that row.
    const auto lookup = TDataBaseMySQLQuery::New(ZQuery1);
    lookup->SQL(QStringLiteral("select * from eleitores where RA like :RA"))
        .SetParam(QStringLiteral("RA"), EditRA->text())
        .Execute(0);
    if (lookup->Failed())
        TMessageDialog::New()->ShowPlain(lookup->FailureMessage());
    EditNomeAluno->setText(ZQuery1->FieldByName(QStringLiteral("NOME")));
    EditStatus->setText(ZQuery1->FieldByName(QStringLiteral("VOTOU")));
}

void TFormLiberacao::BitBtnLiberarClick() {
    EventGuard::Run([this] {
        if (EditNomeAluno->text().isEmpty() || EditStatus->text() != Nao)
            return;
        // Only the row shown, and only while it still reads "NAO": a voter who voted or was
        // released from another station since the lookup is never released again.
        TDataBaseMySQLQuery::New(ZQuery1);
        // The request goes first: the booth that finds the release finds the request with it.
        const qint32 voterId = ZQuery1->FieldValue(QStringLiteral("ID")).toInt();
        const bool audio = CheckBoxAudio->isChecked();
        VoterAudio::Request(voterId, audio);
        ElectionGate::Refusal refusal = ElectionGate::Refusal::None;
        int written = 0;
        {
            // The state is checked with the write: a close elsewhere cannot slip in between.
            TTransaction transaction(ZQuery1->Connection());
            refusal = ElectionGate::Check(transaction.Connection());
            if (refusal == ElectionGate::Refusal::None) {
                written = ZQuery1->PostCurrentRow(QStringLiteral("eleitores"),
                                                  {{QStringLiteral("VOTOU"), Liberado}},
                                                  {{QStringLiteral("VOTOU"), Nao}});
                transaction.Commit();
            }
        }
        if (refusal != ElectionGate::Refusal::None) {
            if (audio)
                VoterAudio::Request(voterId, false);
            LerSecao();
            BitBtnLiberar->setEnabled(false);
            TMessageDialog::New()->ShowWarning(ElectionGate::Reason(refusal) +
                                               QStringLiteral(" O eleitor não foi liberado."));
            return;
        }
        if (written != 1) {
            if (audio)
                VoterAudio::Request(voterId, false);
            BuscarEleitor();
            TMessageDialog::New()->ShowWarning(
                QStringLiteral("A situação deste eleitor mudou desde a consulta (ele já foi "
                               "liberado ou já votou). Ele não foi liberado."));
            return;
        }
        ultimoLiberado_ = ZQuery1->FieldValue(QStringLiteral("ID")).toInt();
        BuscarEleitor();
        Label2->setText(PodeVotar);
        EditRA->clear();
        EditNomeAluno->clear();
        EditStatus->clear();
        CheckBoxAudio->setChecked(false);
        EditRA->setFocus(Qt::OtherFocusReason);
        EditRA->selectAll();
    });
}

void TFormLiberacao::BitBtnCancelarLiberacaoClick() {
    EventGuard::Run([this] {
        if (EditNomeAluno->text().isEmpty() || EditStatus->text() != Liberado)
            return;
        const qint32 voter = ZQuery1->FieldValue(QStringLiteral("ID")).toInt();
        const QString name = EditNomeAluno->text();
        if (TMessageDialog::New()->AskYesNo(
                QStringLiteral("Cancelar a liberação de ") + name +
                QStringLiteral("?\n\nUse somente se o eleitor ainda não votou (por exemplo, se "
                               "a cabine dele parou). Ele volta a \"NAO\" e pode ser liberado "
                               "de novo.")) != ModalResult::Yes)
            return;
        const TReleaseCanceller::Result result = TReleaseCanceller::Cancel(voter);
        BuscarEleitor();
        AtualizarCabines();
        if (result.outcome == CancelOutcome::Cancelled) {
            Label2->setText(QStringLiteral("Liberação cancelada: ") + name);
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

void TFormLiberacao::AtualizarCabines() {
    // A panel that cannot be read says so in place of the booths; no dialog every second.
    QList<BoothStatus> booths;
    QString problem;
    try {
        booths = TBoothRegistry::List();
    } catch (const std::exception& error) {
        problem = QStringLiteral("Situação das cabines indisponível");
        GridCabines->setToolTip(ErrorText(error));
    }
    GridCabines->setRowCount(problem.isEmpty() ? booths.size() : 1);
    if (!problem.isEmpty()) {
        GridCabines->setItem(0, 0, new QTableWidgetItem(problem));
        for (int column = 1; column < 4; ++column)
            GridCabines->setItem(0, column, new QTableWidgetItem());
        return;
    }
    GridCabines->setToolTip(booths.isEmpty() ? QStringLiteral("Nenhuma cabine aberta") : QString());
    for (int row = 0; row < booths.size(); ++row) {
        const BoothStatus& booth = booths.at(row);
        const QString state = StateText(booth);
        auto* stateItem = new QTableWidgetItem(state);
        if (state == QStringLiteral("sem sinal"))
            stateItem->setForeground(QColor(0xB0, 0x00, 0x20));
        else if (state == QStringLiteral("livre"))
            stateItem->setForeground(QColor(0x00, 0x70, 0x30));
        GridCabines->setItem(row, 0, new QTableWidgetItem(booth.nome));
        GridCabines->setItem(row, 1, stateItem);
        GridCabines->setItem(row, 2, new QTableWidgetItem(Duration(booth.segundosNoEstado)));
        GridCabines->setItem(row, 3, new QTableWidgetItem(booth.nomeEleitor));
    }
    try {
        AcompanharLiberado();
    } catch (const std::exception&) {
        // The status line keeps its text until the next refresh reads the voter.
    }
}

void TFormLiberacao::AcompanharLiberado() {
    if (ultimoLiberado_ == 0 || !Label2->text().startsWith(QStringLiteral("Pode Votar")))
        return;
    const auto query = TQuery::NewInstance();
    const DataSet voter =
        query
            ->SQL(QStringLiteral("select e.VOTOU, c.NOME as CABINE from eleitores e left join "
                                 "cabines c on c.ELEITOR = e.ID where e.ID = :ID"))
            .SetParamInt(QStringLiteral("ID"), ultimoLiberado_)
            .Open()
            .DataSet();
    const QString votou = voter.FieldByName(QStringLiteral("VOTOU"));
    const QString booth = voter.FieldByName(QStringLiteral("CABINE"));
    if (votou == Liberado && !booth.isEmpty()) {
        Label2->setText(QStringLiteral("Pode Votar na ") + booth + QLatin1Char('!'));
    } else if (votou != Liberado) {
        // Voted, or taken back: the station is ready for the next voter.
        if (votou == QStringLiteral("SIM"))
            Label2->setText(QStringLiteral("Voto registrado. Pode liberar o próximo eleitor."));
        ultimoLiberado_ = 0;
    }
}

bool TFormLiberacao::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditRA) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                bool taken = false;
                EventGuard::Run([&] { taken = EditRAKeyPress(QChar(13)); });
                return taken;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field, not the window: a dialog or another window taking the
            // activation is no exit.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                EditRAExit();
        }
    }
    return TFormPadrao::eventFilter(watched, event);
}
