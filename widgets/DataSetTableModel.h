#pragma once

#include "core/db/DataSet.h"

#include <QAbstractTableModel>
#include <QHash>

class QAbstractItemView;
class QTableView;

// A read-only grid model over a materialised DataSet: one column per field, titled by the field
// name unless a title was set. The grid's current row is the dataset's cursor (see Bind), so a
// window reads the selected row with Data().FieldByName(...).
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataSetTableModel(QObject* parent = nullptr);

    // Shows `model` in `grid` and keeps the dataset's cursor on the grid's current row; a loaded
    // or re-sorted dataset selects its first row.
    static void Bind(QTableView* grid, DataSetTableModel* model);
    // The grid's model when it is one of these, otherwise nullptr.
    static DataSetTableModel* Of(const QAbstractItemView* grid);

    void SetDataSet(DataSet data);
    const DataSet& Data() const { return data_; }
    void MoveTo(int row);
    void SortBy(const QString& field, bool ascending);

    // Empty when the column has no field.
    QString FieldName(int column) const;
    // A title kept by field name applies whenever that field is shown, in any column.
    void SetFieldTitle(const QString& field, const QString& title);
    // Takes over the titles of another model, where this one has none of its own.
    void AdoptTitles(const DataSetTableModel& other);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    DataSet data_;
    QHash<QString, QString> fieldTitles_;
    QHash<int, QString> columnTitles_;
};
