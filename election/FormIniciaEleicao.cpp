/*
 * Runs the election's start and close from one station. The constructor builds a title, a grid of
 * recorded events and five buttons, each wired through EventGuard to one method. Starting needs an
 * open shift, makes the zero report and then records the start row through TElectionEvents.
 * Closing needs the shift closed and the election running, records the close row and then makes
 * the tally. MakePrintout is the shared path: it reads the school, counts with a fresh engine on
 * tallyQuery_, refuses to save when the engine reported errors, then saves the text and its
 * documents, shows the file and reloads the event list.
 */
#include "election/FormIniciaEleicao.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "data/CRUDTurno.h"
#include "data/CRUDVotacao.h"
#include "data/ModelVotacao.h"
#include "data/VotacaoQueries.h"
#include "election/reports/FormRelatorioOcorrencias.h"
#include "election/reports/FormRelatorioResultado.h"
#include "election/results/ResultPanel.h"
#include "rules/Apuracao.h"
#include "rules/ElectionEvents.h"
#include "rules/ElectionPrintout.h"
#include "widgets/DBGridsConfigure.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Serves both as the window's title and as the text TitleRestorer puts back, so the two cannot
// drift apart.
const QString Caption = QStringLiteral("Iniciar / Encerrar Eleição");

// With auto-default off, a focused button does not become the dialog's default, so Enter does not
// press it.
QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    return button;
}

// Puts the window's title back however the printout ended.
class TitleRestorer {
public:
    explicit TitleRestorer(QLabel* label) : label_(label) {}
    // Runs on a normal exit from the block and while an exception unwinds it, so the "Aguarde..."
    // text never stays. The label must outlive the restorer.
    ~TitleRestorer() { label_->setText(Caption); }
    TitleRestorer(const TitleRestorer&) = delete;
    TitleRestorer& operator=(const TitleRestorer&) = delete;

private:
    QLabel* label_;
};

} // namespace

// eventRow_ is the single record handed to every TElectionEvents call. tallyQuery_ has this window
// as its parent, so Qt deletes it with the window.
TFormIniciaEleicao::TFormIniciaEleicao(QWidget* owner)
    : TFormPadrao(owner), eventRow_(std::make_shared<TModelVotacao>()), schoolQuery_(TQuery::New()),
      tallyQuery_(new TQueryComponent(this)) {
    setObjectName(QStringLiteral("FormIniciaEleicao"));
    tallyQuery_->setObjectName(QStringLiteral("ZQuery1"));

    // Column 0 holds the event grid and takes the spare width; column 1 holds the buttons. Row 1
    // takes the spare height.
    auto* layout = new QGridLayout(ContentPanel());
    layout->setContentsMargins(10, 8, 10, 4);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);

    title_ = new QLabel(Caption, ContentPanel());
    title_->setObjectName(QStringLiteral("LabelTitulo"));
    QFont titleFont = title_->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    layout->addWidget(title_, 0, 0, 1, 2);

    eventsGrid_ = new QTableView(ContentPanel());
    eventsGrid_->setObjectName(QStringLiteral("DBGrid1"));
    events_ = new DataSetTableModel(this);
    events_->setObjectName(QStringLiteral("DataSource1"));
    DataSetTableModel::Bind(eventsGrid_, events_);
    layout->addWidget(eventsGrid_, 1, 0);

    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(6);
    zeroReportButton_ =
        NewButton(QStringLiteral("BitBtnZeresima"), QStringLiteral("Iniciar / Zerésima"), this);
    startButton_ = NewButton(QStringLiteral("BitBtnIniciar"), QStringLiteral("Iniciar"), this);
    // Kept hidden. The start is normally recorded by StartWithZeroReport, which calls RecordStart
    // after the zero report; the button stays connected.
    startButton_->hide();
    closeButton_ = NewButton(QStringLiteral("BitBtnEncerrar"), QStringLiteral("Encerrar"), this);
    showZeroReportButton_ = NewButton(QStringLiteral("BitBtnVisualizarZeresima"),
                                      QStringLiteral("Visualizar Zerésima"), this);
    showTallyButton_ = NewButton(QStringLiteral("BitBtnVisualizarApuracao"),
                                 QStringLiteral("Visualizar Apuração"), this);
    // Each button is created with the window as parent and is reparented here to the content panel
    // it is laid out in.
    for (QPushButton* button :
         {zeroReportButton_, startButton_, closeButton_, showZeroReportButton_, showTallyButton_}) {
        button->setParent(ContentPanel());
        button->setMinimumWidth(170);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    EventGuard::Connect(zeroReportButton_, &QPushButton::clicked, this,
                        [this](bool) { StartWithZeroReport(); });
    EventGuard::Connect(startButton_, &QPushButton::clicked, this, [this](bool) { RecordStart(); });
    EventGuard::Connect(closeButton_, &QPushButton::clicked, this,
                        [this](bool) { CloseElection(); });
    EventGuard::Connect(showZeroReportButton_, &QPushButton::clicked, this,
                        [this](bool) { ShowZeroReport(); });
    EventGuard::Connect(showTallyButton_, &QPushButton::clicked, this,
                        [this](bool) { ShowTally(); });

    EventGuard::Run([this] { FormCreate(); });
}

