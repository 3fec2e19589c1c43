/*
 * Implements the helpers behind TCRUDTable's shared operations. Guard wraps each operation and
 * either rethrows or returns the error text. Log writes to the program log, and CheckedColumn
 * limits which names may be spliced into SQL. RecordedChange ties each registry change to an entry
 * in the record of acts, and CountRows lets the check methods count without fetching rows.
 */
#include "data/CRUDTable.h"

#include "core/FilesLogsUtils.h"
#include "core/db/Transaction.h"
#include "core/db/TransactionState.h"
#include "data/ActRecord.h"
#include "data/ProgramMessages.h"

namespace CRUDSupport {

QString Guard(const CRUDStatements& statements, const QString& context,
              const std::function<void()>& operation) {
    try {
        // Only std::exception is caught; on a rethrow the original text reaches the log but not
        // the caller.
        operation();
        return {};
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        Log(context, text);
        if (statements.failOnError)
            throw QuorvixError(ProgramMessages::naorealizou);
        return text;
    }
}

void Log(const QString& context, const QString& text) {
    try {
        TFilesLogsUtils::New()->WriteLog(context, text);
    } catch (const std::exception&) {
        // An unwritable log must not hide the database error from the caller.
    }
}

QString CheckedColumn(const CRUDStatements& statements, const QString& column) {
    // Returns the table's own spelling, so "nome" gives "NOME" for `eleitores`, and only listed
    // names ever reach the statement text.
    for (const QString& name : statements.columns) {
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return name;
    }
    throw QuorvixError(QStringLiteral("Coluna inexistente na tabela ") + statements.table +
                       QStringLiteral(": ") + column);
}

QString DateTimeText(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DateText(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd"));
}

const QString Inserted = ActRecord::Act::CadastroIncluido;
const QString Updated = ActRecord::Act::CadastroAlterado;
const QString Deleted = ActRecord::Act::CadastroExcluido;

void RecordedChange(const CRUDStatements& statements, const QString& act,
                    const std::function<qint64()>& change) {
    static const QStringList registries = {QStringLiteral("instituicao"), QStringLiteral("chapas"),
                                           QStringLiteral("eleitores"), QStringLiteral("mesario"),
                                           QStringLiteral("usuarios")};
    // `sistema` is not in the list, so its changes run with no act and no transaction of their
    // own.
    if (!registries.contains(statements.table)) {
        change();
        return;
    }
    // Reached as the statements reach it, so a missing connection reads the same.
    QSqlDatabase db = TQuery::New()->SQL(QString()).Connection();
    // Gives, for example, "tabela chapas, ID 7".
    const auto detail = [&statements](qint64 id) -> QString {
        return QStringLiteral("tabela ") + statements.table + QStringLiteral(", ID ") +
               QString::number(id);
    };
    // Inside the caller's transaction the act shares that transaction's outcome; otherwise a
    // transaction is opened here, and Commit is reached only when both the change and Append have
    // returned.
    if (TransactionState::IsActive(db.connectionName())) {
        ActRecord::Append(db, act, detail(change()));
        return;
    }
    ActRecord::Prepare(db);
    TTransaction transaction(db);
    ActRecord::Append(db, act, detail(change()));
    transaction.Commit();
}

int CountRows(IQuery& query, const QString& sql) {
    // Counted by the engine: the rows themselves are never fetched.
    return query
        .SQL(QStringLiteral("select count(*) as N from (") + sql + QStringLiteral(") counted"))
        .Open()
        .DataSet()
        .FieldValue(QStringLiteral("N"))
        .toInt();
}

} // namespace CRUDSupport
