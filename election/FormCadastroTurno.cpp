/*
 * A dialog that opens, edits and closes one shift in turno. The constructor builds the widgets,
 * then FormCreate loads row id_. A 100 ms timer runs UpdateControls, which switches buttons and
 * enabled inputs by the status text. OpenShift and CloseShift write the new status into the form
 * and store it through TShiftService in StoreShift. They put the previous values back when storing
 * throws or another shift is already open. The officer lists are read only when a combo drops
 * down.
 */
#include "election/FormCadastroTurno.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
#include "core/QuietLog.h"
#include "data/CRUDTurno.h"
#include "data/MesarioQueries.h"
#include "data/ModelTurno.h"
#include "forms/CharCase.h"
#include "forms/DropDownComboBox.h"
#include "rules/ShiftService.h"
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

// The fixed "yyyy-MM-dd HH:mm:ss" form is tried first, then ISO text with a 'T' separator. When
// both fail, the result is an invalid QDateTime.
QDateTime ReadDateTime(const QString& text) {
    QDateTime value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        value = QDateTime::fromString(text, Qt::ISODate);
    return value;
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

// Editable with NoInsert: a typed name is kept as text and never added to the list. It is capped
// at NameLength (30) characters and typed in capitals.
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
      shift_(std::make_shared<TModelTurno>()) {
    setObjectName(QStringLiteral("FormCadastroTurno"));
    BuildControls();
    // FormCreate needs the timer and the widgets, so it runs only after BuildControls.
    EventGuard::Run([this] { FormCreate(); });
}

TFormCadastroTurno::~TFormCadastroTurno() = default;

std::shared_ptr<IFormExibir> TFormCadastroTurno::New(QWidget* owner, qint32 id, bool insert) {
    Q_UNUSED(owner);
    // The form gets no parent; owner is not used.
    return FormExibir::Share<IFormExibir>(new TFormCadastroTurno(nullptr, id, insert));
}

void TFormCadastroTurno::BuildControls() {
    QWidget* panel = FieldsPanel();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(14, 10, 14, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);

    idEdit_ = new QLineEdit(panel);
    idEdit_->setObjectName(QStringLiteral("EditID"));
    // Both fields are set only by code (LoadShift, OpenShift, CloseShift). UpdateControls and
    // StoreShift read the status from statusEdit_, so it doubles as the form's state.
    idEdit_->setEnabled(false);
    statusEdit_ = new QLineEdit(panel);
    statusEdit_->setObjectName(QStringLiteral("EditSTATUS"));
    statusEdit_->setReadOnly(true);
    statusEdit_->setEnabled(false);
    CharCase::SetUpper(statusEdit_);
    grid->addWidget(NewLabel(QStringLiteral("Registro"), panel), 0, 0);
    grid->addWidget(NewLabel(QStringLiteral("Status"), panel), 0, 1);
    grid->addWidget(idEdit_, 1, 0);
    grid->addWidget(statusEdit_, 1, 1);

    presidingOfficerCombo_ = NewOfficerCombo(QStringLiteral("ComboBoxPRESIDENTE"), panel);
    grid->addWidget(NewLabel(QStringLiteral("Presidente"), panel), 2, 0, 1, 2);
    grid->addWidget(presidingOfficerCombo_, 3, 0, 1, 2);
    pollWorkerCombo_ = NewOfficerCombo(QStringLiteral("ComboBoxMESARIO"), panel);
    grid->addWidget(NewLabel(QStringLiteral("Mesário"), panel), 4, 0, 1, 2);
    grid->addWidget(pollWorkerCombo_, 5, 0, 1, 2);

    periodCombo_ = new QComboBox(panel);
    periodCombo_->setObjectName(QStringLiteral("ComboBoxTURNO"));
    periodCombo_->setEditable(true);
    periodCombo_->setInsertPolicy(QComboBox::NoInsert);
    // Limited where it is typed, never cut when it is stored.
    periodCombo_->lineEdit()->setMaxLength(NameLength);
    periodCombo_->addItems(
        {QStringLiteral("MANHA"), QStringLiteral("TARDE"), QStringLiteral("NOITE")});
    // Starts blank rather than on "MANHA", so ValidateNotEmpty catches a period that was never
    // chosen.
    periodCombo_->setCurrentIndex(-1);
    periodCombo_->setEditText(QString());
    CharCase::SetUpper(periodCombo_);
    grid->addWidget(NewLabel(QStringLiteral("Período"), panel), 6, 0, 1, 2);
    grid->addWidget(periodCombo_, 7, 0);

    openingPicker_ = NewPicker(QStringLiteral("DateTimePickerABERTURA"), panel);
    closingPicker_ = NewPicker(QStringLiteral("DateTimePickerFECHAMENTO"), panel);
    closingCaption_ = NewLabel(QStringLiteral("Data / Hora Fechamento"), panel);
    closingCaption_->setObjectName(QStringLiteral("LabelFECHAMENTO"));
    grid->addWidget(NewLabel(QStringLiteral("Data / Hora de Abertura"), panel), 8, 0);
    grid->addWidget(closingCaption_, 8, 1);
    grid->addWidget(openingPicker_, 9, 0);
    grid->addWidget(closingPicker_, 9, 1);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The closing row stays hidden until a closed shift is shown or the shift is being closed.
    SetClosingShown(false);

    openButton_ = new QPushButton(QStringLiteral("Abrir"), ButtonPanel());
    openButton_->setObjectName(QStringLiteral("BitBtnAbrir"));
    closeButton_ = new QPushButton(QStringLiteral("Fechar"), ButtonPanel());
    closeButton_->setObjectName(QStringLiteral("BitBtnFechar"));
    for (QPushButton* button : {openButton_, closeButton_}) {
        button->setMinimumWidth(110);
        button->setAutoDefault(false);
        // Inserted before the bar's last widget, so Abrir and Fechar come before it.
        ButtonBar()->insertWidget(ButtonBar()->count() - 1, button);
    }
    // Storing happens only through Abrir and Fechar.
    SaveButton()->hide();

    shiftRow_ = new DataSetTableModel(this);
    shiftRow_->setObjectName(QStringLiteral("DataSourceTurno"));
    controlsTimer_ = new QTimer(this);
    controlsTimer_->setObjectName(QStringLiteral("Timer1"));
    controlsTimer_->setInterval(100);

    EventGuard::Connect(controlsTimer_, &QTimer::timeout, this,
                        [this](auto&&...) { UpdateControls(); });
    EventGuard::Connect(presidingOfficerCombo_, &TDropDownComboBox::DropDown, this,
                        [this] { FillPresidingOfficers(); });
    EventGuard::Connect(pollWorkerCombo_, &TDropDownComboBox::DropDown, this,
                        [this] { FillPollWorkers(); });
    EventGuard::Connect(openButton_, &QPushButton::clicked, this, [this](bool) { OpenShift(); });
    EventGuard::Connect(closeButton_, &QPushButton::clicked, this, [this](bool) { CloseShift(); });
}

void TFormCadastroTurno::FormCreate() {
    controlsTimer_->start();
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Cadastro de Turno"), DesignedHeight,
                                          DesignedWidth, TBorderStyle::ToolWindow);
    LoadShift();
    if (insert_) {
        // A new shift cannot be closed. UpdateControls never shows this button again, so
        // CloseShift always takes the update path of StoreShift.
        closeButton_->hide();
        SetClosingShown(false);
    }
}

