#include "admin/registry/FormCadastroEleitores.h"

#include "admin/registry/RegistryFields.h"
#include "admin/registry/RegistrySave.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
#include "data/CRUDEleitor.h"
#include "data/ModelEleitor.h"
#include "data/RegistrationRules.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

constexpr int DesignedHeight = 271;
constexpr int DesignedWidth = 435;

// Year and class letter, then teachers ("PF") and staff ("FU").
QStringList Series() {
    QStringList series;
    const auto addYear = [&series](char year, char lastClass) {
        for (char letter = 'A'; letter <= lastClass; ++letter)
            series << QString(QLatin1Char(year)) + QLatin1Char(letter);
    };
    addYear('1', 'H');
    for (char year : {'2', '3', '6', '7', '8', '9'})
        addYear(year, 'E');
    series << QStringLiteral("PF") << QStringLiteral("FU");
    return series;
}

} // namespace

TFormCadastroEleitores::TFormCadastroEleitores(QWidget* owner, qint32 id, bool insert)
    : TFormCadastroPadrao(owner), id_(id), insert_(insert),
      eleitor_(std::make_shared<TModelEleitor>()) {
    setObjectName(QStringLiteral("FormCadastroEleitores"));
    BuildControls();
    EventGuard::Run([this] { FormCreate(); });
}

TFormCadastroEleitores::~TFormCadastroEleitores() = default;

std::shared_ptr<IFormExibir> TFormCadastroEleitores::New(QWidget* owner, qint32 id, bool insert) {
    return FormExibir::Share<IFormExibir>(new TFormCadastroEleitores(owner, id, insert));
}

void TFormCadastroEleitores::BuildControls() {
    QWidget* panel = FieldsPanel();
    QGridLayout* grid = RegistryFields::NewGrid(panel);

    EditID = RegistryFields::NewIdEdit(panel);
    ComboBoxSERIE =
        RegistryFields::NewEditableCombo(new QComboBox(panel), QStringLiteral("ComboBoxSERIE"), 2);
    ComboBoxSERIE->insertItems(0, Series());
    ComboBoxSERIE->setCurrentIndex(-1);
    ComboBoxSERIE->setEditText(QString());
    EditNOME = RegistryFields::NewEdit(QStringLiteral("EditNOME"), 30, panel);
    EditRA = RegistryFields::NewEdit(QStringLiteral("EditRA"), 9, panel);
    EditDIGITO = RegistryFields::NewEdit(QStringLiteral("EditDIGITO"), 1, panel);

    RegistryFields::Add(grid, QStringLiteral("ID"), EditID, 0, 0);
    RegistryFields::Add(grid, QStringLiteral("Cargo - Série / Turma"), ComboBoxSERIE, 0, 1);
    RegistryFields::Add(grid, QStringLiteral("Nome do Eleitor"), EditNOME, 1, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("RA / RG"), EditRA, 2, 0);
    RegistryFields::Add(grid, QStringLiteral("Dígito"), EditDIGITO, 2, 1);
    grid->setRowStretch(6, 1);
    setTabOrder(ComboBoxSERIE, EditNOME);
    setTabOrder(EditNOME, EditRA);
    setTabOrder(EditRA, EditDIGITO);
}

void TFormCadastroEleitores::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Cadastro de Eleitores"), DesignedHeight,
                                          DesignedWidth, TBorderStyle::ToolWindow);
    GetRegisterDB();
}

void TFormCadastroEleitores::GetRegisterDB() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterDB"), LibMessages::ms_get_register, [this] {
        const std::shared_ptr<ICRUDEleitor> crud = TCRUDEleitor::New(this);
        crud->Read(id_);
        const DataSet row = crud->GetDataSet();
        if (row.IsEmpty())
            return;
        EditID->setText(row.FieldByName(QStringLiteral("ID")));
        ComboBoxSERIE->setEditText(row.FieldByName(QStringLiteral("SERIE")));
        EditNOME->setText(row.FieldByName(QStringLiteral("NOME")));
        EditRA->setText(row.FieldByName(QStringLiteral("RA")));
        EditDIGITO->setText(row.FieldByName(QStringLiteral("DIGITO")));
    });
}

void TFormCadastroEleitores::GetRegisterForm() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterForm"), LibMessages::ms_get_register_form,
                          [this] {
                              eleitor_->SERIE = ComboBoxSERIE->currentText();
                              eleitor_->NOME = EditNOME->text();
                              eleitor_->RA = EditRA->text();
                              eleitor_->DIGITO = EditDIGITO->text();
                              // Saved voters have not voted, also when an existing one is edited.
                              eleitor_->VOTOU = QStringLiteral("NAO");
                          });
}

void TFormCadastroEleitores::BitBtnSalvarClick() {
    const std::shared_ptr<IFieldsConfigure> fields = TFieldsConfigure::New();
    fields->ValidateNotEmpty(ComboBoxSERIE)
        .ValidateNotEmpty(EditNOME)
        .ValidateNotEmpty(EditRA)
        .ValidateNotEmpty(EditDIGITO);
    if (fields->HasEmptyField())
        return;
    const QString problem = RegistrationRules::VoterProblem(EditRA->text(), insert_ ? 0 : id_);
    if (!problem.isEmpty()) {
        TMessageDialog::New()->ShowWarning(problem);
        EditRA->setFocus(Qt::OtherFocusReason);
        return;
    }
    GetRegisterForm();
    RegistrySave::Store(*TCRUDEleitor::New(eleitor_), insert_, id_);
    accept();
}
