#include "admin/search/FormBuscaEleitores.h"

#include "admin/registry/FormCadastroEleitores.h"
#include "admin/reports/FormRelatorioEleitores.h"
#include "data/CRUDEleitor.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The search kinds, in the order ComboBoxTipoBusca offers them, and the column each searches.
struct SearchKind {
    QString caption;
    QString column;
};

const QList<SearchKind>& SearchKinds() {
    static const QList<SearchKind> kinds{
        {QStringLiteral("NOME DO ELEITOR"), QStringLiteral("NOME")},
        {QStringLiteral("CARGO - SÉRIE / TURMA"), QStringLiteral("SERIE")},
        {QStringLiteral("VOTOU"), QStringLiteral("VOTOU")}};
    return kinds;
}

} // namespace

TFormBuscaEleitores::TFormBuscaEleitores(QWidget* owner) : TFormBuscaPadrao(owner) {
    setObjectName(QStringLiteral("FormBuscaEleitores"));
    LabelTitulo->setText(QStringLiteral("ELEITORES"));
    BitBtnInserir->setEnabled(false);
    BitBtnEditar->setEnabled(false);
    BitBtnExcluir->setEnabled(false);

    auto* titleBar = static_cast<QHBoxLayout*>(Panel3->layout());
    titleBar->addStretch(1);
    titleBar->addWidget(new QLabel(QStringLiteral("Buscar por"), Panel3));
    ComboBoxTipoBusca = new QComboBox(Panel3);
    ComboBoxTipoBusca->setObjectName(QStringLiteral("ComboBoxTipoBusca"));
    for (const SearchKind& kind : SearchKinds())
        ComboBoxTipoBusca->addItem(kind.caption);
    ComboBoxTipoBusca->setCurrentIndex(0);
    ComboBoxTipoBusca->setMinimumWidth(200);
    titleBar->addWidget(ComboBoxTipoBusca);

    BitBtnImprimir = new QPushButton(QStringLiteral("Imprimir"), Panel2);
    BitBtnImprimir->setObjectName(QStringLiteral("BitBtnImprimir"));
    BitBtnImprimir->setMinimumWidth(96);
    BitBtnImprimir->setAutoDefault(false);
    ButtonBar()->insertWidget(ButtonBar()->indexOf(BitBtnExcluir) + 1, BitBtnImprimir);
    EventGuard::Connect(BitBtnImprimir, &QPushButton::clicked, this,
                        [this](bool) { BitBtnImprimirClick(); });

    DBGridEleitores = new QTableView(ContentPanel());
    DBGridEleitores->setObjectName(QStringLiteral("DBGridEleitores"));
    DataSourceEleitores = new DataSetTableModel(this);
    DataSourceEleitores->setObjectName(QStringLiteral("DataSourceEleitores"));
    SetGrid(DBGridEleitores, DataSourceEleitores,
            {{QStringLiteral("ID"), QStringLiteral("ID")},
             {QStringLiteral("SERIE"), QStringLiteral("Cargo - Série / Turma")},
             {QStringLiteral("NOME"), QStringLiteral("Nome do Eleitor")},
             {QStringLiteral("RA"), QStringLiteral("RA / RG")},
             {QStringLiteral("DIGITO"), QStringLiteral("Dígito")},
             {QStringLiteral("VOTOU"), QStringLiteral("Votou")}});
    EventGuard::Connect(DBGridEleitores, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { DBGridEleitoresDblClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaEleitores::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaEleitores(owner));
}

void TFormBuscaEleitores::FormCreate() {
    BitBtnBuscar->click();
    if (IsElectionFinished()) {
        RefuseAfterElection();
    } else if (!IsElectionRunning()) {
        BitBtnInserir->setEnabled(true);
        BitBtnEditar->setEnabled(true);
        BitBtnExcluir->setEnabled(true);
    }
    ConfigureList(QStringLiteral("Busca Eleitores"));
}

void TFormBuscaEleitores::DBGridEleitoresDblClick() {
    GridDblClick();
}

void TFormBuscaEleitores::BitBtnImprimirClick() {
    TFormRelatorioEleitores::New(this, Data(), LabelRodape()->text())->Exibir();
    reject();
}

std::shared_ptr<ICRUD> TFormBuscaEleitores::NewCRUD() {
    return TCRUDEleitor::New(this);
}

QString TFormBuscaEleitores::SearchColumn() const {
    const int kind = ComboBoxTipoBusca->currentIndex();
    return SearchKinds().value(kind < 0 ? 0 : kind).column;
}

void TFormBuscaEleitores::OpenEditor(qint32 id, bool insert) {
    TFormCadastroEleitores::New(this, id, insert)->Exibir();
}
