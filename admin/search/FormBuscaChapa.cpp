/*
 * Lists the slates, searched by DESCRICAO, with the columns ID, Descrição and Número, and edits
 * them in TFormCadastroChapas. The three record buttons start off. FormCreate turns them on only
 * when the election has not started, and shows the refusal once it has finished. Deletions pass
 * the Slates phase check in the base class.
 */
#include "admin/search/FormBuscaChapa.h"

#include "admin/registry/FormCadastroChapas.h"
#include "data/CRUDChapa.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TFormBuscaChapa::TFormBuscaChapa(QWidget* owner) : TFormBuscaPadrao(owner) {
    setObjectName(QStringLiteral("FormBuscaChapa"));
    titleLabel_->setText(QStringLiteral("CHAPAS / CANDIDATOS"));
    searchEdit_->setPlaceholderText(QStringLiteral("Buscar por descrição"));
    // The buttons stay off until GateByPhase in FormCreate decides their state.
    insertButton_->setEnabled(false);
    editButton_->setEnabled(false);
    deleteButton_->setEnabled(false);

    slateGrid_ = new QTableView(ContentPanel());
    slateGrid_->setObjectName(QStringLiteral("DBGridChapas"));
    slateRows_ = new DataSetTableModel(this);
    slateRows_->setObjectName(QStringLiteral("DataSourceChapas"));
    SetGrid(slateGrid_, slateRows_,
            {{QStringLiteral("ID"), QStringLiteral("ID")},
             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
             {QStringLiteral("NUMERO"), QStringLiteral("Número")}});
    EventGuard::Connect(slateGrid_, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { EditOnDoubleClick(); });
    // FormCreate runs after SetGrid because it searches into the grid's model.
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaChapa::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaChapa(owner));
}

void TFormBuscaChapa::FormCreate() {
    GateByPhase({insertButton_, editButton_, deleteButton_});
    ConfigureList(QStringLiteral("Busca Chapas / Candidatos"));
    // The click runs the base class's Search through its connection, so the list opens with every
    // row shown.
    searchButton_->click();
}

std::shared_ptr<ICRUD> TFormBuscaChapa::NewCRUD() {
    return TCRUDChapa::New(this);
}

QString TFormBuscaChapa::SearchColumn() const {
    return QStringLiteral("DESCRICAO");
}

void TFormBuscaChapa::OpenEditor(qint32 id, bool insert) {
    TFormCadastroChapas::New(this, id, insert)->Exibir();
}
