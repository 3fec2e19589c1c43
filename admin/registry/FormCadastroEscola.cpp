/*
 * Edits the school's record in a modal registry window: name, election title, city, state, person
 * responsible, e-mail and mobile number. FormCreate sizes the window and fills the fields from the
 * row of id_. Save only requires all seven fields. GetRegisterForm then copies them into
 * instituicao_ and stamps the registration time, RegistrySave::Store writes the record, and accept
 * closes the window on success. Unlike the slate and voter windows, no registration rule is
 * consulted.
 */
#include "admin/registry/FormCadastroEscola.h"

#include "admin/registry/RegistryFields.h"
#include "admin/registry/RegistrySave.h"
#include "core/Clock.h"
#include "core/LibMessages.h"
#include "data/CRUDInstituicao.h"
#include "data/ModelInstituicao.h"
#include "forms/CharCase.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

constexpr int DesignedHeight = 447;
constexpr int DesignedWidth = 443;
// The column's size; the window gives no other limit.
constexpr int EmailLength = 255;
// Mobile number: literals stored with the digits, blanks shown as "_".
const QString PhoneMask = QStringLiteral("(00)00000-0000;_");

// The 27 federative units, in the order of their codes.
QStringList FederativeUnits() {
    return {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
            QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
            QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
            QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
            QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
            QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
            QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
}

// The phone as the field shows it, the mask's literals with the digits, blank places as spaces
// (only digits can be typed, so every "_" is a blank).
QString PhoneAsTyped(const QLineEdit* phone) {
    QString shown = phone->displayText();
    // Example: with "1198" typed, the field shows "(11)98___-____" and the stored text is "(11)98
    // -    ", which keeps every literal and every position.
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    return shown;
}

} // namespace

TFormCadastroEscola::TFormCadastroEscola(QWidget* owner, qint32 id, bool insert)
    : TFormCadastroPadrao(owner), id_(id), insert_(insert),
      instituicao_(std::make_shared<TModelInstituicao>()) {
    setObjectName(QStringLiteral("FormCadastroEscola"));
    BuildControls();
    EventGuard::Run([this] { FormCreate(); });
}

TFormCadastroEscola::~TFormCadastroEscola() = default;

std::shared_ptr<IFormExibir> TFormCadastroEscola::New(QWidget* owner, qint32 id, bool insert) {
    return FormExibir::Share<IFormExibir>(new TFormCadastroEscola(owner, id, insert));
}

void TFormCadastroEscola::BuildControls() {
    QWidget* panel = FieldsPanel();
    QGridLayout* grid = RegistryFields::NewGrid(panel);

    idEdit_ = RegistryFields::NewIdEdit(panel);
    nameEdit_ = RegistryFields::NewEdit(QStringLiteral("EditNOME"), 30, panel);
    electionTitleEdit_ = RegistryFields::NewEdit(QStringLiteral("EditTITULO"), 30, panel);
    cityEdit_ = RegistryFields::NewEdit(QStringLiteral("EditCIDADE"), 30, panel);
    stateCombo_ =
        RegistryFields::NewEditableCombo(new QComboBox(panel), QStringLiteral("ComboBoxUF"), 2);
    stateCombo_->insertItems(0, FederativeUnits());
    // As with any combo filled while empty, the first item ("AC") would become current. Index -1
    // and an empty edit text start the state blank.
    stateCombo_->setCurrentIndex(-1);
    stateCombo_->setEditText(QString());
    responsibleEdit_ = RegistryFields::NewEdit(QStringLiteral("EditRESPONSAVEL"), 30, panel);
    emailEdit_ = new QLineEdit(panel);
    emailEdit_->setObjectName(QStringLiteral("EditEMAIL"));
    emailEdit_->setMaxLength(EmailLength);
    CharCase::SetLower(emailEdit_);
    phoneEdit_ = new QLineEdit(panel);
    phoneEdit_->setObjectName(QStringLiteral("MaskEditTELEFONE"));
    // With a mask set, the field keeps showing its literals and blanks even before a digit is
    // typed.
    phoneEdit_->setInputMask(PhoneMask);

    RegistryFields::Add(grid, QStringLiteral("ID"), idEdit_, 0, 0);
    RegistryFields::Add(grid, QStringLiteral("Nome instituição"), nameEdit_, 1, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("Título"), electionTitleEdit_, 2, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("Cidade"), cityEdit_, 3, 0);
    RegistryFields::Add(grid, QStringLiteral("UF"), stateCombo_, 3, 1);
    RegistryFields::Add(grid, QStringLiteral("Responsável"), responsibleEdit_, 4, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("E-mail"), emailEdit_, 5, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("Telefone"), phoneEdit_, 6, 0);
    // Column 0 takes three parts of the spare width and column 1 takes one, so the city stays
    // wider than the UF. Row 14 takes the spare height.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(14, 1);
    setTabOrder(nameEdit_, electionTitleEdit_);
    setTabOrder(electionTitleEdit_, cityEdit_);
    setTabOrder(cityEdit_, stateCombo_);
    setTabOrder(stateCombo_, responsibleEdit_);
    setTabOrder(responsibleEdit_, emailEdit_);
    setTabOrder(emailEdit_, phoneEdit_);
}

