/*
 * Presents a DataSet as a read-only table for QTableView. It keeps the dataset's current record in
 * step with the grid's current row and marks that record in the vertical header. Titles come from
 * two maps, one by field name and one by column position, and each setter clears the other's entry
 * for that column. Bind ties a model to a grid through a named child object that owns the
 * connections, so rebinding drops the old ones.
 */
#include "widgets/DataSetTableModel.h"

#include <QDate>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPointer>
#include <QTableView>

namespace {

const QString BindingName = QStringLiteral("DataSetBinding");

// Null shows as empty. Dates show as day/month/year. Floating numbers use the Brazilian decimal
// comma with up to 15 significant digits, e.g. 2.5 as "2,5".
QString DisplayText(const QVariant& value) {
    if (value.isNull())
        return QString();
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        return brazil.toString(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// Values of these types are right-aligned by data().
bool IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Makes row 0 current, which Bind's currentRowChanged connection passes on to the dataset. An
// empty model selects nothing.
void SelectFirstRow(QTableView* grid, const DataSetTableModel* model) {
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, 0));
}

} // namespace

DataSetTableModel::DataSetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetTableModel::Bind(QTableView* grid, DataSetTableModel* model) {
    // One binding per grid: the old one's connections go with it.
    delete grid->findChild<QObject*>(BindingName, Qt::FindDirectChildrenOnly);
    // A null model clears the grid and leaves no binding.
    grid->setModel(model);
    if (!model)
        return;
    auto* binding = new QObject(grid);
    binding->setObjectName(BindingName);
    // setModel has just created a fresh selection model, so this follows the new model. Through
    // the QPointer, a row change after the model is deleted does nothing.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, binding,
            [model = QPointer<DataSetTableModel>(model)](const QModelIndex& current) {
                if (model && current.isValid())
                    model->MoveTo(current.row());
            });
    // After each reset the first row becomes current again, so a reload or a sort starts at the
    // top.
    connect(model, &QAbstractItemModel::modelReset, binding,
            [grid, model] { SelectFirstRow(grid, model); });
    SelectFirstRow(grid, model);
}

DataSetTableModel* DataSetTableModel::Of(const QAbstractItemView* grid) {
    return grid ? qobject_cast<DataSetTableModel*>(grid->model()) : nullptr;
}

void DataSetTableModel::SetDataSet(DataSet data) {
    beginResetModel();
    data_ = std::move(data);
    data_.First();
    endResetModel();
}

// Out-of-range rows and the row already current are ignored. Both row headers are then repainted
// so the marker moves.
void DataSetTableModel::MoveTo(int row) {
    if (row < 0 || row >= data_.RecordCount() || row == data_.CurrentRow())
        return;
    const int previous = data_.CurrentRow();
    data_.MoveTo(row);
    if (previous < data_.RecordCount())
        Q_EMIT headerDataChanged(Qt::Vertical, previous, previous);
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

// A reset makes the view reload everything, and Bind's reset connection moves the current row back
// to the first.
void DataSetTableModel::SortBy(const QString& field, bool ascending) {
    beginResetModel();
    data_.SortBy(field, ascending);
    endResetModel();
}

// An out-of-range column gives an empty name, which headerData shows as an empty title.
QString DataSetTableModel::FieldName(int column) const {
    const QStringList fields = data_.FieldNames();
    return column >= 0 && column < fields.size() ? fields.at(column) : QString();
}

// A title by field replaces any title by position for that column. It is stored even when the
// field is not in the current data, and a repaint is signalled only for a field that has a column.
void DataSetTableModel::SetFieldTitle(const QString& field, const QString& title) {
    fieldTitles_.insert(field, title);
    columnTitles_.remove(data_.FieldIndex(field));
    if (const int column = data_.FieldIndex(field); column >= 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

// Copies another model's titles without overwriting any this model already has, then repaints
// every title.
void DataSetTableModel::AdoptTitles(const DataSetTableModel& other) {
    for (auto title = other.fieldTitles_.cbegin(); title != other.fieldTitles_.cend(); ++title) {
        if (!fieldTitles_.contains(title.key()))
            fieldTitles_.insert(title.key(), title.value());
    }
    for (auto title = other.columnTitles_.cbegin(); title != other.columnTitles_.cend(); ++title) {
        if (!columnTitles_.contains(title.key()))
            columnTitles_.insert(title.key(), title.value());
    }
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : data_.RecordCount();
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(data_.FieldNames().size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    // Rows past the end, and roles other than display and alignment, give an invalid QVariant so
    // the view uses its defaults.
    if (!index.isValid() || index.row() >= data_.RecordCount())
        return {};
    const QVariant value = data_.Row(index.row()).value(index.column());
    if (role == Qt::DisplayRole)
        return DisplayText(value);
    if (role == Qt::TextAlignmentRole && IsNumber(value))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The current record's row header shows an arrow; all other rows are blank.
    if (orientation == Qt::Vertical)
        return section == data_.CurrentRow() ? QStringLiteral("▶") : QString();
    // Lookup order: title by field, then by position, then the raw field name.
    const QString field = FieldName(section);
    if (fieldTitles_.contains(field))
        return fieldTitles_.value(field);
    if (columnTitles_.contains(section))
        return columnTitles_.value(section);
    return field;
}

bool DataSetTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                      const QVariant& value, int role) {
    // Only horizontal titles in the display or edit role are accepted; anything else returns false
    // so the caller knows nothing changed.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    columnTitles_.insert(section, value.toString());
    // The position title replaces any field title for that column, so the latest call wins.
    fieldTitles_.remove(FieldName(section));
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}
