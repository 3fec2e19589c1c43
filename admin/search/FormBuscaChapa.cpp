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
    LabelTitulo->setText(QStringLiteral("CHAPAS / CANDIDATOS"));
    EditBuscar->setPlaceholderText(QStringLiteral("Buscar por descrição"));
    BitBtnInserir->setEnabled(false);
    BitBtnEditar->setEnabled(false);
    BitBtnExcluir->setEnabled(false);

    DBGridChapas = new QTableView(ContentPanel());
    DBGridChapas->setObjectName(QStringLiteral("DBGridChapas"));
    DataSourceChapas = new DataSetTableModel(this);
    DataSourceChapas->setObjectName(QStringLiteral("DataSourceChapas"));
    SetGrid(DBGridChapas, DataSourceChapas,
            {{QStringLiteral("ID"), QStringLiteral("ID")},
             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
             {QStringLiteral("NUMERO"), QStringLiteral("Número")}});
    EventGuard::Connect(DBGridChapas, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { DBGridChapasDblClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaChapa::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaChapa(owner));
}

void TFormBuscaChapa::FormCreate() {
    if (IsElectionFinished()) {
        RefuseAfterElection();
    } else if (!IsElectionRunning()) {
        BitBtnInserir->setEnabled(true);
        BitBtnEditar->setEnabled(true);
        BitBtnExcluir->setEnabled(true);
    }
    ConfigureList(QStringLiteral("Busca Chapas / Candidatos"));
    BitBtnBuscar->click();
}

void TFormBuscaChapa::DBGridChapasDblClick() {
    GridDblClick();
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
