#include "admin/registry/FormCadastroMesario.h"

#include "admin/registry/RegistryFields.h"
#include "admin/registry/RegistrySave.h"
#include "core/Errors.h"
#include "core/LibMessages.h"
#include "data/CRUDEleitor.h"
#include "data/CRUDMesario.h"
#include "data/ModelMesario.h"
#include "election/base/DropDownComboBox.h"
#include "widgets/ComboBoxUtils.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>

namespace {

constexpr int DesignedHeight = 285;
constexpr int DesignedWidth = 434;

// The voter a typed name stands for among the voters whose name contains it: the one with
// exactly that name, otherwise the first found.
int VoterRow(const DataSet& voters, const QString& name) {
    for (int row = 0; row < voters.RecordCount(); ++row) {
        if (voters.Value(row, QStringLiteral("NOME")).toString() == name)
            return row;
    }
    return voters.IsEmpty() ? -1 : 0;
}

} // namespace

TFormCadastroMesario::TFormCadastroMesario(QWidget* owner, qint32 id, bool insert)
    : TFormCadastroPadrao(owner), id_(id), insert_(insert),
      mesario_(std::make_shared<TModelMesario>()) {
    setObjectName(QStringLiteral("FormCadastroMesario"));
    BuildControls();
    EventGuard::Run([this] { FormCreate(); });
}

TFormCadastroMesario::~TFormCadastroMesario() {
    // No leave handler while the window is being taken apart.
    ComboBoxNOME->removeEventFilter(this);
}

std::shared_ptr<IFormExibir> TFormCadastroMesario::New(QWidget* owner, qint32 id, bool insert) {
    return FormExibir::Share<IFormExibir>(new TFormCadastroMesario(owner, id, insert));
}

void TFormCadastroMesario::BuildControls() {
    QWidget* panel = FieldsPanel();
    QGridLayout* grid = RegistryFields::NewGrid(panel);

    EditID = RegistryFields::NewIdEdit(panel);
    ComboBoxNOME = new TDropDownComboBox(panel);
    RegistryFields::NewEditableCombo(ComboBoxNOME, QStringLiteral("ComboBoxNOME"), 30);
    EditRA = RegistryFields::NewEdit(QStringLiteral("EditRA"), 12, panel);
    EditSERIE = RegistryFields::NewEdit(QStringLiteral("EditSERIE"), 2, panel);
    ComboBoxFUNCAO = new QComboBox(panel);
    ComboBoxFUNCAO->setObjectName(QStringLiteral("ComboBoxFUNCAO"));
    ComboBoxFUNCAO->addItems({QStringLiteral("MESARIO"), QStringLiteral("PRESIDENTE")});
    ComboBoxFUNCAO->setCurrentIndex(-1);

    RegistryFields::Add(grid, QStringLiteral("ID"), EditID, 0, 0);
    RegistryFields::Add(grid, QStringLiteral("Nome do Eleitor"), ComboBoxNOME, 1, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("RA / RG"), EditRA, 2, 0);
    RegistryFields::Add(grid, QStringLiteral("Cargo - Série / Turma"), EditSERIE, 2, 1);
    RegistryFields::Add(grid, QStringLiteral("Função"), ComboBoxFUNCAO, 3, 0);
    grid->setRowStretch(8, 1);
    setTabOrder(ComboBoxNOME, EditRA);
    setTabOrder(EditRA, EditSERIE);
    setTabOrder(EditSERIE, ComboBoxFUNCAO);

    EventGuard::Connect(ComboBoxNOME, &TDropDownComboBox::DropDown, this,
                        [this] { ComboBoxNOMEDropDown(); });
    ComboBoxNOME->installEventFilter(this);
}

bool TFormCadastroMesario::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBoxNOME && event->type() == QEvent::FocusOut) {
        // Opening the list or a dialog takes the focus for a while: that is not leaving the
        // field for another one.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            EventGuard::Run([this] { ComboBoxNOMEExit(); });
    }
    return TFormCadastroPadrao::eventFilter(watched, event);
}

void TFormCadastroMesario::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Cadastro de Presidente / Mesários"),
                                          DesignedHeight, DesignedWidth, TBorderStyle::ToolWindow);
    GetRegisterDB();
}

void TFormCadastroMesario::GetRegisterDB() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterDB"), LibMessages::ms_get_register, [this] {
        const std::shared_ptr<ICRUDMesario> crud = TCRUDMesario::New(this);
        crud->Read(id_);
        // This table only logs a failed read and keeps the rows of an earlier one.
        if (!crud->LastError().isEmpty())
            throw QuorvixError(crud->LastError());
        const DataSet row = crud->GetDataSet();
        if (row.IsEmpty())
            return;
        EditID->setText(row.FieldByName(QStringLiteral("ID")));
        ComboBoxNOME->setEditText(row.FieldByName(QStringLiteral("NOME")));
        EditRA->setText(row.FieldByName(QStringLiteral("RA")));
        EditSERIE->setText(row.FieldByName(QStringLiteral("SERIE")));
        ComboBoxFUNCAO->setCurrentIndex(
            ComboBoxFUNCAO->findText(row.FieldByName(QStringLiteral("FUNCAO"))));
    });
}

void TFormCadastroMesario::GetRegisterForm() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterForm"), LibMessages::ms_get_register_form,
                          [this] {
                              mesario_->NOME = ComboBoxNOME->currentText();
                              mesario_->RA = EditRA->text();
                              mesario_->SERIE = EditSERIE->text();
                              mesario_->FUNCAO = ComboBoxFUNCAO->currentText();
                          });
}

void TFormCadastroMesario::BitBtnSalvarClick() {
    const std::shared_ptr<IFieldsConfigure> fields = TFieldsConfigure::New();
    fields->ValidateNotEmpty(ComboBoxNOME).ValidateNotEmpty(ComboBoxFUNCAO);
    if (fields->HasEmptyField())
        return;
    GetRegisterForm();
    RegistrySave::Store(*TCRUDMesario::New(mesario_), insert_, id_);
    accept();
}

void TFormCadastroMesario::ComboBoxNOMEDropDown() {
    // Filling the list replaces the text typed so far; keep it.
    const QString typed = ComboBoxNOME->currentText();
    TComboBoxUtils::New()->FillFromTable(ComboBoxNOME, QStringLiteral("eleitores"),
                                         QStringLiteral("NOME"));
    ComboBoxNOME->setEditText(typed);
}

void TFormCadastroMesario::ComboBoxNOMEExit() {
    const QString name = ComboBoxNOME->currentText();
    DataSet found;
    // An empty name would match every voter; it is no voter's name.
    if (!name.isEmpty()) {
        const std::shared_ptr<ICRUDEleitor> voters = TCRUDEleitor::New(this);
        voters->Read(QStringLiteral("NOME"), name);
        found = voters->GetDataSet();
    }
    const int row = VoterRow(found, name);
    EditRA->setText(found.Value(row, QStringLiteral("RA")).toString());
    EditSERIE->setText(found.Value(row, QStringLiteral("SERIE")).toString());
}
