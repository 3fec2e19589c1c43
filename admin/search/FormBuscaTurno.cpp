#include "admin/search/FormBuscaTurno.h"

#include "data/CRUDTurno.h"
#include "election/FormCadastroTurno.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

TFormBuscaTurno::TFormBuscaTurno(QWidget* owner) : TFormBuscaPadrao(owner) {
    setObjectName(QStringLiteral("FormBuscaTurno"));
    LabelTitulo->setText(QStringLiteral("TURNO"));
    BitBtnInserir->setEnabled(true);
    BitBtnEditar->setEnabled(true);
    BitBtnExcluir->setVisible(false);

    DBGrid1 = new QTableView(ContentPanel());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DataSourceTurno = new DataSetTableModel(this);
    DataSourceTurno->setObjectName(QStringLiteral("DataSourceTurno"));
    SetGrid(DBGrid1, DataSourceTurno,
            {{QStringLiteral("ID"), QStringLiteral("ID")},
             {QStringLiteral("PRESIDENTE"), QStringLiteral("Presidente")},
             {QStringLiteral("MESARIO"), QStringLiteral("Mesário")},
             {QStringLiteral("TURNO"), QStringLiteral("Turno")},
             {QStringLiteral("STATUS"), QStringLiteral("Status")}});
    EventGuard::Connect(DBGrid1, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { DBGrid1DblClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaTurno::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaTurno(owner));
}

void TFormBuscaTurno::FormCreate() {
    // One open shift at a time.
    if (TCRUDTurno::New(this)->IsShiftOpen())
        BitBtnInserir->setEnabled(false);
    ConfigureList(QStringLiteral("Busca Turno"));
    BitBtnBuscar->click();
}

void TFormBuscaTurno::DBGrid1DblClick() {
    GridDblClick();
}

std::shared_ptr<ICRUD> TFormBuscaTurno::NewCRUD() {
    return TCRUDTurno::New(this);
}

QString TFormBuscaTurno::SearchColumn() const {
    return QStringLiteral("PRESIDENTE");
}

void TFormBuscaTurno::OpenEditor(qint32 id, bool insert) {
    TFormCadastroTurno::New(this, id, insert)->Exibir();
}