TFormIniciaEleicao::~TFormIniciaEleicao() = default;

std::shared_ptr<IFormExibir> TFormIniciaEleicao::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormIniciaEleicao(owner));
}

// A running election disables both start buttons only here, at creation. A start made later
// elsewhere is caught by the checks in StartWithZeroReport and RecordStart.
void TFormIniciaEleicao::FormCreate() {
    if (TCRUDVotacao::New()->IsElectionRunning()) {
        zeroReportButton_->setEnabled(false);
        startButton_->setEnabled(false);
    }
    // Configures the window 290 high and 630 wide (height before width).
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(), Caption, 290, 630,
                                          TBorderStyle::Dialog);
    TDBGridsConfigure::New(eventsGrid_, true)
        ->SetColumnTitle(QStringLiteral("DATA_HORA"), QStringLiteral("Data / Hora"))
        .SetColumnTitle(QStringLiteral("SITUACAO"), QStringLiteral("Situação"))
        .Configure(events_, true);
    LoadEvents();
}

// Replaces the grid's data with a fresh read. It runs at creation, after each printout that
// completes, and when a close finds the election not running.
void TFormIniciaEleicao::LoadEvents() {
    events_->SetDataSet(VotacaoQueries::ReadEvents());
}

std::shared_ptr<IApuracao> TFormIniciaEleicao::MakePrintout(const TElectionPrintout& printout) {
    // The school is read before the title changes, so a failure here leaves the title untouched.
    const TElectionPrintout::School school = TElectionPrintout::ReadSchool(*schoolQuery_);
    std::shared_ptr<IApuracao> engine;
    {
        TitleRestorer restorer(title_);
        title_->setText(QStringLiteral("Aguarde..."));
        // Paints the wait text at once; the count runs on this thread before the event loop could
        // paint it.
        title_->repaint();
        engine = TApuracao::New(tallyQuery_);
        const QStringList lines = printout.Compose(school, *engine, Clock::Now());
        // A figure that failed stood in as 0: such a printout would not add up.
        if (engine->HouveErro()) {
            // Each error gets its own dialog, then the throw leaves before anything is saved or
            // shown and before LoadEvents. It also stops StartWithZeroReport before RecordStart.
            // In CloseElection the close row is already stored by then, so ShowTally makes the
            // tally later.
            const auto dialog = TMessageDialog::New();
            for (const QString& error : engine->Errors())
                dialog->ShowError(error);
            throw QuorvixError(QStringLiteral("A contagem dos votos falhou; o arquivo \"") +
                               printout.FileName() + QStringLiteral("\" não foi gravado."));
        }
        // The text is saved before SaveDocuments, so a PDF failure can report the printout as
        // saved.
        printout.Save(lines);
        SaveDocuments(printout);
        ShowPrintout(printout.FileName());
    }
    LoadEvents();
    return engine;
}

void TFormIniciaEleicao::SaveDocuments(const TElectionPrintout& printout) {
    // The kind comes from comparing file names: the zero report's name gives Zeresima, any other
    // name gives Apuracao.
    const auto kind = printout.FileName() == TElectionPrintout::ZeroReport().FileName()
                          ? TResultDocument::Kind::Zeresima
                          : TResultDocument::Kind::Apuracao;
    // The printout itself is saved; its PDF can be made again from it, so a failure here is told
    // and the election goes on.
    try {
        TFormRelatorioResultado::SalvarNaPasta(kind);
        // At the close the record of acts is printed beside the tally.
        if (kind == TResultDocument::Kind::Apuracao)
            TFormRelatorioOcorrencias::SalvarNaPasta();
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowWarning(
            QStringLiteral("O arquivo \"") + printout.FileName() +
            QStringLiteral("\" foi gravado, mas o documento em PDF não: ") + ErrorText(error));
    }
}

void TFormIniciaEleicao::ShowPrintout(const QString& fileName) {
    if (!QFile::exists(fileName))
        return;
    // Uses the same file-name rule as SaveDocuments to pick the panel's kind.
    ResultPanel::Show(this, fileName == TElectionPrintout::ZeroReport().FileName()
                                ? TResultDocument::Kind::Zeresima
                                : TResultDocument::Kind::Apuracao);
}