void TFormCadastroTurno::FormShow() {
    if (insert_) {
        // Both pickers take the current time; the closing picker is still hidden.
        const QDateTime now = Clock::Now();
        openingPicker_->setDateTime(now);
        closingPicker_->setDateTime(now);
    }
    TFormCadastroPadrao::FormShow();
}

void TFormCadastroTurno::FormClose() {
    controlsTimer_->stop();
}

void TFormCadastroTurno::hideEvent(QHideEvent* event) {
    TFormCadastroPadrao::hideEvent(event);
    // Only a hide made by the program (hide or close) stops the timer; a hide by the window system
    // does not.
    if (!event->spontaneous())
        EventGuard::Run([this] { FormClose(); });
}

void TFormCadastroTurno::SetClosingShown(bool shown) {
    closingCaption_->setVisible(shown);
    closingPicker_->setVisible(shown);
}

// Any status other than FECHADO with an ID, or ABERTO, leaves the controls as they are. For a new
// shift this means an empty status, with Abrir shown. Hidden buttons are never shown again here.
void TFormCadastroTurno::UpdateControls() {
    const QString status = statusEdit_->text();
    if (status == Fechado && !idEdit_->text().isEmpty()) {
        openButton_->hide();
        closeButton_->hide();
        SetClosingShown(true);
        for (QWidget* input :
             std::initializer_list<QWidget*>{presidingOfficerCombo_, pollWorkerCombo_, periodCombo_,
                                             openingPicker_, closingPicker_})
            input->setEnabled(false);
    } else if (status == Aberto) {
        openButton_->hide();
        for (QWidget* input :
             std::initializer_list<QWidget*>{presidingOfficerCombo_, pollWorkerCombo_, periodCombo_,
                                             openingPicker_, closingPicker_})
            input->setEnabled(true);
    }
}

