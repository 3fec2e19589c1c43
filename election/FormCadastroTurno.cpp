#include "election/FormCadastroTurno.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "core/db/Transaction.h"
#include "data/CRUDTurno.h"
#include "data/ModelTurno.h"
#include "election/base/CharCase.h"
#include "election/base/DropDownComboBox.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString Aberto = QStringLiteral("ABERTO");
const QString Fechado = QStringLiteral("FECHADO");
const QString DateTimeDisplay = QStringLiteral("dd/MM/yyyy HH:mm:ss");
constexpr int DesignedHeight = 330;
constexpr int DesignedWidth = 460;
constexpr int NameLength = 30;

void Log(const QString& context, const QString& text) {
    try {
        TFilesLogsUtils::New()->WriteLog(context, text);
    } catch (const std::exception&) {
        // The message the user gets says what failed.
    }
}

QDateTime ReadDateTime(const QString& text) {
    QDateTime value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    return value;
}

// The record layer logs and swallows its errors: a shift that was not stored is a failure here.
void ThrowIfNotStored(const ICRUD& crud) {
    if (!crud.LastError().isEmpty())
        throw QuorvixError(LibMessages::ms_param_not_save + QStringLiteral("\n") +
                           crud.LastError());
}

QLabel* NewLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    return label;
}

QDateTimeEdit* NewPicker(const QString& name, QWidget* parent) {
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(DateTimeDisplay);
    picker->setCalendarPopup(true);
    return picker;
}

TDropDownComboBox* NewOfficerCombo(const QString& name, QWidget* parent) {
    auto* combo = new TDropDownComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(NameLength);
    CharCase::SetUpper(combo);
    return combo;
}

} // namespace

TFormCadastroTurno::TFormCadastroTurno(QWidget* owner, qint32 id, bool insert)
    : TFormCadastroPadrao(owner), id_(id), insert_(insert),
      FTurno(std::make_shared<TModelTurno>()) {
    setObjectName(QStringLiteral("FormCadastroTurno"));
    BuildControls();
    EventGuard::Run([this] { FormCreate(); });
}

TFormCadastroTurno::~TFormCadastroTurno() = default;

std::shared_ptr<IFormExibir> TFormCadastroTurno::New(QWidget* owner, qint32 id, bool insert) {
    Q_UNUSED(owner);
    return FormExibir::Share<IFormExibir>(new TFormCadastroTurno(nullptr, id, insert));
}