void TFormCadastroEscola::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Cadastro da Instituição"), DesignedHeight,
                                          DesignedWidth, TBorderStyle::ToolWindow);
    GetRegisterDB();
}

void TFormCadastroEscola::GetRegisterDB() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterDB"), LibMessages::ms_get_register, [this] {
        const std::shared_ptr<ICRUDInstituicao> crud = TCRUDInstituicao::New(this);
        crud->Read(id_);
        const DataSet row = crud->GetDataSet();
        // When Read finds no row, the fields stay as BuildControls left them.
        if (row.IsEmpty())
            return;
        idEdit_->setText(row.FieldByName(QStringLiteral("ID")));
        nameEdit_->setText(row.FieldByName(QStringLiteral("NOME")));
        electionTitleEdit_->setText(row.FieldByName(QStringLiteral("TITULO")));
        cityEdit_->setText(row.FieldByName(QStringLiteral("CIDADE")));
        // setEditText shows a stored UF even if it is not in the list.
        stateCombo_->setEditText(row.FieldByName(QStringLiteral("UF")));
        responsibleEdit_->setText(row.FieldByName(QStringLiteral("RESPONSAVEL")));
        emailEdit_->setText(row.FieldByName(QStringLiteral("EMAIL")));
        phoneEdit_->setText(row.FieldByName(QStringLiteral("TELEFONE")));
    });
}

void TFormCadastroEscola::GetRegisterForm() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterForm"), LibMessages::ms_get_register_form,
                          [this] {
                              instituicao_->NOME = nameEdit_->text();
                              instituicao_->TITULO = electionTitleEdit_->text();
                              instituicao_->CIDADE = cityEdit_->text();
                              // currentText is the combo's edit text, so a code typed outside the
                              // list is saved as typed.
                              instituicao_->UF = stateCombo_->currentText();
                              instituicao_->RESPONSAVEL = responsibleEdit_->text();
                              instituicao_->EMAIL = emailEdit_->text();
                              // The phone is saved as displayed rather than as text(), keeping the
                              // mask's literals and turning blank places into spaces.
                              instituicao_->TELEFONE = PhoneAsTyped(phoneEdit_);
                              // The registration time is taken afresh on every save, insert or
                              // edit, and the window has no field for it.
                              instituicao_->DATA_CADASTRO = Clock::Now();
                          });
}

void TFormCadastroEscola::Save() {
    const std::shared_ptr<IFieldsConfigure> fields = TFieldsConfigure::New();
    // Every field is required, the phone included, and nothing else is checked before saving.
    fields->ValidateNotEmpty(nameEdit_)
        .ValidateNotEmpty(electionTitleEdit_)
        .ValidateNotEmpty(cityEdit_)
        .ValidateNotEmpty(stateCombo_)
        .ValidateNotEmpty(responsibleEdit_)
        .ValidateNotEmpty(emailEdit_)
        .ValidateNotEmpty(phoneEdit_);
    if (fields->HasEmptyField())
        return;
    GetRegisterForm();
    // Store gets the insert flag and the ID. The window closes with accept only when Store reports
    // success.
    if (RegistrySave::Store(*TCRUDInstituicao::New(instituicao_), RegistryPhase::Registry::School,
                            insert_, id_))
        accept();
}
