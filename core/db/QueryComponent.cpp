/*
 * The query a window owns. It is bound to a connection by name through BindTo, and it runs through
 * SqlStatement::Run just as TQuery does, but it never looks a connection up itself: if unbound, it
 * passes an invalid QSqlDatabase. Run closes the query first, so a failed run leaves it inactive
 * with no rows. PostCurrentRow builds an UPDATE from the current row's ID and the given maps. When
 * that UPDATE matches a row, it rebuilds the kept DataSet with the new values and puts the current
 * row back where it was.
 */
#include "core/db/QueryComponent.h"

#include "core/Errors.h"
#include "core/db/DbDialect.h"

#include <QSqlRecord>

TQueryComponent::TQueryComponent(QObject* owner) : QObject(owner) {}

QSqlDatabase TQueryComponent::Connection() const {
    if (connection_.isEmpty() || !QSqlDatabase::contains(connection_))
        return QSqlDatabase();
    return QSqlDatabase::database(connection_, false);
}

void TQueryComponent::SetSQL(const QString& text) {
    // The rows of the old statement are dropped with it; RowsAffected and LastInsertId keep their
    // old values until the next run.
    Close();
    params_.Clear();
    sql_ = text;
}

void TQueryComponent::SetParam(const QString& name, const QString& value) {
    params_.Set(name, value);
}

void TQueryComponent::SetParamInt(const QString& name, int value) {
    params_.Set(name, value);
}

void TQueryComponent::Open() {
    Run(true);
}

void TQueryComponent::ExecSQL() {
    Run(false);
}

void TQueryComponent::Close() {
    rows_ = ::DataSet();
    active_ = false;
}

void TQueryComponent::Run(bool withRows) {
    Close();
    rowsAffected_ = -1;
    lastInsertId_ = -1;
    if (sql_.isEmpty())
        throw QuorvixError(QStringLiteral("Nenhuma instrução SQL definida"));
    SqlResult result = SqlStatement::Run(Connection(), sql_, params_);
    rowsAffected_ = result.rowsAffected;
    lastInsertId_ = result.lastInsertId;
    if (withRows) {
        rows_ = std::move(result.rows);
        // Only Open makes the query active; ExecSQL leaves it inactive with no rows.
        active_ = true;
    }
}

int TQueryComponent::PostCurrentRow(const QString& table, const QVariantMap& values,
                                    const QVariantMap& whereStill) {
    if (rows_.Eof())
        throw QuorvixError(QStringLiteral("Nenhum registro selecionado para gravar"));
    QSqlDatabase db = Connection();
    DbDialect::CheckTable(db, table);
    const QSqlRecord columns = db.record(table);
    // Maps a key to the table's own spelling of the field, since QSqlRecord::indexOf ignores case:
    // "nome" becomes NOME. An unknown key is refused, and so is ID in any case, so the row key can
    // never be assigned or tested twice.
    const auto column = [&](const QString& name) {
        const int index = columns.indexOf(name);
        if (index < 0 || name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
            throw QuorvixError(QStringLiteral("Coluna inválida na tabela ") + table +
                               QStringLiteral(": ") + name);
        return columns.fieldName(index);
    };
    if (values.isEmpty())
        throw QuorvixError(QStringLiteral("Nenhum valor para gravar"));

    QStringList assignments;
    SqlParams params;
    int n = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++n) {
        // Placeholders are numbered by position, so keys never become placeholder text. For values
        // {NOME:"Ana", SETOR:3} and whereStill {NOME:"Ana Maria"}: "update T set NOME = :V0, SETOR
        // = :V1 where ID = :ROWID and NOME = :W0".
        const QString name = QStringLiteral("V") + QString::number(n);
        assignments << column(it.key()) + QStringLiteral(" = :") + name;
        params.Set(name, it.value());
    }
    QString sql = QStringLiteral("update ") + table + QStringLiteral(" set ") +
                  assignments.join(QStringLiteral(", ")) + QStringLiteral(" where ID = :ROWID");
    params.Set(QStringLiteral("ROWID"), rows_.FieldValue(QStringLiteral("ID")));
    n = 0;
    for (auto it = whereStill.begin(); it != whereStill.end(); ++it, ++n) {
        const QString name = QStringLiteral("W") + QString::number(n);
        sql += QStringLiteral(" and ") + column(it.key()) + QStringLiteral(" = :") + name;
        params.Set(name, it.value());
    }
    rowsAffected_ = SqlStatement::Run(db, sql, params).rowsAffected;
    // When no row matched, the kept rows stay as they were read, and RowsAffected reads 0 or less.
    if (rowsAffected_ < 1)
        return 0;

    // The current row shows what was written.
    QVector<QSqlRecord> rows;
    // The DataSet can only be rebuilt whole, so every row is copied out.
    for (int i = 0; i < rows_.RecordCount(); ++i)
        rows << rows_.Row(i);
    const int current = rows_.CurrentRow();
    for (auto it = values.begin(); it != values.end(); ++it)
        rows[current].setValue(it.key(), it.value());
    // The header is the first row's fields with their values cleared; a first row exists because
    // the data set was not at Eof.
    QSqlRecord header = rows.first();
    header.clearValues();
    rows_ = ::DataSet(header, std::move(rows));
    // The rebuilt set starts at its first row, so the earlier position is restored.
    rows_.MoveTo(current);
    return rowsAffected_;
}
