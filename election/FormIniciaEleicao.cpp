#include "election/FormIniciaEleicao.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "data/CRUDTurno.h"
#include "data/CRUDVotacao.h"
#include "data/ModelVotacao.h"
#include "election/Apuracao.h"
#include "election/ElectionEvents.h"
#include "election/ElectionPrintout.h"
#include "election/reports/FormRelatorioResultado.h"
#include "election/results/ResultPanel.h"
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

const QString Caption = QStringLiteral("Iniciar / Encerrar Eleição");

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
    ~TitleRestorer() { label_->setText(Caption); }
    TitleRestorer(const TitleRestorer&) = delete;
    TitleRestorer& operator=(const TitleRestorer&) = delete;

private:
    QLabel* label_;
};

} // namespace

TFormIniciaEleicao::TFormIniciaEleicao(QWidget* owner)
    : TFormPadrao(owner), FVotacao(std::make_shared<TModelVotacao>()),
      _query(TQuery::NewInstance()), ZQuery1(new TQueryComponent(this)) {
    setObjectName(QStringLiteral("FormIniciaEleicao"));
    ZQuery1->setObjectName(QStringLiteral("ZQuery1"));

    auto* layout = new QGridLayout(ContentPanel());
    layout->setContentsMargins(10, 8, 10, 4);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(6);

    LabelTitulo = new QLabel(Caption, ContentPanel());
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont titleFont = LabelTitulo->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    LabelTitulo->setFont(titleFont);
    layout->addWidget(LabelTitulo, 0, 0, 1, 2);

    DBGrid1 = new QTableView(ContentPanel());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DataSource1 = new DataSetTableModel(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTableModel::Bind(DBGrid1, DataSource1);
    layout->addWidget(DBGrid1, 1, 0);

    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(6);
    BitBtnZeresima =
        NewButton(QStringLiteral("BitBtnZeresima"), QStringLiteral("Iniciar / Zerésima"), this);
    BitBtnIniciar = NewButton(QStringLiteral("BitBtnIniciar"), QStringLiteral("Iniciar"), this);
    BitBtnIniciar->hide();
    BitBtnEncerrar = NewButton(QStringLiteral("BitBtnEncerrar"), QStringLiteral("Encerrar"), this);
    BitBtnVisualizarZeresima = NewButton(QStringLiteral("BitBtnVisualizarZeresima"),
                                         QStringLiteral("Visualizar Zerésima"), this);
    BitBtnVisualizarApuracao = NewButton(QStringLiteral("BitBtnVisualizarApuracao"),
                                         QStringLiteral("Visualizar Apuração"), this);
    for (QPushButton* button : {BitBtnZeresima, BitBtnIniciar, BitBtnEncerrar,
                                BitBtnVisualizarZeresima, BitBtnVisualizarApuracao}) {
        button->setParent(ContentPanel());
        button->setMinimumWidth(170);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    EventGuard::Connect(BitBtnZeresima, &QPushButton::clicked, this,
                        [this](bool) { BitBtnZeresimaClick(); });
    EventGuard::Connect(BitBtnIniciar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnIniciarClick(); });
    EventGuard::Connect(BitBtnEncerrar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnEncerrarClick(); });
    EventGuard::Connect(BitBtnVisualizarZeresima, &QPushButton::clicked, this,
                        [this](bool) { BitBtnVisualizarZeresimaClick(); });
    EventGuard::Connect(BitBtnVisualizarApuracao, &QPushButton::clicked, this,
                        [this](bool) { BitBtnVisualizarApuracaoClick(); });

    EventGuard::Run([this] { FormCreate(); });
}

TFormIniciaEleicao::~TFormIniciaEleicao() = default;

std::shared_ptr<IFormExibir> TFormIniciaEleicao::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormIniciaEleicao(owner));
}

void TFormIniciaEleicao::FormCreate() {
    if (TCRUDVotacao::New()->IsElectionRunning()) {
        BitBtnZeresima->setEnabled(false);
        BitBtnIniciar->setEnabled(false);
    }
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(), Caption, 290, 630,
                                          TBorderStyle::Dialog);
    TDBGridsConfigure::New(DBGrid1, true)
        ->SetColumnTitle(QStringLiteral("DATA_HORA"), QStringLiteral("Data / Hora"))
        .SetColumnTitle(QStringLiteral("SITUACAO"), QStringLiteral("Situação"))
        .Configure(DataSource1, true);
    LoadEvents();
}

void TFormIniciaEleicao::LoadEvents() {
    DataSource1->SetDataSet(
        TQuery::New()
            ->SQL(QStringLiteral("select DATA_HORA, SITUACAO from votacao where SITUACAO <> ''"))
            .Open()
            .DataSet());
}