void TFormCadastroTurno::FillOfficers(QComboBox* combo, const QString& funcao) {
    const MesarioQueries::OfficerNames officers = MesarioQueries::ReadOfficerNames(this, funcao);
    // Read before clear(), which would otherwise wipe what was typed.
    const QString typed = combo->currentText();
    // On failure the list and the typed text stay as they were.
    if (!officers.failure.isEmpty()) {
        TMessageDialog::New()->ShowPlain(officers.failure);
        return;
    }
    combo->clear();
    combo->addItems(officers.names);
    // Filling the list must not replace what was typed.
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
}

void TFormCadastroTurno::FillPresidingOfficers() {
    FillOfficers(presidingOfficerCombo_, QStringLiteral("PRESIDENTE"));
}

void TFormCadastroTurno::FillPollWorkers() {
    FillOfficers(pollWorkerCombo_, QStringLiteral("MESARIO"));
}

void TFormCadastroTurno::LoadShift() {
    try {
        const auto crud = TCRUDTurno::New(this);
        crud->Read(id_);
        // Turned into an exception so that one catch reports every read failure.
        if (!crud->LastError().isEmpty())
            throw QuorvixError(crud->LastError());
        shiftRow_->SetDataSet(crud->GetDataSet());
        const DataSet& row = shiftRow_->Data();
        // No row: the fields stay blank, as for a new shift.
        if (row.IsEmpty())
            return;
        idEdit_->setText(row.FieldByName(QStringLiteral("ID")));
        presidingOfficerCombo_->setEditText(row.FieldByName(QStringLiteral("PRESIDENTE")));
        pollWorkerCombo_->setEditText(row.FieldByName(QStringLiteral("MESARIO")));
        periodCombo_->setEditText(row.FieldByName(QStringLiteral("TURNO")));
        statusEdit_->setText(row.FieldByName(QStringLiteral("STATUS")));
        openingPicker_->setDateTime(ReadDateTime(row.FieldByName(QStringLiteral("ABERTURA"))));
        closingPicker_->setDateTime(ReadDateTime(row.FieldByName(QStringLiteral("FECHAMENTO"))));
    } catch (const std::exception& error) {
        QuietLog::Write(QStringLiteral("GetRegisterDB"), ErrorText(error));
        TMessageDialog::New()->ShowInformation(LibMessages::ms_get_register);
    }
}

