/*
 * Builds the list window shared by the registries. The constructor lays out, top to bottom, the
 * title bar, the result count and the bottom bar; SetGrid later puts the grid between the first
 * two. Every search creates a new access object from NewCRUD, reads by SearchColumn and the typed
 * text, and passes the rows through the designed columns into the grid's model. Insert, edit and
 * delete each hide the list while the work is done and then search again. Delete goes through
 * RegistryPhase when the descendant names a registry.
 */
#include "admin/search/FormBuscaPadrao.h"

#include "admin/registry/RegistrySave.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "data/CRUD.h"
#include "data/CRUDTable.h"
#include "data/CRUDVotacao.h"
#include "data/ProgramMessages.h"
#include "forms/CharCase.h"
#include "widgets/ControlColors.h"
#include "widgets/DBGridsConfigure.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int ListHeight = 600;
constexpr int ListWidth = 900;
constexpr int BarHeight = 50;
// After SetGrid the layout order is title bar 0, grid 1, count 2, bottom bar 3.
constexpr int GridSlot = 1; // between the title bar and the result count

QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(96);
    // Enter belongs to the search field, not to a default button of the dialog.
    button->setAutoDefault(false);
    return button;
}

QFrame* NewBar(const QString& name, QWidget* parent) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(name);
    bar->setFixedHeight(BarHeight);
    bar->setFrameShape(QFrame::NoFrame);
    return bar;
}

// Catches Enter in the search field before the line edit or the dialog see it.
class EnterFilter final : public QObject {
public:
    // Parented to the list, so it is destroyed with it.
    explicit EnterFilter(TFormBuscaPadrao* list) : QObject(list), list_(list) {}

    // Returning true stops Enter from reaching the line edit and from triggering the dialog's
    // default handling; every other key passes through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        bool taken = false;
        EventGuard::Run([&] { taken = list_->SearchOnEnter(key); });
        return taken;
    }

private:
    TFormBuscaPadrao* list_;
};

} // namespace

