/*
 * Lists the presiding officers and poll workers, searched by NOME, and edits them in
 * TFormCadastroMesario. Insert is on from construction, so new ones can still be added while the
 * election runs. Edit and delete are turned on only before the election starts. A finished
 * election turns insert off too, through RefuseAfterElection.
 */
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
    titleLabel_->setText(QStringLiteral("PRESIDENTE / MESÁRIO"));
    searchEdit_->setPlaceholderText(QStringLiteral("Buscar por nome"));
    // Only GateByPhase can turn this off, and only when the election has finished.
    insertButton_->setEnabled(true);
    editButton_->setEnabled(false);
    deleteButton_->setEnabled(false);

    pollWorkerGrid_ = new QTableView(ContentPanel());
    pollWorkerGrid_->setObjectName(QStringLiteral("DBGrid1"));
    pollWorkerRows_ = new DataSetTableModel(this);
    pollWorkerRows_->setObjectName(QStringLiteral("DataSourceMesario"));
    SetGrid(pollWorkerGrid_, pollWorkerRows_,
            {{QStringLiteral("ID"), QStringLiteral("Registro")},
             {QStringLiteral("SERIE"), QStringLiteral("Cargo - Série / Turma")},
             {QStringLiteral("NOME"), QStringLiteral("Nome do Eleitor")},
             {QStringLiteral("RA"), QStringLiteral("RA / RG")},
             {QStringLiteral("FUNCAO"), QStringLiteral("Função")}});
    EventGuard::Connect(pollWorkerGrid_, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { EditOnDoubleClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaMesario::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaMesario(owner));
}

void TFormBuscaMesario::FormCreate() {
    // Insert is left out of this list because it is already on; running leaves edit and delete
    // off.
    GateByPhase({editButton_, deleteButton_});
    ConfigureList(QStringLiteral("Busca Presidente / Mesário"));
    // The list opens with every poll worker shown, because the search text is still empty.
    searchButton_->click();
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
