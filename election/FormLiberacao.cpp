#include "FormLiberacao.h"

#include "AccessibleNames.h"
#include "ElectionGate.h"
#include "VoterAudio.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "db/DataBaseMySQLQuery.h"
#include "db/QueryComponent.h"
#include "db/Transaction.h"
#include "ui/EventGuard.h"
#include "ui/FontDefault.h"
#include "ui/FormsConfigure.h"
#include "ui/MessageDialog.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int DesignedHeight = 420;
constexpr int DesignedWidth = 560;
// The section's data follows the database at this pace (and at each lookup and release).
constexpr int SectionRefreshMs = 3000;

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
    BuildControls();
    FormCreate();
}

TFormLiberacao::~TFormLiberacao() = default;

void TFormLiberacao::BuildControls() {
    QWidget* content = ContentPanel();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(10);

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
    voter->addWidget(BitBtnLiberar, 5, 0, 1, 2);
    voter->setColumnStretch(0, 1);
    voter->setColumnStretch(1, 1);
    layout->addLayout(voter);
    layout->addStretch(1);

    Label2 = new QLabel(content);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    layout->addWidget(Label2);

    setTabOrder(EditRA, BitBtnLiberar);
    setTabOrder(BitBtnLiberar, EditNomeAluno);
    setTabOrder(EditNomeAluno, EditStatus);
    setTabOrder(EditStatus, CheckBoxAudio);
    AccessibleNames::NameReleaseStation(this);
    EditRA->installEventFilter(this);
    EventGuard::Connect(BitBtnLiberar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnLiberarClick(); });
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
    TDataBaseMySQLQuery::New(ZQuery1)
        ->SQL(QStringLiteral("select * from eleitores where RA like :RA"))
        .SetParam(QStringLiteral("RA"), EditRA->text())
        .Execute(0);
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
        BuscarEleitor();
        Label2->setText(QStringLiteral("Pode Votar! Aguarde o Término do Voto para Liberar Outro"));
        EditRA->clear();
        EditNomeAluno->clear();
        EditStatus->clear();
        CheckBoxAudio->setChecked(false);
        EditRA->setFocus(Qt::OtherFocusReason);
        EditRA->selectAll();
    });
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