std::shared_ptr<IApuracao> TFormIniciaEleicao::Imprimir(const TElectionPrintout& printout) {
    const TElectionPrintout::School school = TElectionPrintout::ReadSchool(*_query);
    std::shared_ptr<IApuracao> engine;
    {
        TitleRestorer restorer(LabelTitulo);
        LabelTitulo->setText(QStringLiteral("Aguarde..."));
        LabelTitulo->repaint();
        engine = TApuracao::New(ZQuery1);
        const QStringList lines = printout.Compose(school, *engine, Clock::Now());
        // A figure that failed stood in as 0: such a printout would not add up.
        if (engine->HouveErro())
            throw QuorvixError(QStringLiteral("A contagem dos votos falhou; o arquivo \"") +
                               printout.FileName() + QStringLiteral("\" não foi gravado."));
        printout.Save(lines);
        SalvarDocumentos(printout);
        VisualizarPainel(printout.FileName());
    }
    LoadEvents();
    return engine;
}

void TFormIniciaEleicao::SalvarDocumentos(const TElectionPrintout& printout) {
    const auto kind = printout.FileName() == TElectionPrintout::ZeroReport().FileName()
                          ? TResultDocument::Kind::Zeresima
                          : TResultDocument::Kind::Apuracao;
    // The printout itself is saved; its PDF can be made again from it, so a failure here is told
    // and the election goes on.
    try {
        TFormRelatorioResultado::SalvarNaPasta(kind);
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowWarning(
            QStringLiteral("O arquivo \"") + printout.FileName() +
            QStringLiteral("\" foi gravado, mas o documento em PDF não: ") + ErrorText(error));
    }
}

void TFormIniciaEleicao::VisualizarPainel(const QString& fileName) {
    if (!QFile::exists(fileName))
        return;
    ResultPanel::Show(this, fileName == TElectionPrintout::ZeroReport().FileName()
                                ? TResultDocument::Kind::Zeresima
                                : TResultDocument::Kind::Apuracao);
}

void TFormIniciaEleicao::BitBtnZeresimaClick() {
    const auto dialog = TMessageDialog::New();
    if (!TCRUDTurno::New()->IsShiftOpen()) {
        dialog->ShowInformation(QStringLiteral("Turno precisa ser aberto"));
        return;
    }
    const auto votacao = TCRUDVotacao::New();
    if (votacao->IsElectionFinished()) {
        Imprimir(TElectionPrintout::ZeroReport());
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
    Imprimir(TElectionPrintout::ZeroReport());
    BitBtnIniciarClick();
    close();
}

void TFormIniciaEleicao::BitBtnIniciarClick() {
    if (TElectionEvents::Start(FVotacao, Clock::Now()) == TElectionEvents::Result::AlreadyRunning) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Eleição já foi iniciada."));
        return;
    }
    TMessageDialog::New()->ShowInformation(QStringLiteral("Eleição foi iniciada"));
    close();
}

void TFormIniciaEleicao::BitBtnEncerrarClick() {
    const auto dialog = TMessageDialog::New();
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
    switch (TElectionEvents::Close(FVotacao, Clock::Now())) {
    case TElectionEvents::Result::ShiftOpen:
        dialog->ShowWarning(QStringLiteral("Turno precisa ser fechado"));
        return;
    case TElectionEvents::Result::NotRunning:
        dialog->ShowInformation(TCRUDVotacao::New()->IsElectionFinished()
                                    ? QStringLiteral("Eleição já foi encerrada.")
                                    : QStringLiteral("Eleição não foi iniciada"));
        LoadEvents();
        return;
    case TElectionEvents::Result::AlreadyRunning:
    case TElectionEvents::Result::Recorded:
        break;
    }
    dialog->ShowInformation(QStringLiteral("Eleição está finalizada"));
    ImprimirApuracao();
    close();
}

void TFormIniciaEleicao::ImprimirApuracao() {
    const auto engine = Imprimir(TElectionPrintout::Tally());
    // The printout keeps its fixed lines; the tie is told once the tally has been read.
    if (engine->EmpateNoPrimeiroLugar())
        TMessageDialog::New()->ShowWarning(TApuracao::TextoEmpate);
}

void TFormIniciaEleicao::BitBtnVisualizarZeresimaClick() {
    if (!QFile::exists(TElectionPrintout::ZeroReport().FileName())) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    VisualizarPainel(TElectionPrintout::ZeroReport().FileName());
}

void TFormIniciaEleicao::BitBtnVisualizarApuracaoClick() {
    // A closed election whose tally could not be saved at the close gets it now.
    if (!QFile::exists(TElectionPrintout::Tally().FileName()) &&
        TCRUDVotacao::New()->IsElectionFinished()) {
        ImprimirApuracao();
        return;
    }
    if (!QFile::exists(TElectionPrintout::Tally().FileName())) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    VisualizarPainel(TElectionPrintout::Tally().FileName());
}
