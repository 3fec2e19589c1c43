/*
 * Edits one presiding officer or poll worker record in a modal registry window. The constructor
 * builds the grid of fields, then FormCreate sizes the window and GetRegisterDB loads the row for
 * id_ into the controls. The name combo box refills its list with voters' names each time it drops
 * down. Leaving it for another field looks that voter up and copies RA and class into their
 * fields. Save checks that name and role are filled, copies the controls into mesario_ through
 * GetRegisterForm and stores it with RegistrySave::Store, closing the window only when that
 * returns true.
 */
#include "admin/registry/FormCadastroMesario.h"

#include "admin/registry/RegistryFields.h"
#include "admin/registry/RegistrySave.h"
#include "core/Errors.h"
#include "core/LibMessages.h"
#include "data/CRUDEleitor.h"
#include "data/CRUDMesario.h"
#include "data/ColumnValues.h"
#include "data/ModelMesario.h"
#include "forms/DropDownComboBox.h"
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

// Height and width handed to ConfigureForm in FormCreate.
constexpr int DesignedHeight = 285;
constexpr int DesignedWidth = 434;

// The voter a typed name stands for among the voters whose name contains it: the one with
// exactly that name, otherwise the first found.
int VoterRow(const DataSet& voters, const QString& name) {
    // An exact match wins over the first row found: with rows "ANA PAULA" and "ANA", typing "ANA"
    // gives row 1, while "AN" with no exact match gives row 0.
    for (int row = 0; row < voters.RecordCount(); ++row) {
        if (voters.Value(row, QStringLiteral("NOME")).toString() == name)
            return row;
    }
    // -1 when nothing was found, which includes the empty dataset CopyVoterDetails keeps for an
    // empty name.
    return voters.IsEmpty() ? -1 : 0;
}

} // namespace

// mesario_ exists from construction on, so GetRegisterForm always has a model to fill.
TFormCadastroMesario::TFormCadastroMesario(QWidget* owner, qint32 id, bool insert)
    : TFormCadastroPadrao(owner), id_(id), insert_(insert),
      mesario_(std::make_shared<TModelMesario>()) {
    setObjectName(QStringLiteral("FormCadastroMesario"));
    BuildControls();
    // FormCreate runs only after BuildControls, because GetRegisterDB writes into the controls it
    // creates.
    EventGuard::Run([this] { FormCreate(); });
}

TFormCadastroMesario::~TFormCadastroMesario() {
    // No leave handler while the window is being taken apart.
    nameCombo_->removeEventFilter(this);
}

// Callers get the IFormExibir interface and show the window modally through Exibir.
std::shared_ptr<IFormExibir> TFormCadastroMesario::New(QWidget* owner, qint32 id, bool insert) {
    return FormExibir::Share<IFormExibir>(new TFormCadastroMesario(owner, id, insert));
}

void TFormCadastroMesario::BuildControls() {
    QWidget* panel = FieldsPanel();
    QGridLayout* grid = RegistryFields::NewGrid(panel);

    idEdit_ = RegistryFields::NewIdEdit(panel);
    // The drop-down combo box gives the DropDown signal that refills the list below.
    nameCombo_ = new TDropDownComboBox(panel);
    RegistryFields::NewEditableCombo(nameCombo_, QStringLiteral("ComboBoxNOME"), 30);
    raEdit_ = RegistryFields::NewEdit(QStringLiteral("EditRA"), 12, panel);
    classEdit_ = RegistryFields::NewEdit(QStringLiteral("EditSERIE"), 2, panel);
    roleCombo_ = new QComboBox(panel);
    roleCombo_->setObjectName(QStringLiteral("ComboBoxFUNCAO"));
    roleCombo_->addItems({QStringLiteral("MESARIO"), QStringLiteral("PRESIDENTE")});
    // With no role chosen, the ValidateNotEmpty check in Save stops a new record until one is
    // picked.
    roleCombo_->setCurrentIndex(-1);

    RegistryFields::Add(grid, QStringLiteral("ID"), idEdit_, 0, 0);
    // Logical rows become grid row pairs (RegistryFields::Add), so the name spans two columns in
    // grid rows 2 and 3.
    RegistryFields::Add(grid, QStringLiteral("Nome do Eleitor"), nameCombo_, 1, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("RA / RG"), raEdit_, 2, 0);
    RegistryFields::Add(grid, QStringLiteral("Cargo - Série / Turma"), classEdit_, 2, 1);
    RegistryFields::Add(grid, QStringLiteral("Função"), roleCombo_, 3, 0);
    // Role is logical row 3, which is grid rows 6 and 7, so grid row 8 is the first empty one;
    // stretching it keeps the fields at the top.
    grid->setRowStretch(8, 1);
    setTabOrder(nameCombo_, raEdit_);
    setTabOrder(raEdit_, classEdit_);
    setTabOrder(classEdit_, roleCombo_);

    // Refilling on every drop-down lists voters added since the window opened.
    EventGuard::Connect(nameCombo_, &TDropDownComboBox::DropDown, this,
                        [this] { FillVoterNames(); });
    // The filter catches the name field's focus-out; the destructor removes it.
    nameCombo_->installEventFilter(this);
}

