/*
 * Shows the shifts as a search list built on TFormBuscaPadrao. The constructor sets the title and
 * buttons and builds a five-column grid, then runs FormCreate under EventGuard. FormCreate turns
 * insertion off while a shift is open, configures the list and runs the first search. The
 * overrides give the base class its data access, the PRESIDENTE search column and the shift editor
 * to open.
 */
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
    titleLabel_->setText(QStringLiteral("TURNO"));
    insertButton_->setEnabled(true);
    editButton_->setEnabled(true);
    deleteButton_->setVisible(false);

    shiftGrid_ = new QTableView(ContentPanel());
    shiftGrid_->setObjectName(QStringLiteral("DBGrid1"));
    shiftRows_ = new DataSetTableModel(this);
    shiftRows_->setObjectName(QStringLiteral("DataSourceTurno"));
    // Each pair is a field and its title, and the grid shows them in this order.
    SetGrid(shiftGrid_, shiftRows_,
            {{QStringLiteral("ID"), QStringLiteral("ID")},
             {QStringLiteral("PRESIDENTE"), QStringLiteral("Presidente")},
             {QStringLiteral("MESARIO"), QStringLiteral("Mesário")},
             {QStringLiteral("TURNO"), QStringLiteral("Turno")},
             {QStringLiteral("STATUS"), QStringLiteral("Status")}});
    // A double-click goes through EditOnDoubleClick, so it opens the editor the same way the edit
    // button does.
    EventGuard::Connect(shiftGrid_, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { EditOnDoubleClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaTurno::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaTurno(owner));
}

void TFormBuscaTurno::FormCreate() {
    // One open shift at a time.
    if (TCRUDTurno::New(this)->IsShiftOpen())
        insertButton_->setEnabled(false);
    ConfigureList(QStringLiteral("Busca Turno"));
    // Clicking search fills the grid as soon as the form opens, after the list has been
    // configured.
    searchButton_->click();
}

std::shared_ptr<ICRUD> TFormBuscaTurno::NewCRUD() {
    return TCRUDTurno::New(this);
}

QString TFormBuscaTurno::SearchColumn() const {
    return QStringLiteral("PRESIDENTE");
}

void TFormBuscaTurno::OpenEditor(qint32 id, bool insert) {
    // The insert flag is passed on unchanged, so one editor serves both new and existing shifts.
    TFormCadastroTurno::New(this, id, insert)->Exibir();
}
