/*
 * Edits one voter in a modal registry window. After the widgets are built, FormCreate sizes the
 * window and fills the fields from the row of id_. Save requires all four fields, checks the RA
 * with the voter rule and copies the fields into eleitor_. It then lets RegistrySave::Store run
 * either Insert or UpdateRegistration(id_), and closes with accept only on success.
 */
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
    // Example: year 1 gets classes A to H (1A to 1H, 8 entries), and years 2, 3 and 6 to 9 get A
    // to E (5 each, 30 in all). PF and FU follow, for 40 entries in this order.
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

    idEdit_ = RegistryFields::NewIdEdit(panel);
    classCombo_ =
        RegistryFields::NewEditableCombo(new QComboBox(panel), QStringLiteral("ComboBoxSERIE"), 2);
    classCombo_->insertItems(0, Series());
    // Inserting items into an empty combo makes the first one current and shows "1A". Index -1 and
    // an empty edit text start a new voter with no class chosen.
    classCombo_->setCurrentIndex(-1);
    classCombo_->setEditText(QString());
    nameEdit_ = RegistryFields::NewEdit(QStringLiteral("EditNOME"), 30, panel);
    raEdit_ = RegistryFields::NewEdit(QStringLiteral("EditRA"), 9, panel);
    digitEdit_ = RegistryFields::NewEdit(QStringLiteral("EditDIGITO"), 1, panel);

    RegistryFields::Add(grid, QStringLiteral("ID"), idEdit_, 0, 0);
    RegistryFields::Add(grid, QStringLiteral("Cargo - Série / Turma"), classCombo_, 0, 1);
    RegistryFields::Add(grid, QStringLiteral("Nome do Eleitor"), nameEdit_, 1, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("RA / RG"), raEdit_, 2, 0);
    RegistryFields::Add(grid, QStringLiteral("Dígito"), digitEdit_, 2, 1);
    grid->setRowStretch(6, 1);
    setTabOrder(classCombo_, nameEdit_);
    setTabOrder(nameEdit_, raEdit_);
    setTabOrder(raEdit_, digitEdit_);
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
        idEdit_->setText(row.FieldByName(QStringLiteral("ID")));
        // setEditText shows the stored SERIE even when it is not one of the listed classes.
        classCombo_->setEditText(row.FieldByName(QStringLiteral("SERIE")));
        nameEdit_->setText(row.FieldByName(QStringLiteral("NOME")));
        raEdit_->setText(row.FieldByName(QStringLiteral("RA")));
        digitEdit_->setText(row.FieldByName(QStringLiteral("DIGITO")));
    });
}

void TFormCadastroEleitores::GetRegisterForm() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterForm"), LibMessages::ms_get_register_form,
                          [this] {
                              // For an editable combo, currentText is the text in its edit, so a
                              // class typed outside the list is saved as typed.
                              eleitor_->SERIE = classCombo_->currentText();
                              eleitor_->NOME = nameEdit_->text();
                              eleitor_->RA = raEdit_->text();
                              eleitor_->DIGITO = digitEdit_->text();
                              // Only a new voter is written with it: an edit keeps the mark.
                              eleitor_->VOTOU = QStringLiteral("NAO");
                          });
}

void TFormCadastroEleitores::Save() {
    const std::shared_ptr<IFieldsConfigure> fields = TFieldsConfigure::New();
    // All four fields are checked in one chain, and any empty one stops the save before the RA
    // rule runs.
    fields->ValidateNotEmpty(classCombo_)
        .ValidateNotEmpty(nameEdit_)
        .ValidateNotEmpty(raEdit_)
        .ValidateNotEmpty(digitEdit_);
    if (fields->HasEmptyField())
        return;
    // The rule checks only the RA. A new voter passes 0 and an edited one passes its own ID, and a
    // refusal moves focus to the RA field.
    const QString problem = RegistrationRules::VoterProblem(raEdit_->text(), insert_ ? 0 : id_);
    if (!problem.isEmpty()) {
        TMessageDialog::New()->ShowWarning(problem);
        raEdit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // eleitor_ must be filled before the CRUD object is built from it on the next line.
    GetRegisterForm();
    const std::shared_ptr<ICRUDEleitor> crud = TCRUDEleitor::New(eleitor_);
    // change tells Store which kind of change is made, and the lambda below performs it.
    const auto change = insert_ ? RegistryPhase::Change::Insert : RegistryPhase::Change::Update;
    // crud is captured by reference and lives until Save returns.
    if (RegistrySave::Store(*crud, RegistryPhase::Registry::Voters, change, [this, &crud] {
            if (insert_)
                crud->Insert();
            else
                crud->UpdateRegistration(id_);
        }))
        accept();
}
