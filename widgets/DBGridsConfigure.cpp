/*
 * Styles QTableViews and attaches helpers to them as named child objects. One is a ColumnFiller
 * that stretches columns to the viewport; another is a sorter that sorts the bound
 * DataSetTableModel on title clicks. Helpers are found again by object name among the grid's
 * direct children, so repeated Configure calls reuse or replace them instead of stacking
 * connections. The constructor ensures the grid has a DataSetTableModel so titles can be stored
 * before data; the sortable Configure carries those titles to the real dataset and deletes the
 * placeholder. Highlight colours and bold titles are reapplied after SetTitleFont and Configure.
 */
#include "widgets/DBGridsConfigure.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/LibMessages.h"
#include "widgets/ControlColors.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/SystemColors.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace {

// One direction for every grid of the program.
bool sortAscending = true;

// Object names of the helpers and of the placeholder model, looked up later to reuse, replace or
// delete them.
const QString ColumnFillerName = QStringLiteral("AutoFillColumns");
const QString TitleSortName = QStringLiteral("SortByTitleClick");
const QString PlaceholderModelName = QStringLiteral("PlaceholderDataSet");

// Active and Inactive only, so the Disabled group keeps its colours.
void SetRoleInAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

// Widens the columns in proportion to their contents until they fill the grid, whenever the
// grid or its data changes. The user can still resize a column in between.
class ColumnFiller final : public QObject {
public:
    // Parented to the grid so it goes with it. The viewport is watched because its width is the
    // area the columns must fill.
    explicit ColumnFiller(QTableView* grid)
        : QObject(grid), grid_(grid), viewport_(grid->viewport()) {
        setObjectName(ColumnFillerName);
        viewport_->installEventFilter(this);
        Watch(grid->model());
    }

    // Follows one model at a time: when the grid shows another model, the old one's connections
    // are cut so it can no longer trigger Fill. It returns at once when nothing changed, so Fill
    // can call it on every run.
    void Watch(QAbstractItemModel* model) {
        if (model == watched_)
            return;
        if (watched_)
            disconnect(watched_, nullptr, this, nullptr);
        watched_ = model;
        if (!model)
            return;
        // Reset, layout change and horizontal title change can each alter the wanted widths.
        connect(model, &QAbstractItemModel::modelReset, this, [this] { Fill(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { Fill(); });
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation) {
                    if (orientation == Qt::Horizontal)
                        Fill();
                });
        Fill();
    }

    // Returning false lets the viewport handle its own resize as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared with the stored viewport: events also come while the grid is being destroyed.
        if (event->type() == QEvent::Resize && watched == viewport_)
            Fill();
        return false;
    }

    // Each column wants the larger of its content width and its title width; if they fit, the
    // spare width is shared in proportion. With wants 100 and 300 in a 600-pixel viewport, the
    // total is 400: the first gets 100*600/400 = 150 and the last 600-150 = 450.
    void Fill() {
        // Picks up a model set on the grid since the last run, for example by Bind.
        Watch(grid_->model());
        QHeaderView* header = grid_->horizontalHeader();
        const int columns = header->count();
        if (columns == 0)
            return;
        // Public in the base class, protected in QTableView.
        const QAbstractItemView* view = grid_;
        QVector<int> wanted(columns);
        int total = 0;
        for (int column = 0; column < columns; ++column) {
            wanted[column] = qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column));
            total += wanted[column];
        }
        const int available = grid_->viewport()->width();
        // When columns already need the full width or more, each gets its wanted width and
        // scrolling covers the rest. A total of 0 also lands here, which keeps the division below
        // from dividing by zero.
        if (total <= 0 || total >= available) {
            for (int column = 0; column < columns; ++column)
                header->resizeSection(column, wanted[column]);
            return;
        }
        int given = 0;
        for (int column = 0; column < columns - 1; ++column) {
            const int width = wanted[column] * available / total;
            header->resizeSection(column, width);
            given += width;
        }
        // The last column takes what integer division left over, so the widths sum to the viewport
        // width exactly.
        header->resizeSection(columns - 1, available - given);
    }

private:
    QTableView* grid_;
    QPointer<QWidget> viewport_;
    QPointer<QAbstractItemModel> watched_;
};