TFormBuscaPadrao::TFormBuscaPadrao(QWidget* owner) : TFormPadrao(owner) {
    auto* layout = new QVBoxLayout(ContentPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    titleBar_ = NewBar(QStringLiteral("Panel3"), ContentPanel());
    auto* titleBar = new QHBoxLayout(titleBar_);
    titleBar->setContentsMargins(12, 0, 12, 0);
    titleLabel_ = new QLabel(titleBar_);
    titleLabel_->setObjectName(QStringLiteral("LabelTitulo"));
    QFont titleFont = titleLabel_->font();
    titleFont.setBold(true);
    titleFont.setItalic(false);
    titleFont.setPointSize(18);
    titleLabel_->setFont(titleFont);
    titleBar->addWidget(titleLabel_);
    layout->addWidget(titleBar_);

    countLabel_ = new QLabel(ContentPanel());
    countLabel_->setObjectName(QStringLiteral("LabelQdeRegistros"));
    countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countLabel_->setContentsMargins(6, 4, 6, 4);
    QFont countFont = countLabel_->font();
    countFont.setBold(true);
    countLabel_->setFont(countFont);
    layout->addWidget(countLabel_);

    bottomBar_ = NewBar(QStringLiteral("Panel2"), ContentPanel());
    bar_ = new QHBoxLayout(bottomBar_);
    bar_->setContentsMargins(8, 8, 8, 8);
    bar_->setSpacing(8);
    insertButton_ =
        NewButton(QStringLiteral("BitBtnInserir"), QStringLiteral("Inserir"), bottomBar_);
    editButton_ = NewButton(QStringLiteral("BitBtnEditar"), QStringLiteral("Editar"), bottomBar_);
    deleteButton_ =
        NewButton(QStringLiteral("BitBtnExcluir"), QStringLiteral("Excluir"), bottomBar_);
    searchEdit_ = new QLineEdit(bottomBar_);
    searchEdit_->setObjectName(QStringLiteral("EditBuscar"));
    searchEdit_->setMinimumWidth(240);
    CharCase::SetUpper(searchEdit_);
    searchButton_ = NewButton(QStringLiteral("BitBtnBuscar"), QStringLiteral("Buscar"), bottomBar_);
    bar_->addWidget(insertButton_);
    bar_->addWidget(editButton_);
    bar_->addWidget(deleteButton_);
    bar_->addStretch(1);
    bar_->addWidget(searchEdit_);
    bar_->addWidget(searchButton_);
    layout->addWidget(bottomBar_);

    // Searching is wired to both the button and Enter; each button's handler runs inside
    // EventGuard.
    searchEdit_->installEventFilter(new EnterFilter(this));
    EventGuard::Connect(searchButton_, &QPushButton::clicked, this, [this](bool) { Search(); });
    EventGuard::Connect(insertButton_, &QPushButton::clicked, this,
                        [this](bool) { InsertRecord(); });
    EventGuard::Connect(editButton_, &QPushButton::clicked, this, [this](bool) { EditSelected(); });
    EventGuard::Connect(deleteButton_, &QPushButton::clicked, this,
                        [this](bool) { DeleteSelected(); });
}

TFormBuscaPadrao::~TFormBuscaPadrao() = default;

void TFormBuscaPadrao::SetGrid(QTableView* grid, DataSetTableModel* dataSource,
                               QList<GridColumn> columns) {
    grid_ = grid;
    // Rows from the first search on, which may come before the grid's look is configured.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dataSource_ = dataSource;
    columns_ = std::move(columns);
    GridColumns::SetTitles(dataSource_, columns_);
    // The model starts from an empty DataSet through the same column choice, so the headers exist
    // before the first search.
    dataSource_->SetDataSet(GridColumns::Select(DataSet(), columns_));
    DataSetTableModel::Bind(grid_, dataSource_);
    // The stretch factor of 1 gives the grid all spare height.
    static_cast<QVBoxLayout*>(ContentPanel()->layout())->insertWidget(GridSlot, grid_, 1);
}

void TFormBuscaPadrao::ConfigureList(const QString& caption) {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(), caption, ListHeight,
                                          ListWidth, TBorderStyle::Sizeable);
    TDBGridsConfigure::New(grid_, true)->Configure(true);
}

const DataSet& TFormBuscaPadrao::Data() const {
    // Valid only after SetGrid, since dataSource_ is null until then.
    return dataSource_->Data();
}

QString TFormBuscaPadrao::GetRegistros() const {
    // With three rows found this gives "Encontrados 3 registros para esta consulta".
    return QStringLiteral("Encontrados ") + QString::number(Data().RecordCount()) +
           QStringLiteral(" registros para esta consulta");
}

void TFormBuscaPadrao::FormShow() {
    ControlColors::SetColor(Panel1(), HouseStyle::PanelColor());
    ControlColors::SetColor(bottomBar_, HouseStyle::PanelColor());
    ControlColors::SetColor(titleBar_, HouseStyle::PanelColor());
    TFormPadrao::FormShow();
}

bool TFormBuscaPadrao::SearchOnEnter(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Focus leaves the field before searching and comes back afterwards with the text selected, so
    // the next typing replaces it.
    focusNextChild();
    searchButton_->click();
    searchEdit_->setFocus(Qt::OtherFocusReason);
    searchEdit_->selectAll();
    return true;
}

void TFormBuscaPadrao::ShowRows(const DataSet& rows) {
    dataSource_->SetDataSet(GridColumns::Select(rows, columns_));
    countLabel_->setText(GetRegistros());
}

void TFormBuscaPadrao::Search() {
    try {
        // A fresh access object each time, so no state from an earlier search carries over.
        const std::shared_ptr<ICRUD> crud = NewCRUD();
        crud->Read(SearchColumn(), searchEdit_->text());
        // Some tables only log a failed search and keep the rows of an earlier one.
        if (!crud->LastError().isEmpty())
            throw QuorvixError(ProgramMessages::naorealizou);
        ShowRows(crud->GetDataSet());
    } catch (...) {
        // A failed search shows no rows rather than the rows of another search.
        ShowRows(DataSet());
        // The error is rethrown after the grid is cleared, so the caller's handler still reports
        // it.
        throw;
    }
}

