#include "admin/search/FormBuscaPadrao.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "data/CRUD.h"
#include "data/CRUDVotacao.h"
#include "data/ProgramMessages.h"
#include "election/base/CharCase.h"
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
    explicit EnterFilter(TFormBuscaPadrao* list) : QObject(list), list_(list) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        bool taken = false;
        EventGuard::Run([&] { taken = list_->EditBuscarKeyPress(key); });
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

    Panel3 = NewBar(QStringLiteral("Panel3"), ContentPanel());
    auto* titleBar = new QHBoxLayout(Panel3);
    titleBar->setContentsMargins(12, 0, 12, 0);
    LabelTitulo = new QLabel(Panel3);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont titleFont = LabelTitulo->font();
    titleFont.setBold(true);
    titleFont.setItalic(false);
    titleFont.setPointSize(18);
    LabelTitulo->setFont(titleFont);
    titleBar->addWidget(LabelTitulo);
    layout->addWidget(Panel3);

    LabelQdeRegistros = new QLabel(ContentPanel());
    LabelQdeRegistros->setObjectName(QStringLiteral("LabelQdeRegistros"));
    LabelQdeRegistros->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelQdeRegistros->setContentsMargins(6, 4, 6, 4);
    QFont countFont = LabelQdeRegistros->font();
    countFont.setBold(true);
    LabelQdeRegistros->setFont(countFont);
    layout->addWidget(LabelQdeRegistros);

    Panel2 = NewBar(QStringLiteral("Panel2"), ContentPanel());
    bar_ = new QHBoxLayout(Panel2);
    bar_->setContentsMargins(8, 8, 8, 8);
    bar_->setSpacing(8);
    BitBtnInserir = NewButton(QStringLiteral("BitBtnInserir"), QStringLiteral("Inserir"), Panel2);
    BitBtnEditar = NewButton(QStringLiteral("BitBtnEditar"), QStringLiteral("Editar"), Panel2);
    BitBtnExcluir = NewButton(QStringLiteral("BitBtnExcluir"), QStringLiteral("Excluir"), Panel2);
    EditBuscar = new QLineEdit(Panel2);
    EditBuscar->setObjectName(QStringLiteral("EditBuscar"));
    EditBuscar->setMinimumWidth(240);
    CharCase::SetUpper(EditBuscar);
    BitBtnBuscar = NewButton(QStringLiteral("BitBtnBuscar"), QStringLiteral("Buscar"), Panel2);
    bar_->addWidget(BitBtnInserir);
    bar_->addWidget(BitBtnEditar);
    bar_->addWidget(BitBtnExcluir);
    bar_->addStretch(1);
    bar_->addWidget(EditBuscar);
    bar_->addWidget(BitBtnBuscar);
    layout->addWidget(Panel2);

    EditBuscar->installEventFilter(new EnterFilter(this));
    EventGuard::Connect(BitBtnBuscar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnBuscarClick(); });
    EventGuard::Connect(BitBtnInserir, &QPushButton::clicked, this,
                        [this](bool) { BitBtnInserirClick(); });
    EventGuard::Connect(BitBtnEditar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnEditarClick(); });
    EventGuard::Connect(BitBtnExcluir, &QPushButton::clicked, this,
                        [this](bool) { BitBtnExcluirClick(); });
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
    dataSource_->SetDataSet(GridColumns::Select(DataSet(), columns_));
    DataSetTableModel::Bind(grid_, dataSource_);
    static_cast<QVBoxLayout*>(ContentPanel()->layout())->insertWidget(GridSlot, grid_, 1);
}

void TFormBuscaPadrao::ConfigureList(const QString& caption) {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(), caption, ListHeight,
                                          ListWidth, TBorderStyle::Sizeable);
    TDBGridsConfigure::New(grid_, true)->Configure(true);
}

const DataSet& TFormBuscaPadrao::Data() const {
    return dataSource_->Data();
}

QString TFormBuscaPadrao::GetRegistros() const {
    return QStringLiteral("Encontrados ") + QString::number(Data().RecordCount()) +
           QStringLiteral(" registros para esta consulta");
}

void TFormBuscaPadrao::FormShow() {
    ControlColors::SetColor(Panel1(), HouseStyle::PanelColor());
    ControlColors::SetColor(Panel2, HouseStyle::PanelColor());
    ControlColors::SetColor(Panel3, HouseStyle::PanelColor());
    TFormPadrao::FormShow();
}

bool TFormBuscaPadrao::EditBuscarKeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    BitBtnBuscar->click();
    EditBuscar->setFocus(Qt::OtherFocusReason);
    EditBuscar->selectAll();
    return true;
}

void TFormBuscaPadrao::ShowRows(const DataSet& rows) {
    dataSource_->SetDataSet(GridColumns::Select(rows, columns_));
    LabelQdeRegistros->setText(GetRegistros());
}

void TFormBuscaPadrao::BitBtnBuscarClick() {
    try {
        const std::shared_ptr<ICRUD> crud = NewCRUD();
        crud->Read(SearchColumn(), EditBuscar->text());
        // Some tables only log a failed search and keep the rows of an earlier one.
        if (!crud->LastError().isEmpty())
            throw QuorvixError(ProgramMessages::naorealizou);
        ShowRows(crud->GetDataSet());
    } catch (...) {
        // A failed search shows no rows rather than the rows of another search.
        ShowRows(DataSet());
        throw;
    }
}

void TFormBuscaPadrao::RunEditor(qint32 id, bool insert, bool closeAfter) {
    // QDialog::hide() would also end this list's own modal loop: hide the widget only.
    QWidget::setVisible(false);
    try {
        OpenEditor(id, insert);
    } catch (...) {
        show();
        throw;
    }
    if (closeAfter)
        reject();
    else
        show();
}

void TFormBuscaPadrao::BitBtnInserirClick() {
    try {
        RunEditor(0, true, ClosesAfterInsert());
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
    }
    BitBtnBuscarClick();
}

void TFormBuscaPadrao::BitBtnEditarClick() {
    try {
        if (Data().IsEmpty())
            TMessageDialog::New()->ShowInformation(QStringLiteral("Não há registro para editar"));
        else
            RunEditor(Data().FieldValue(QStringLiteral("ID")).toInt(), false, ClosesAfterEdit());
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
    }
    BitBtnBuscarClick();
}

void TFormBuscaPadrao::BitBtnExcluirClick() {
    try {
        // With no row there is nothing to delete and nothing to ask.
        if (!Data().IsEmpty()) {
            const std::shared_ptr<ICRUD> crud = NewCRUD();
            crud->Delete(Data().FieldValue(QStringLiteral("ID")).toInt(), true);
            if (!crud->LastError().isEmpty())
                throw QuorvixError(ProgramMessages::naorealizou);
        }
    } catch (const SilentAbort&) {
    } catch (const std::exception& error) {
        TMessageDialog::New()->ShowError(ErrorText(error));
    }
    BitBtnBuscarClick();
}

void TFormBuscaPadrao::GridDblClick() {
    if (BitBtnEditar->isEnabled())
        BitBtnEditar->click();
}

bool TFormBuscaPadrao::IsElectionRunning() {
    return TCRUDVotacao::New(this)->IsElectionRunning();
}

bool TFormBuscaPadrao::IsElectionFinished() {
    return TCRUDVotacao::New(this)->IsElectionFinished();
}

void TFormBuscaPadrao::RefuseAfterElection() {
    BitBtnInserir->setEnabled(false);
    TMessageDialog::New()->ShowInformation(QStringLiteral("Eleição está finalizada"));
}