void TFormCadastroTurno::ReadShiftFromForm() {
    try {
        // Copies the form into shift_, the model that TShiftService stores.
        shift_->PRESIDENTE = presidingOfficerCombo_->currentText();
        shift_->MESARIO = pollWorkerCombo_->currentText();
        shift_->TURNO = periodCombo_->currentText();
        shift_->STATUS = statusEdit_->text();
        shift_->ABERTURA = openingPicker_->dateTime();
        shift_->FECHAMENTO = closingPicker_->dateTime();
    } catch (const std::exception& error) {
        QuietLog::Write(QStringLiteral("GetRegisterForm"), ErrorText(error));
        TMessageDialog::New()->ShowInformation(LibMessages::ms_get_register_form);
    }
}

void TFormCadastroTurno::CheckOfficersAndPeriod() {
    // Run before the status is touched, so no status change takes place when these fields are
    // empty.
    TFieldsConfigure::New()
        ->ValidateNotEmpty(presidingOfficerCombo_)
        .ValidateNotEmpty(pollWorkerCombo_)
        .ValidateNotEmpty(periodCombo_);
}

ShiftOutcome TFormCadastroTurno::StoreShift() {
    TFieldsConfigure::New()
        ->ValidateNotEmpty(statusEdit_)
        .ValidateNotEmpty(presidingOfficerCombo_)
        .ValidateNotEmpty(pollWorkerCombo_)
        .ValidateNotEmpty(periodCombo_);
    ReadShiftFromForm();
    const auto shifts = TShiftService::New();
    // Only Open reports a rejection (another shift open); Update is reported as Stored.
    if (insert_)
        return shifts->Open(shift_);
    shifts->Update(id_, shift_);
    return ShiftOutcome::Stored;
}

void TFormCadastroTurno::OpenShift() {
    CheckOfficersAndPeriod();
    const QString previous = statusEdit_->text();
    // Set before storing, because StoreShift validates statusEdit_ and reads STATUS from it.
    statusEdit_->setText(Aberto);
    ShiftOutcome outcome = ShiftOutcome::Stored;
    try {
        outcome = StoreShift();
    } catch (...) {
        // Nothing was stored: the window must not show the shift as open.
        statusEdit_->setText(previous);
        throw;
    }
    // Nothing was stored: the previous status comes back before the error is shown.
    if (outcome == ShiftOutcome::AnotherShiftOpen) {
        statusEdit_->setText(previous);
        TMessageDialog::New()->ShowError(
            QStringLiteral("Já existe um turno aberto. Feche-o antes de abrir outro."));
        return;
    }
    TMessageDialog::New()->ShowInformation(QStringLiteral("Turno está Aberto."));
    // Closing hides the form, and hideEvent stops the timer.
    close();
}

void TFormCadastroTurno::CloseShift() {
    CheckOfficersAndPeriod();
    // A closed shift cannot be opened again: a slip of the mouse must not end it.
    if (TMessageDialog::New()->AskYesNo(
            QStringLiteral("Fechar o turno %1?").arg(periodCombo_->currentText())) !=
        ModalResult::Yes)
        return;
    const QString previous = statusEdit_->text();
    const QDateTime previousClosing = closingPicker_->dateTime();
    // Kept so that a failed store can hide the closing row again if it was hidden.
    const bool closingShown = closingPicker_->isVisibleTo(this);
    statusEdit_->setText(Fechado);
    // The closing time is always the moment Fechar was confirmed, replacing whatever the picker
    // held.
    closingPicker_->setDateTime(Clock::Now());
    SetClosingShown(true);
    try {
        // The outcome is not checked: this path only updates the stored shift, which is always
        // reported as Stored.
        StoreShift();
    } catch (...) {
        statusEdit_->setText(previous);
        closingPicker_->setDateTime(previousClosing);
        SetClosingShown(closingShown);
        throw;
    }
    TMessageDialog::New()->ShowInformation(QStringLiteral("Turno está Fechado."));
    close();
}