void TFormIniciaEleicao::StartWithZeroReport() {
    const auto dialog = TMessageDialog::New();
    // Checks run in order: open shift, then finished, then running. Only an election that has not
    // started reaches the question.
    if (!TCRUDTurno::New()->IsShiftOpen()) {
        dialog->ShowInformation(QStringLiteral("Turno precisa ser aberto"));
        return;
    }
    const auto votacao = TCRUDVotacao::New();
    if (votacao->IsElectionFinished()) {
        // On a finished election the zero report is made again and nothing is recorded.
        MakePrintout(TElectionPrintout::ZeroReport());
        return;
    }
    // Started elsewhere while this window was open.
    if (votacao->IsElectionRunning()) {
        dialog->ShowWarning(QStringLiteral("Eleição já foi iniciada."));
        return;
    }
    if (dialog->AskYesNo(QStringLiteral("Iniciar a Eleição após Gerar a Zerésima?")) !=
        ModalResult::Yes)
        return;
    MakePrintout(TElectionPrintout::ZeroReport());
    // Runs only if the printout was saved, because MakePrintout throws otherwise. RecordStart
    // closes the window when it records; the close() below also ends the window when the start is
    // refused as already running.
    RecordStart();
    close();
}

void TFormIniciaEleicao::RecordStart() {
    // Only AlreadyRunning is refused; every other result from Start is reported as a start.
    if (TElectionEvents::Start(eventRow_, Clock::Now()) ==
        TElectionEvents::Result::AlreadyRunning) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Eleição já foi iniciada."));
        return;
    }
    TMessageDialog::New()->ShowInformation(QStringLiteral("Eleição foi iniciada"));
    close();
}

void TFormIniciaEleicao::CloseElection() {
    const auto dialog = TMessageDialog::New();
    // These checks come before the question so that a close that cannot happen is never asked
    // about.
    if (TCRUDTurno::New()->IsShiftOpen()) {
        dialog->ShowWarning(QStringLiteral("Turno precisa ser fechado"));
        return;
    }
    if (!TCRUDVotacao::New()->IsElectionRunning()) {
        dialog->ShowInformation(QStringLiteral("Eleição não foi iniciada"));
        return;
    }
    if (dialog->AskYesNo(QStringLiteral("Deseja encerrar a Eleição agora?")) != ModalResult::Yes)
        return;
    // The state is read again with the election's rows held: another station may have acted
    // while the question was open.
    switch (TElectionEvents::Close(eventRow_, Clock::Now())) {
    case TElectionEvents::Result::ShiftOpen:
        dialog->ShowWarning(QStringLiteral("Turno precisa ser fechado"));
        return;
    case TElectionEvents::Result::NotRunning:
        // Reads again to tell a finished election from one never started, and reloads the list so
        // another station's rows appear.
        dialog->ShowInformation(TCRUDVotacao::New()->IsElectionFinished()
                                    ? QStringLiteral("Eleição já foi encerrada.")
                                    : QStringLiteral("Eleição não foi iniciada"));
        LoadEvents();
        return;
    // AlreadyRunning is handled like Recorded: the close goes on to the tally.
    case TElectionEvents::Result::AlreadyRunning:
    case TElectionEvents::Result::Recorded:
        break;
    }
    dialog->ShowInformation(QStringLiteral("Eleição está finalizada"));
    // If the tally throws, close() is skipped and the window stays open with the close already
    // stored.
    MakeTallyPrintout();
    close();
}

void TFormIniciaEleicao::MakeTallyPrintout() {
    // The engine is never null here, since MakePrintout throws on every path that does not return
    // it. The tie is asked of the same engine that counted the printout.
    const auto engine = MakePrintout(TElectionPrintout::Tally());
    // The printout keeps its fixed lines; the tie is told once the tally has been read.
    if (engine->EmpateNoPrimeiroLugar())
        TMessageDialog::New()->ShowWarning(TApuracao::TextoEmpate);
}

// Only shows the file; it never makes one.
void TFormIniciaEleicao::ShowZeroReport() {
    if (!QFile::exists(TElectionPrintout::ZeroReport().FileName())) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    ShowPrintout(TElectionPrintout::ZeroReport().FileName());
}

void TFormIniciaEleicao::ShowTally() {
    // A closed election whose tally could not be saved at the close gets it now.
    if (!QFile::exists(TElectionPrintout::Tally().FileName()) &&
        TCRUDVotacao::New()->IsElectionFinished()) {
        MakeTallyPrintout();
        return;
    }
    // Reached only when the tally file exists or the election is not finished.
    if (!QFile::exists(TElectionPrintout::Tally().FileName())) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    ShowPrintout(TElectionPrintout::Tally().FileName());
}
