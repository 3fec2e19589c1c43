/*
 * Lists the voters and adds two controls to the base window: a "Buscar por" combo in the title
 * bar, which picks the searched column, and an "Imprimir" button that prints the signature list of
 * the rows found. SearchKinds ties each combo index to a column, so the combo's items must be
 * filled from that list in the same order. Unlike the other lists, FormCreate searches before
 * gating the buttons by the election's phase.
 */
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

// The search kinds, in the order searchKindCombo_ offers them, and the column each searches.
struct SearchKind {
    QString caption;
    QString column;
};

// Built once on first use. The combo's indexes map directly onto this list, for example index 2
// gives "VOTOU".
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
    titleLabel_->setText(QStringLiteral("ELEITORES"));
    insertButton_->setEnabled(false);
    editButton_->setEnabled(false);
    deleteButton_->setEnabled(false);

    // The cast relies on the base constructor giving titleBar_ a QHBoxLayout. The stretch pushes
    // the combo to the right of the title.
    auto* titleBar = static_cast<QHBoxLayout*>(titleBar_->layout());
    titleBar->addStretch(1);
    titleBar->addWidget(new QLabel(QStringLiteral("Buscar por"), titleBar_));
    searchKindCombo_ = new QComboBox(titleBar_);
    searchKindCombo_->setObjectName(QStringLiteral("ComboBoxTipoBusca"));
    for (const SearchKind& kind : SearchKinds())
        searchKindCombo_->addItem(kind.caption);
    searchKindCombo_->setCurrentIndex(0);
    searchKindCombo_->setMinimumWidth(200);
    titleBar->addWidget(searchKindCombo_);

    printButton_ = new QPushButton(QStringLiteral("Imprimir"), bottomBar_);
    printButton_->setObjectName(QStringLiteral("BitBtnImprimir"));
    printButton_->setMinimumWidth(96);
    // Not a default button, so Enter stays with the search field's filter.
    printButton_->setAutoDefault(false);
    // Inserted right after "Excluir", so the print button comes before the stretch that separates
    // the record buttons from the search field.
    ButtonBar()->insertWidget(ButtonBar()->indexOf(deleteButton_) + 1, printButton_);
    EventGuard::Connect(printButton_, &QPushButton::clicked, this,
                        [this](bool) { PrintSignatureList(); });

    voterGrid_ = new QTableView(ContentPanel());
    voterGrid_->setObjectName(QStringLiteral("DBGridEleitores"));
    voterRows_ = new DataSetTableModel(this);
    voterRows_->setObjectName(QStringLiteral("DataSourceEleitores"));
    SetGrid(voterGrid_, voterRows_,
            {{QStringLiteral("ID"), QStringLiteral("ID")},
             {QStringLiteral("SERIE"), QStringLiteral("Cargo - Série / Turma")},
             {QStringLiteral("NOME"), QStringLiteral("Nome do Eleitor")},
             {QStringLiteral("RA"), QStringLiteral("RA / RG")},
             {QStringLiteral("DIGITO"), QStringLiteral("Dígito")},
             {QStringLiteral("VOTOU"), QStringLiteral("Votou")}});
    EventGuard::Connect(voterGrid_, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { EditOnDoubleClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaEleitores::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaEleitores(owner));
}

void TFormBuscaEleitores::FormCreate() {
    // The search runs first, so the grid and the count are filled before the phase gate can show
    // its message.
    searchButton_->click();
    GateByPhase({insertButton_, editButton_, deleteButton_});
    ConfigureList(QStringLiteral("Busca Eleitores"));
}

void TFormBuscaEleitores::PrintSignatureList() {
    // The report gets the current rows and the footer label's text; once its preview returns,
    // reject() closes this list.
    TFormRelatorioEleitores::New(this, Data(), LabelRodape()->text())->Exibir();
    reject();
}

std::shared_ptr<ICRUD> TFormBuscaEleitores::NewCRUD() {
    return TCRUDEleitor::New(this);
}

QString TFormBuscaEleitores::SearchColumn() const {
    const int kind = searchKindCombo_->currentIndex();
    // An index of -1 (no item chosen) falls back to the name search. An index outside the list
    // would give an empty column through value().
    return SearchKinds().value(kind < 0 ? 0 : kind).column;
}

void TFormBuscaEleitores::OpenEditor(qint32 id, bool insert) {
    TFormCadastroEleitores::New(this, id, insert)->Exibir();
}