void TFormCadastroTurno::BuildControls() {
    QWidget* panel = FieldsPanel();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(14, 10, 14, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);

    EditID = new QLineEdit(panel);
    EditID->setObjectName(QStringLiteral("EditID"));
    EditID->setEnabled(false);
    EditSTATUS = new QLineEdit(panel);
    EditSTATUS->setObjectName(QStringLiteral("EditSTATUS"));
    EditSTATUS->setReadOnly(true);
    EditSTATUS->setEnabled(false);
    CharCase::SetUpper(EditSTATUS);
    grid->addWidget(NewLabel(QStringLiteral("Registro"), panel), 0, 0);
    grid->addWidget(NewLabel(QStringLiteral("Status"), panel), 0, 1);
    grid->addWidget(EditID, 1, 0);
    grid->addWidget(EditSTATUS, 1, 1);

    ComboBoxPRESIDENTE = NewOfficerCombo(QStringLiteral("ComboBoxPRESIDENTE"), panel);
    grid->addWidget(NewLabel(QStringLiteral("Presidente"), panel), 2, 0, 1, 2);
    grid->addWidget(ComboBoxPRESIDENTE, 3, 0, 1, 2);
    ComboBoxMESARIO = NewOfficerCombo(QStringLiteral("ComboBoxMESARIO"), panel);
    grid->addWidget(NewLabel(QStringLiteral("Mesário"), panel), 4, 0, 1, 2);
    grid->addWidget(ComboBoxMESARIO, 5, 0, 1, 2);

    ComboBoxTURNO = new QComboBox(panel);
    ComboBoxTURNO->setObjectName(QStringLiteral("ComboBoxTURNO"));
    ComboBoxTURNO->setEditable(true);
    ComboBoxTURNO->setInsertPolicy(QComboBox::NoInsert);
    // Limited where it is typed, never cut when it is stored.
    ComboBoxTURNO->lineEdit()->setMaxLength(NameLength);
    ComboBoxTURNO->addItems(
        {QStringLiteral("MANHA"), QStringLiteral("TARDE"), QStringLiteral("NOITE")});
    ComboBoxTURNO->setCurrentIndex(-1);
    ComboBoxTURNO->setEditText(QString());
    CharCase::SetUpper(ComboBoxTURNO);
    grid->addWidget(NewLabel(QStringLiteral("Período"), panel), 6, 0, 1, 2);
    grid->addWidget(ComboBoxTURNO, 7, 0);

    DateTimePickerABERTURA = NewPicker(QStringLiteral("DateTimePickerABERTURA"), panel);
    DateTimePickerFECHAMENTO = NewPicker(QStringLiteral("DateTimePickerFECHAMENTO"), panel);
    LabelFECHAMENTO = NewLabel(QStringLiteral("Data / Hora Fechamento"), panel);
    LabelFECHAMENTO->setObjectName(QStringLiteral("LabelFECHAMENTO"));
    grid->addWidget(NewLabel(QStringLiteral("Data / Hora de Abertura"), panel), 8, 0);
    grid->addWidget(LabelFECHAMENTO, 8, 1);
    grid->addWidget(DateTimePickerABERTURA, 9, 0);
    grid->addWidget(DateTimePickerFECHAMENTO, 9, 1);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    SetClosingShown(false);

    BitBtnAbrir = new QPushButton(QStringLiteral("Abrir"), Panel2());
    BitBtnAbrir->setObjectName(QStringLiteral("BitBtnAbrir"));
    BitBtnFechar = new QPushButton(QStringLiteral("Fechar"), Panel2());
    BitBtnFechar->setObjectName(QStringLiteral("BitBtnFechar"));
    for (QPushButton* button : {BitBtnAbrir, BitBtnFechar}) {
        button->setMinimumWidth(110);
        button->setAutoDefault(false);
        ButtonBar()->insertWidget(ButtonBar()->count() - 1, button);
    }
    BitBtnSalvar()->hide();

    DataSourceTurno = new DataSetTableModel(this);
    DataSourceTurno->setObjectName(QStringLiteral("DataSourceTurno"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    EventGuard::Connect(Timer1, &QTimer::timeout, this, [this](auto&&...) { Timer1Timer(); });
    EventGuard::Connect(ComboBoxPRESIDENTE, &TDropDownComboBox::DropDown, this,
                        [this] { ComboBoxPRESIDENTEDropDown(); });
    EventGuard::Connect(ComboBoxMESARIO, &TDropDownComboBox::DropDown, this,
                        [this] { ComboBoxMESARIODropDown(); });
    EventGuard::Connect(BitBtnAbrir, &QPushButton::clicked, this,
                        [this](bool) { BitBtnAbrirClick(); });
    EventGuard::Connect(BitBtnFechar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnFecharClick(); });
}

void TFormCadastroTurno::FormCreate() {
    Timer1->start();
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Cadastro de Turno"), DesignedHeight,
                                          DesignedWidth, TBorderStyle::ToolWindow);
    GetRegisterDB();
    if (insert_) {
        BitBtnFechar->hide();
        SetClosingShown(false);
    }
}

void TFormCadastroTurno::FormShow() {
    if (insert_) {
        const QDateTime now = Clock::Now();
        DateTimePickerABERTURA->setDateTime(now);
        DateTimePickerFECHAMENTO->setDateTime(now);
    }
    TFormCadastroPadrao::FormShow();
}

void TFormCadastroTurno::FormClose() {
    Timer1->stop();
}

