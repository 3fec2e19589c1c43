/*
 * Lists the single school record, with no search field, search button or delete button visible.
 * Insert starts enabled and edit starts disabled. FormCreate enables edit only before the election
 * starts, and after the election has finished it turns insert off through RefuseAfterElection. It
 * then runs one search with empty text and turns insert off if any row came back. Once a new
 * school is saved, the list closes.
 */
#include "admin/search/FormBuscaInstituicao.h"

#include "admin/registry/FormCadastroEscola.h"
#include "data/CRUDInstituicao.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TFormBuscaInstituicao::TFormBuscaInstituicao(QWidget* owner) : TFormBuscaPadrao(owner) {
    setObjectName(QStringLiteral("FormBuscaInstituicao"));
    titleLabel_->setText(QStringLiteral("CADASTRO DA INSTITUIÇÃO"));
    // Insert is on from the start, because creating the school does not depend on the election's
    // phase unless the election has finished.
    insertButton_->setEnabled(true);
    editButton_->setEnabled(false);
    deleteButton_->setVisible(false);
    searchEdit_->setVisible(false);
    // The hidden button still responds to click(), which FormCreate uses to load the rows with an
    // empty search text.
    searchButton_->setVisible(false);

    schoolGrid_ = new QTableView(ContentPanel());
    schoolGrid_->setObjectName(QStringLiteral("DBGridInstituicao"));
    schoolRows_ = new DataSetTableModel(this);
    schoolRows_->setObjectName(QStringLiteral("DataSourceInstituicao"));
    SetGrid(schoolGrid_, schoolRows_,
            {{QStringLiteral("ID"), QStringLiteral("ID")},
             {QStringLiteral("DATA_CADASTRO"), QStringLiteral("Data Cadastro"), true},
             {QStringLiteral("NOME"), QStringLiteral("Nome Instituição")},
             {QStringLiteral("TITULO"), QStringLiteral("Título")},
             {QStringLiteral("CIDADE"), QStringLiteral("CIDADE")},
             {QStringLiteral("UF"), QStringLiteral("UF")},
             {QStringLiteral("RESPONSAVEL"), QStringLiteral("Responsável")},
             {QStringLiteral("EMAIL"), QStringLiteral("E-mail")},
             {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")}});
    EventGuard::Connect(schoolGrid_, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { EditOnDoubleClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaInstituicao::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaInstituicao(owner));
}

void TFormBuscaInstituicao::FormCreate() {
    GateByPhase({editButton_});
    ConfigureList(QStringLiteral("Cadastro da Instituição"));
    // The search must run before the check below, since Data() holds its rows.
    searchButton_->click();
    // There is one school.
    if (!Data().IsEmpty())
        insertButton_->setEnabled(false);
}

std::shared_ptr<ICRUD> TFormBuscaInstituicao::NewCRUD() {
    return TCRUDInstituicao::New(this);
}

QString TFormBuscaInstituicao::SearchColumn() const {
    return QStringLiteral("NOME");
}

void TFormBuscaInstituicao::OpenEditor(qint32 id, bool insert) {
    TFormCadastroEscola::New(this, id, insert)->Exibir();
}