// Sorts on the field under the clicked column, then flips the shared direction. Any failure,
// including a null dataset or a column with no field, is logged and raised again as one generic
// error.
void SortByTitle(QTableView* grid, DataSetTableModel* dataset, int column) {
    try {
        // A deleted dataset reaches here as null through the caller's QPointer, leaving the field
        // empty.
        const QString field = dataset ? dataset->FieldName(column) : QString();
        if (field.isEmpty())
            throw QuorvixError(QStringLiteral("Coluna %1 sem campo para ordenar").arg(column));
        dataset->SortBy(field, sortAscending);
        grid->horizontalHeader()->setSortIndicator(column, sortAscending ? Qt::AscendingOrder
                                                                         : Qt::DescendingOrder);
    } catch (const std::exception& error) {
        try {
            // The detailed error text goes only to the log; the user sees the generic message.
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("SortByTitle"), ErrorText(error));
        } catch (const std::exception&) {
            // The user still gets the sort error below.
        }
        throw QuorvixError(QStringLiteral("Erro ao ordenar o grid"));
    }
    // Reached only after a successful sort, so a failed click leaves the next direction unchanged
    // for every grid.
    sortAscending = !sortAscending;
}

} // namespace

std::shared_ptr<IDBGridsConfigure> TDBGridsConfigure::New(QTableView* grid, bool highlight) {
    return std::make_shared<TDBGridsConfigure>(grid, highlight);
}

TDBGridsConfigure::TDBGridsConfigure(QTableView* grid, bool highlight)
    : grid_(grid), highlight_(highlight) {
    // Only a grid without a DataSetTableModel gets the placeholder; any other model is kept. A
    // null grid is accepted here and fails only when a method needs it.
    if (grid && !DataSetTableModel::Of(grid)) {
        auto* placeholder = new DataSetTableModel(grid);
        placeholder->setObjectName(PlaceholderModelName);
        DataSetTableModel::Bind(grid, placeholder);
    }
}

// Every method goes through this. A grid deleted after construction turns the QPointer null, and
// the call raises QuorvixError.
QTableView* TDBGridsConfigure::Grid() const {
    if (!grid_)
        throw QuorvixError(LibMessages::ms_param_void);
    return grid_;
}

// Reads the shared flag without flipping it.
bool TDBGridsConfigure::NextSortAscending() {
    return sortAscending;
}

IDBGridsConfigure& TDBGridsConfigure::SetColumnTitle(const QString& fieldName,
                                                     const QString& caption) {
    // Stored by field name in the model, so it survives data reloads and column moves. A grid with
    // another kind of model ignores the call.
    if (DataSetTableModel* model = DataSetTableModel::Of(Grid()))
        model->SetFieldTitle(fieldName, caption);
    return *this;
}

IDBGridsConfigure& TDBGridsConfigure::SetColumnTitle(int index, const QString& caption) {
    // For a DataSetTableModel this stores a title by column position and drops any title by field
    // for that column.
    if (QAbstractItemModel* model = Grid()->model())
        model->setHeaderData(index, Qt::Horizontal, caption);
    return *this;
}

IDBGridsConfigure& TDBGridsConfigure::SetTitleFont(const IFontDefault& font) {
    QHeaderView* header = Grid()->horizontalHeader();
    // ApplyHighlight runs after this, so with highlight on its black bold titles override the
    // font's colour.
    header->setFont(font.ToQFont());
    QPalette palette = header->palette();
    SetRoleInAllGroups(palette, QPalette::ButtonText, font.Color());
    header->setPalette(palette);
    ApplyHighlight();
    return *this;
}

IDBGridsConfigure& TDBGridsConfigure::SetFont(const IFontDefault& font) {
    QTableView* grid = Grid();
    QHeaderView* header = grid->horizontalHeader();
    // The title font is the grid's own business (SetTitleFont); keep it as it is.
    const QFont titleFont = header->font();
    // Reading the title font first and setting it back makes it explicit on the header, so the new
    // grid font does not reach the titles.
    grid->setFont(font.ToQFont());
    header->setFont(titleFont);
    QPalette palette = grid->palette();
    SetRoleInAllGroups(palette, QPalette::Text, font.Color());
    grid->setPalette(palette);
    return *this;
}