void TFormCadastroTurno::hideEvent(QHideEvent* event) {
    TFormCadastroPadrao::hideEvent(event);
    if (!event->spontaneous())
        EventGuard::Run([this] { FormClose(); });
}

void TFormCadastroTurno::SetClosingShown(bool shown) {
    LabelFECHAMENTO->setVisible(shown);
    DateTimePickerFECHAMENTO->setVisible(shown);
}

void TFormCadastroTurno::Timer1Timer() {
    const QString status = EditSTATUS->text();
    if (status == Fechado && !EditID->text().isEmpty()) {
        BitBtnAbrir->hide();
        BitBtnFechar->hide();
        SetClosingShown(true);
        for (QWidget* input :
             std::initializer_list<QWidget*>{ComboBoxPRESIDENTE, ComboBoxMESARIO, ComboBoxTURNO,
                                             DateTimePickerABERTURA, DateTimePickerFECHAMENTO})
            input->setEnabled(false);
    } else if (status == Aberto) {
        BitBtnAbrir->hide();
        for (QWidget* input :
             std::initializer_list<QWidget*>{ComboBoxPRESIDENTE, ComboBoxMESARIO, ComboBoxTURNO,
                                             DateTimePickerABERTURA, DateTimePickerFECHAMENTO})
            input->setEnabled(true);
    }
}

void TFormCadastroTurno::FillOfficers(QComboBox* combo, const QString& funcao) {
    auto* query = new TQueryComponent(this);
    const auto database = TDataBaseMySQLQuery::New(query);
    database
        ->SQL(QStringLiteral("select * from mesario where NOME <> '' and FUNCAO = :FUNCAO order "
                             "by NOME"))
        .SetParam(QStringLiteral("FUNCAO"), funcao)
        .Execute(0);
    const QString typed = combo->currentText();
    QStringList names;
    if (!database->Failed()) {
        for (query->First(); !query->Eof(); query->Next())
            names << query->FieldByName(QStringLiteral("NOME"));
    }
    query->deleteLater();
    if (database->Failed()) {
        TMessageDialog::New()->ShowPlain(database->FailureMessage());
        return;
    }
    combo->clear();
    combo->addItems(names);
    // Filling the list must not replace what was typed.
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
}

void TFormCadastroTurno::ComboBoxPRESIDENTEDropDown() {
    FillOfficers(ComboBoxPRESIDENTE, QStringLiteral("PRESIDENTE"));
}

void TFormCadastroTurno::ComboBoxMESARIODropDown() {
    FillOfficers(ComboBoxMESARIO, QStringLiteral("MESARIO"));
}

void TFormCadastroTurno::GetRegisterDB() {
    try {
        const auto crud = TCRUDTurno::New(this);
        crud->Read(id_);
        if (!crud->LastError().isEmpty())
            throw QuorvixError(crud->LastError());
        DataSourceTurno->SetDataSet(crud->GetDataSet());
        const DataSet& row = DataSourceTurno->Data();
        if (row.IsEmpty())
            return;
        EditID->setText(row.FieldByName(QStringLiteral("ID")));
        ComboBoxPRESIDENTE->setEditText(row.FieldByName(QStringLiteral("PRESIDENTE")));
        ComboBoxMESARIO->setEditText(row.FieldByName(QStringLiteral("MESARIO")));
        ComboBoxTURNO->setEditText(row.FieldByName(QStringLiteral("TURNO")));
        EditSTATUS->setText(row.FieldByName(QStringLiteral("STATUS")));
        DateTimePickerABERTURA->setDateTime(
            ReadDateTime(row.FieldByName(QStringLiteral("ABERTURA"))));
        DateTimePickerFECHAMENTO->setDateTime(
            ReadDateTime(row.FieldByName(QStringLiteral("FECHAMENTO"))));
    } catch (const std::exception& error) {
        Log(QStringLiteral("GetRegisterDB"), ErrorText(error));
        TMessageDialog::New()->ShowInformation(LibMessages::ms_get_register);
    }
}