void TFormBuscaPadrao::RunEditor(qint32 id, bool insert, bool closeAfter) {
    // QDialog::hide() would also end this list's own modal loop: hide the widget only.
    QWidget::setVisible(false);
    try {
        OpenEditor(id, insert);
    } catch (...) {
        // On failure the list reappears before the error is passed on, so the user is not left
        // without a window.
        show();
        throw;
    }
    // reject() ends this list's own modal loop; otherwise it comes back for the search that
    // follows.
    if (closeAfter)
        reject();
    else
        show();
}

void TFormBuscaPadrao::InsertRecord() {
    try {
        // Id 0 stands for a new record.
        RunEditor(0, true, ClosesAfterInsert());
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
    }
    // The search runs after success, SilentAbort or an error, so the grid shows what the database
    // now holds.
    Search();
}

void TFormBuscaPadrao::EditSelected() {
    try {
        if (Data().IsEmpty())
            TMessageDialog::New()->ShowInformation(QStringLiteral("Não há registro para editar"));
        else
            RunEditor(Data().FieldValue(QStringLiteral("ID")).toInt(), false, ClosesAfterEdit());
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
    }
    Search();
}

void TFormBuscaPadrao::DeleteSelected() {
    try {
        // With no row there is nothing to delete and nothing to ask.
        if (!Data().IsEmpty())
            DeleteRow(Data().FieldValue(QStringLiteral("ID")).toInt());
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
    }
    Search();
}

void TFormBuscaPadrao::DeleteRow(qint32 id) {
    // Asked before any transaction: an open question must not keep the database locked.
    if (TMessageDialog::New()->AskYesNo(CRUDSupport::DeleteQuestion) != ModalResult::Yes)
        return;
    const std::shared_ptr<ICRUD> crud = NewCRUD();
    // A nullopt registry means the election's phase does not rule this list, and the row is
    // deleted without a phase check.
    const std::optional<RegistryPhase::Registry> registry = PhaseRegistry();
    if (!registry) {
        crud->Delete(id);
        if (!crud->LastError().isEmpty())
            throw QuorvixError(ProgramMessages::naorealizou);
        return;
    }
    const RegistryPhase::Refusal refusal =
        RegistryPhase::Write(*registry, RegistryPhase::Change::Delete, [&crud, id] {
            crud->Delete(id);
            if (!crud->LastError().isEmpty())
                throw QuorvixError(ProgramMessages::naorealizou);
        });
    // A refusal means the phase rule blocked the delete, and the user is told which rule applied.
    if (refusal != RegistryPhase::Refusal::None)
        RegistrySave::ShowRefusal(*registry, refusal);
}

void TFormBuscaPadrao::EditOnDoubleClick() {
    // Going through the button keeps double-click under the same phase gate as "Editar".
    if (editButton_->isEnabled())
        editButton_->click();
}

bool TFormBuscaPadrao::IsElectionRunning() {
    // Each call creates a new access object, so the state is read fresh every time.
    return TCRUDVotacao::New(this)->IsElectionRunning();
}

bool TFormBuscaPadrao::IsElectionFinished() {
    return TCRUDVotacao::New(this)->IsElectionFinished();
}

void TFormBuscaPadrao::RefuseAfterElection() {
    insertButton_->setEnabled(false);
    TMessageDialog::New()->ShowInformation(QStringLiteral("Eleição está finalizada"));
}

void TFormBuscaPadrao::GateByPhase(std::initializer_list<QPushButton*> beforeStart) {
    // Finished is checked first and takes precedence. While the election runs, neither branch
    // acts, and the buttons keep the state the constructor gave them.
    if (IsElectionFinished()) {
        RefuseAfterElection();
    } else if (!IsElectionRunning()) {
        for (QPushButton* button : beforeStart)
            button->setEnabled(true);
    }
}
