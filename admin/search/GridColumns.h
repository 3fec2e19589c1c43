#pragma once

#include "core/db/DataSet.h"

#include <QList>
#include <QString>

class DataSetTableModel;

// One designed column of a list grid: the field it shows and its title.
struct GridColumn {
    QString field;
    QString title;
    // A date column shows as a date on both engines (SQLite hands the stored text back).
    bool date = false;
};

// A list grid shows its designed columns only, in their order, whatever the search statement
// selects ("select *" brings columns the list does not show).
namespace GridColumns {

DataSet Select(const DataSet& rows, const QList<GridColumn>& columns);
void SetTitles(DataSetTableModel* model, const QList<GridColumn>& columns);

} // namespace GridColumns