void TFormCadastroTurno::GetRegisterForm() {
    try {
        FTurno->PRESIDENTE = ComboBoxPRESIDENTE->currentText();
        FTurno->MESARIO = ComboBoxMESARIO->currentText();
        FTurno->TURNO = ComboBoxTURNO->currentText();
        FTurno->STATUS = EditSTATUS->text();
        FTurno->ABERTURA = DateTimePickerABERTURA->dateTime();
        FTurno->FECHAMENTO = DateTimePickerFECHAMENTO->dateTime();
    } catch (const std::exception& error) {
        Log(QStringLiteral("GetRegisterForm"), ErrorText(error));
        TMessageDialog::New()->ShowInformation(LibMessages::ms_get_register_form);
    }
}

void TFormCadastroTurno::ValidarCampos() {
    TFieldsConfigure::New()
        ->ValidateNotEmpty(ComboBoxPRESIDENTE)
        .ValidateNotEmpty(ComboBoxMESARIO)
        .ValidateNotEmpty(ComboBoxTURNO);
}

void TFormCadastroTurno::InsertShift() {
    TTransaction transaction;
    // Stations opening a shift at once wait for each other here; the first one wins.
    const int open = TQuery::NewInstance()
                         ->SQL(QStringLiteral("select ID from turno where STATUS = 'ABERTO'") +
                               DbDialect::ForUpdate(transaction.Connection()))
                         .Open()
                         .DataSet()
                         .RecordCount();
    if (open > 0)
        throw QuorvixError(QStringLiteral("Já existe um turno aberto. Feche-o antes de abrir "
                                          "outro."));
    const auto crud = TCRUDTurno::New(FTurno);
    crud->Insert();
    ThrowIfNotStored(*crud);
    transaction.Commit();
}

void TFormCadastroTurno::GravarTurno() {
    TFieldsConfigure::New()
        ->ValidateNotEmpty(EditSTATUS)
        .ValidateNotEmpty(ComboBoxPRESIDENTE)
        .ValidateNotEmpty(ComboBoxMESARIO)
        .ValidateNotEmpty(ComboBoxTURNO);
    GetRegisterForm();
    if (insert_) {
        InsertShift();
        return;
    }
    const auto crud = TCRUDTurno::New(FTurno);
    crud->Update(id_);
    ThrowIfNotStored(*crud);
}

void TFormCadastroTurno::BitBtnAbrirClick() {
    ValidarCampos();
    const QString previous = EditSTATUS->text();
    EditSTATUS->setText(Aberto);
    try {
        GravarTurno();
    } catch (...) {
        // Nothing was stored: the window must not show the shift as open.
        EditSTATUS->setText(previous);
        throw;
    }
    TMessageDialog::New()->ShowInformation(QStringLiteral("Turno está Aberto."));
    close();
}

void TFormCadastroTurno::BitBtnFecharClick() {
    ValidarCampos();
    // A closed shift cannot be opened again: a slip of the mouse must not end it.
    if (TMessageDialog::New()->AskYesNo(
            QStringLiteral("Fechar o turno %1?").arg(ComboBoxTURNO->currentText())) !=
        ModalResult::Yes)
        return;
    const QString previous = EditSTATUS->text();
    const QDateTime previousClosing = DateTimePickerFECHAMENTO->dateTime();
    const bool closingShown = DateTimePickerFECHAMENTO->isVisibleTo(this);
    EditSTATUS->setText(Fechado);
    DateTimePickerFECHAMENTO->setDateTime(Clock::Now());
    SetClosingShown(true);
    try {
        GravarTurno();
    } catch (...) {
        EditSTATUS->setText(previous);
        DateTimePickerFECHAMENTO->setDateTime(previousClosing);
        SetClosingShown(closingShown);
        throw;
    }
    TMessageDialog::New()->ShowInformation(QStringLiteral("Turno está Fechado."));
    close();
}