bool TFormCadastroMesario::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameCombo_ && event->type() == QEvent::FocusOut) {
        // Opening the list or a dialog takes the focus for a while: that is not leaving the
        // field for another one.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A mouse click or Tab into another field copies the voter's details, while opening the
        // list (PopupFocusReason) or switching windows (ActiveWindowFocusReason) does not.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            EventGuard::Run([this] { CopyVoterDetails(); });
    }
    // The event always goes on to the base filter, so the combo box still handles its focus-out.
    return TFormCadastroPadrao::eventFilter(watched, event);
}

void TFormCadastroMesario::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Cadastro de Presidente / Mesários"),
                                          DesignedHeight, DesignedWidth, TBorderStyle::ToolWindow);
    GetRegisterDB();
}

void TFormCadastroMesario::GetRegisterDB() {
    // A failure is logged under "GetRegisterDB" and shown with ms_get_register; fields set before
    // it keep their text.
    RegistrySave::Guarded(QStringLiteral("GetRegisterDB"), LibMessages::ms_get_register, [this] {
        const std::shared_ptr<ICRUDMesario> crud = TCRUDMesario::New(this);
        crud->Read(id_);
        // This table only logs a failed read and keeps the rows of an earlier one.
        if (!crud->LastError().isEmpty())
            throw QuorvixError(crud->LastError());
        const DataSet row = crud->GetDataSet();
        // No row for id_ leaves every field blank.
        if (row.IsEmpty())
            return;
        idEdit_->setText(row.FieldByName(QStringLiteral("ID")));
        // The list is only filled on drop-down, so the stored name goes in as edit text.
        nameCombo_->setEditText(row.FieldByName(QStringLiteral("NOME")));
        raEdit_->setText(row.FieldByName(QStringLiteral("RA")));
        classEdit_->setText(row.FieldByName(QStringLiteral("SERIE")));
        // A stored role not in the list gives findText -1 and leaves the role blank.
        roleCombo_->setCurrentIndex(
            roleCombo_->findText(row.FieldByName(QStringLiteral("FUNCAO"))));
    });
}

void TFormCadastroMesario::GetRegisterForm() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterForm"), LibMessages::ms_get_register_form,
                          [this] {
                              // The ID is not copied; Store receives id_ directly.
                              mesario_->NOME = nameCombo_->currentText();
                              mesario_->RA = raEdit_->text();
                              mesario_->SERIE = classEdit_->text();
                              mesario_->FUNCAO = roleCombo_->currentText();
                          });
}

void TFormCadastroMesario::Save() {
    const std::shared_ptr<IFieldsConfigure> fields = TFieldsConfigure::New();
    // Both fields are checked before anything is read, and nothing is stored while either is
    // empty.
    fields->ValidateNotEmpty(nameCombo_).ValidateNotEmpty(roleCombo_);
    if (fields->HasEmptyField())
        return;
    GetRegisterForm();
    // Inserts or updates id_ under the PollWorkers phase; on false the refusal has been shown and
    // the window stays open with what was typed.
    if (RegistrySave::Store(*TCRUDMesario::New(mesario_), RegistryPhase::Registry::PollWorkers,
                            insert_, id_))
        accept();
}

void TFormCadastroMesario::FillVoterNames() {
    // Filling the list replaces the text typed so far; keep it.
    const QString typed = nameCombo_->currentText();
    // A failed read leaves no names of an earlier one.
    nameCombo_->clear();
    TComboBoxUtils::New()->Fill(
        nameCombo_, ColumnValues::NonEmpty(QStringLiteral("eleitores"), QStringLiteral("NOME")));
    // The typed text comes back after the list is refilled.
    nameCombo_->setEditText(typed);
}

void TFormCadastroMesario::CopyVoterDetails() {
    const QString name = nameCombo_->currentText();
    DataSet found;
    // An empty name would match every voter; it is no voter's name.
    if (!name.isEmpty()) {
        const std::shared_ptr<ICRUDEleitor> voters = TCRUDEleitor::New(this);
        voters->Read(QStringLiteral("NOME"), name);
        found = voters->GetDataSet();
    }
    const int row = VoterRow(found, name);
    // Each time the name field is left, these overwrite whatever RA and class were typed before.
    raEdit_->setText(found.Value(row, QStringLiteral("RA")).toString());
    classEdit_->setText(found.Value(row, QStringLiteral("SERIE")).toString());
}
