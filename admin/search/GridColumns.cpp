/*
 * Select copies only the designed columns from each row, in the columns' order, into a new DataSet
 * that has just those fields. Shown turns ISO date text in date columns into QDate values.
 * SetTitles gives the model each column's title.
 */
#include "admin/search/GridColumns.h"

#include "widgets/DataSetTableModel.h"

#include <QDate>
#include <QSqlField>
#include <QSqlRecord>
#include <QVector>

namespace {

// Values pass through unchanged unless the column is a date and the value is text. Text that fails
// to parse as an ISO date, such as "abc", also stays as it is.
QVariant Shown(const QVariant& value, bool date) {
    if (!date || value.typeId() != QMetaType::QString)
        return value;
    const QDate parsed = QDate::fromString(value.toString(), Qt::ISODate);
    return parsed.isValid() ? QVariant(parsed) : value;
}

} // namespace

namespace GridColumns {

DataSet Select(const DataSet& rows, const QList<GridColumn>& columns) {
    QSqlRecord layout;
    for (const GridColumn& column : columns)
        layout.append(QSqlField(column.field));
    QVector<QSqlRecord> selected;
    selected.reserve(rows.RecordCount());
    for (int row = 0; row < rows.RecordCount(); ++row) {
        // Each row starts from the same layout, so every record has the same fields in the same
        // order.
        QSqlRecord record = layout;
        for (const GridColumn& column : columns)
            record.setValue(column.field, Shown(rows.Value(row, column.field), column.date));
        selected.push_back(record);
    }
    return DataSet(layout, std::move(selected));
}

void SetTitles(DataSetTableModel* model, const QList<GridColumn>& columns) {
    for (const GridColumn& column : columns)
        model->SetFieldTitle(column.field, column.title);
}

} // namespace GridColumns