IDBGridsConfigure& TDBGridsConfigure::Configure(bool autoFill) {
    QTableView* grid = Grid();
    QPalette palette = grid->palette();
    // Rows alternate between the two system colours, written to every colour group.
    palette.setColor(QPalette::Base, SystemColors::ButtonFace());
    palette.setColor(QPalette::AlternateBase, SystemColors::GradientActiveCaption());
    grid->setPalette(palette);
    grid->setAlternatingRowColors(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Read-only, one whole row at a time. The view's own sorting stays off; the sortable Configure
    // sorts the dataset instead.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(true);
    grid->setTabKeyNavigation(true);
    grid->setSortingEnabled(false);

    QHeaderView* titles = grid->horizontalHeader();
    titles->setVisible(true);
    titles->setSectionsClickable(true);
    titles->setSectionsMovable(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    // The vertical header is a fixed 16-pixel indicator column with rows one font line plus 8
    // pixels high; the model draws the current-row marker there.
    QHeaderView* indicator = grid->verticalHeader();
    indicator->setVisible(true);
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setFixedWidth(16);
    indicator->setMinimumSectionSize(0);
    indicator->setDefaultSectionSize(grid->fontMetrics().height() + 8);

    // Finds the filler from an earlier call. With autoFill it is reused and refilled; without it,
    // it is deleted so the columns stop stretching. The static_cast relies on only ColumnFiller
    // using that name.
    auto* filler = static_cast<ColumnFiller*>(
        grid->findChild<QObject*>(ColumnFillerName, Qt::FindDirectChildrenOnly));
    if (autoFill && !filler)
        new ColumnFiller(grid);
    else if (autoFill)
        filler->Fill();
    else
        delete filler;

    // Reads the palette just set back from the grid, so highlight roles join the colours above
    // rather than replacing them.
    ApplyHighlight();
    return *this;
}

IDBGridsConfigure& TDBGridsConfigure::Configure(DataSetTableModel* dataset, bool autoFill) {
    QTableView* grid = Grid();
    // The model is swapped only when it differs; a null dataset keeps the current model.
    if (dataset && grid->model() != dataset) {
        // Titles set before the dataset came keep applying.
        DataSetTableModel* previous = DataSetTableModel::Of(grid);
        // AdoptTitles skips keys the dataset already has, so its own titles win over the carried
        // ones.
        if (previous)
            dataset->AdoptTitles(*previous);
        DataSetTableModel::Bind(grid, dataset);
        // Only the placeholder this class made is deleted, and only after Bind, so the grid never
        // points at a deleted model.
        if (previous && previous->parent() == grid &&
            previous->objectName() == PlaceholderModelName)
            delete previous;
    }
    Configure(autoFill);

    // One title-click sorter per grid, for the dataset of the last call.
    delete grid->findChild<QObject*>(TitleSortName, Qt::FindDirectChildrenOnly);
    // The sorter is the connection's context, so deleting it on the next call cuts the old click
    // connection.
    auto* sorter = new QObject(grid);
    sorter->setObjectName(TitleSortName);
    // Through the QPointer, a click after the dataset is deleted gives the sort error rather than
    // using a dangling pointer.
    QPointer<DataSetTableModel> sorted(dataset);
    EventGuard::Connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, sorter,
                        [grid, sorted](int column) { SortByTitle(grid, sorted, column); });
    grid->horizontalHeader()->setSortIndicatorShown(true);
    // Index -1 shows no arrow until the first click.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    return *this;
}

// With highlight on, sets the selected row to the info-background colour with black text, and the
// titles to bold black on button face. With it off, nothing changes.
void TDBGridsConfigure::ApplyHighlight() {
    if (!highlight_)
        return;
    QTableView* grid = Grid();
    QPalette palette = grid->palette();
    SetRoleInAllGroups(palette, QPalette::Highlight, SystemColors::InfoBackground());
    SetRoleInAllGroups(palette, QPalette::HighlightedText, Qt::black);
    grid->setPalette(palette);

    QHeaderView* titles = grid->horizontalHeader();
    QPalette titlePalette = titles->palette();
    SetRoleInAllGroups(titlePalette, QPalette::Button, SystemColors::ButtonFace());
    SetRoleInAllGroups(titlePalette, QPalette::ButtonText, Qt::black);
    titles->setPalette(titlePalette);
    QFont titleFont = titles->font();
    titleFont.setBold(true);
    titles->setFont(titleFont);
}
