#pragma once

#include <QString>
#include <QStringList>

class TQueryComponent;

// The values a window offers in a list, read from one column of one table.
namespace ColumnValues {

// The non-empty values of the table's field, ordered by it, as the database returns them
// (duplicates stay), on the record connection. Table and field must exist; database errors
// throw.
QStringList NonEmpty(const QString& table, const QString& field);
// The same statement on a window's query, bound to its connection beforehand; its rows stay on
// the query.
QStringList NonEmpty(TQueryComponent& query, const QString& table, const QString& field);

} // namespace ColumnValues
