#include "data/ColumnValues.h"

#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"

#include <QSqlRecord>

namespace {

// Table and field are names, not values: they are checked against the database's own before
// they become part of the statement. The field as the table spells it.
QString Statement(const QSqlDatabase& db, const QString& table, const QString& field,
                  QString* column) {
    DbDialect::CheckTable(db, table);
    const QSqlRecord columns = db.record(table);
    const int index = columns.indexOf(field);
    if (index < 0)
        throw QuorvixError(QStringLiteral("Coluna inexistente na tabela ") + table +
                           QStringLiteral(": ") + field);
    *column = columns.fieldName(index);
    return QStringLiteral("select * from ") + table + QStringLiteral(" where ") + *column +
           QStringLiteral(" <> '' order by ") + *column;
}

QStringList Values(DataSet& rows, const QString& column) {
    QStringList values;
    for (rows.First(); !rows.Eof(); rows.Next())
        values << rows.FieldByName(column);
    return values;
}

} // namespace

namespace ColumnValues {

QStringList NonEmpty(const QString& table, const QString& field) {
    QString column;
    const QString sql = Statement(TConnection::New()->GetConnection(), table, field, &column);
    return Values(TQuery::New()->SQL(sql).Open().DataSet(), column);
}

QStringList NonEmpty(TQueryComponent& query, const QString& table, const QString& field) {
    QString column;
    query.SetSQL(Statement(query.Connection(), table, field, &column));
    query.Open();
    return Values(query.DataSet(), column);
}

} // namespace ColumnValues
