#include "admin/registry/FormCadastroEscola.h"

#include "admin/registry/RegistryFields.h"
#include "admin/registry/RegistrySave.h"
#include "core/Clock.h"
#include "core/LibMessages.h"
#include "data/CRUDInstituicao.h"
#include "data/ModelInstituicao.h"
#include "election/base/CharCase.h"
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

    EditID = RegistryFields::NewIdEdit(panel);
    EditNOME = RegistryFields::NewEdit(QStringLiteral("EditNOME"), 30, panel);
    EditTITULO = RegistryFields::NewEdit(QStringLiteral("EditTITULO"), 30, panel);
    EditCIDADE = RegistryFields::NewEdit(QStringLiteral("EditCIDADE"), 30, panel);
    ComboBoxUF =
        RegistryFields::NewEditableCombo(new QComboBox(panel), QStringLiteral("ComboBoxUF"), 2);
    ComboBoxUF->insertItems(0, FederativeUnits());
    ComboBoxUF->setCurrentIndex(-1);
    ComboBoxUF->setEditText(QString());
    EditRESPONSAVEL = RegistryFields::NewEdit(QStringLiteral("EditRESPONSAVEL"), 30, panel);
    EditEMAIL = new QLineEdit(panel);
    EditEMAIL->setObjectName(QStringLiteral("EditEMAIL"));
    EditEMAIL->setMaxLength(EmailLength);
    CharCase::SetLower(EditEMAIL);
    MaskEditTELEFONE = new QLineEdit(panel);
    MaskEditTELEFONE->setObjectName(QStringLiteral("MaskEditTELEFONE"));
    MaskEditTELEFONE->setInputMask(PhoneMask);

    RegistryFields::Add(grid, QStringLiteral("ID"), EditID, 0, 0);
    RegistryFields::Add(grid, QStringLiteral("Nome instituição"), EditNOME, 1, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("Título"), EditTITULO, 2, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("Cidade"), EditCIDADE, 3, 0);
    RegistryFields::Add(grid, QStringLiteral("UF"), ComboBoxUF, 3, 1);
    RegistryFields::Add(grid, QStringLiteral("Responsável"), EditRESPONSAVEL, 4, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("E-mail"), EditEMAIL, 5, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("Telefone"), MaskEditTELEFONE, 6, 0);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(14, 1);
    setTabOrder(EditNOME, EditTITULO);
    setTabOrder(EditTITULO, EditCIDADE);
    setTabOrder(EditCIDADE, ComboBoxUF);
    setTabOrder(ComboBoxUF, EditRESPONSAVEL);
    setTabOrder(EditRESPONSAVEL, EditEMAIL);
    setTabOrder(EditEMAIL, MaskEditTELEFONE);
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
        if (row.IsEmpty())
            return;
        EditID->setText(row.FieldByName(QStringLiteral("ID")));
        EditNOME->setText(row.FieldByName(QStringLiteral("NOME")));
        EditTITULO->setText(row.FieldByName(QStringLiteral("TITULO")));
        EditCIDADE->setText(row.FieldByName(QStringLiteral("CIDADE")));
        ComboBoxUF->setEditText(row.FieldByName(QStringLiteral("UF")));
        EditRESPONSAVEL->setText(row.FieldByName(QStringLiteral("RESPONSAVEL")));
        EditEMAIL->setText(row.FieldByName(QStringLiteral("EMAIL")));
        MaskEditTELEFONE->setText(row.FieldByName(QStringLiteral("TELEFONE")));
    });
}

void TFormCadastroEscola::GetRegisterForm() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterForm"), LibMessages::ms_get_register_form,
                          [this] {
                              instituicao_->NOME = EditNOME->text();
                              instituicao_->TITULO = EditTITULO->text();
                              instituicao_->CIDADE = EditCIDADE->text();
                              instituicao_->UF = ComboBoxUF->currentText();
                              instituicao_->RESPONSAVEL = EditRESPONSAVEL->text();
                              instituicao_->EMAIL = EditEMAIL->text();
                              instituicao_->TELEFONE = PhoneAsTyped(MaskEditTELEFONE);
                              instituicao_->DATA_CADASTRO = Clock::Now();
                          });
}

void TFormCadastroEscola::BitBtnSalvarClick() {
    const std::shared_ptr<IFieldsConfigure> fields = TFieldsConfigure::New();
    fields->ValidateNotEmpty(EditNOME)
        .ValidateNotEmpty(EditTITULO)
        .ValidateNotEmpty(EditCIDADE)
        .ValidateNotEmpty(ComboBoxUF)
        .ValidateNotEmpty(EditRESPONSAVEL)
        .ValidateNotEmpty(EditEMAIL)
        .ValidateNotEmpty(MaskEditTELEFONE);
    if (fields->HasEmptyField())
        return;
    GetRegisterForm();
    RegistrySave::Store(*TCRUDInstituicao::New(instituicao_), insert_, id_);
    accept();
}
