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
    LabelTitulo->setText(QStringLiteral("CADASTRO DA INSTITUIÇÃO"));
    BitBtnInserir->setEnabled(true);
    BitBtnEditar->setEnabled(false);
    BitBtnExcluir->setVisible(false);
    EditBuscar->setVisible(false);
    BitBtnBuscar->setVisible(false);

    DBGridInstituicao = new QTableView(ContentPanel());
    DBGridInstituicao->setObjectName(QStringLiteral("DBGridInstituicao"));
    DataSourceInstituicao = new DataSetTableModel(this);
    DataSourceInstituicao->setObjectName(QStringLiteral("DataSourceInstituicao"));
    SetGrid(DBGridInstituicao, DataSourceInstituicao,
            {{QStringLiteral("ID"), QStringLiteral("ID")},
             {QStringLiteral("DATA_CADASTRO"), QStringLiteral("Data Cadastro"), true},
             {QStringLiteral("NOME"), QStringLiteral("Nome Instituição")},
             {QStringLiteral("TITULO"), QStringLiteral("Título")},
             {QStringLiteral("CIDADE"), QStringLiteral("CIDADE")},
             {QStringLiteral("UF"), QStringLiteral("UF")},
             {QStringLiteral("RESPONSAVEL"), QStringLiteral("Responsável")},
             {QStringLiteral("EMAIL"), QStringLiteral("E-mail")},
             {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")}});
    EventGuard::Connect(DBGridInstituicao, &QTableView::doubleClicked, this,
                        [this](const QModelIndex&) { DBGridInstituicaoDblClick(); });
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormBuscaInstituicao::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBuscaInstituicao(owner));
}

void TFormBuscaInstituicao::FormCreate() {
    if (IsElectionFinished())
        RefuseAfterElection();
    else if (!IsElectionRunning())
        BitBtnEditar->setEnabled(true);
    ConfigureList(QStringLiteral("Cadastro da Instituição"));
    BitBtnBuscar->click();
    // There is one school.
    if (!Data().IsEmpty())
        BitBtnInserir->setEnabled(false);
}

void TFormBuscaInstituicao::DBGridInstituicaoDblClick() {
    GridDblClick();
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
