#include "widgets/ComboBoxUtils.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"

#include <QComboBox>
#include <QSqlRecord>

namespace {

// The statement for a checked table and field; the field as the table spells it.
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

void Fill(QComboBox* combo, DataSet& rows, const QString& column) {
    for (rows.First(); !rows.Eof(); rows.Next())
        combo->addItem(rows.FieldByName(column));
}

void CheckCombo(const QComboBox* combo) {
    if (!combo)
        throw QuorvixError(LibMessages::ms_param_void);
}

} // namespace

std::shared_ptr<IComboBoxUtils> TComboBoxUtils::New() {
    return std::make_shared<TComboBoxUtils>();
}

IComboBoxUtils& TComboBoxUtils::FillFromTable(QComboBox* combo, const QString& tableName,
                                              const QString& fieldName) {
    CheckCombo(combo);
    combo->clear();
    QString column;
    const QString sql =
        Statement(TConnection::New()->GetConnection(), tableName, fieldName, &column);
    Fill(combo, TQuery::NewInstance()->SQL(sql).Open().DataSet(), column);
    return *this;
}

IComboBoxUtils& TComboBoxUtils::FillFromTable(QComboBox* combo, TQueryComponent* query,
                                              const QString& tableName, const QString& fieldName) {
    CheckCombo(combo);
    if (!query)
        throw QuorvixError(LibMessages::ms_param_void);
    combo->clear();
    QString column;
    query->SetSQL(Statement(query->Connection(), tableName, fieldName, &column));
    query->Open();
    Fill(combo, query->DataSet(), column);
    return *this;
}
