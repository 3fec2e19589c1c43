#include "admin/search/FormBuscaMesario.h"

#include "admin/registry/FormCadastroMesario.h"
#include "data/CRUDMesario.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TFormBuscaMesario::TFormBuscaMesario(QWidget* owner) : TFormBuscaPadrao(owner) {
    setObjectName(QStringLiteral("FormBuscaMesario"));
    LabelTitulo->setText(QStringLiteral("PRESIDENTE / MESÁRIO"));
    EditBuscar->setPlaceholderText(QStringLiteral("Buscar por nome"));
    BitBtnInserir->setEnabled(true);
    BitBtnEditar->setEnabled(false);
    BitBtnExcluir->setEnabled(false);

    DBGrid1 = new QTableView(ContentPanel());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DataSourceMesario = new DataSetTableModel(this);
    DataSourceMesario->setObjectName(QStringLiteral("DataSourceMesario"));
    SetGrid(DBGrid1, DataSourceMesario,
            {{QStringLiteral("ID"), QStringLiteral("Registro")},
             {QStringLiteral("SERIE"), QStringLiteral("Cargo - Série / Turma")},
             {QStringLiteral("NOME"), QStringLiteral("Nome do Eleitor")},
             {QStringLiteral("RA"), QStringLiteral("RA / RG")},
             {QStringLiteral("FUNCAO"), QStringLiteral("Função")}});
    EventGuard::Connect(DBGrid1, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { DBGrid1DblClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaMesario::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaMesario(owner));
}

void TFormBuscaMesario::FormCreate() {
    if (IsElectionFinished()) {
        RefuseAfterElection();
    } else if (!IsElectionRunning()) {
        BitBtnEditar->setEnabled(true);
        BitBtnExcluir->setEnabled(true);
    }
    ConfigureList(QStringLiteral("Busca Presidente / Mesário"));
    BitBtnBuscar->click();
}

void TFormBuscaMesario::DBGrid1DblClick() {
    GridDblClick();
}

std::shared_ptr<ICRUD> TFormBuscaMesario::NewCRUD() {
    return TCRUDMesario::New(this);
}

QString TFormBuscaMesario::SearchColumn() const {
    return QStringLiteral("NOME");
}

void TFormBuscaMesario::OpenEditor(qint32 id, bool insert) {
    TFormCadastroMesario::New(this, id, insert)->Exibir();
}
