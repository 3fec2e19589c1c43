/*
 * TQuery keeps one caller's statement, parameters and last results, and runs through
 * SqlStatement::Run on a connection it looks up by name at run time. A New() query picks this
 * thread's record connection again on every SQL(); an On() query keeps the name it was given. Open
 * and ExecSQL both go through Run, which clears the previous results first, so a failed run leaves
 * none. Every error from a run is rethrown with the table-access prefix.
 */
#include "core/db/Query.h"

#include "core/Errors.h"
#include "core/db/Connection.h"

std::shared_ptr<IQuery> TQuery::New() {
    return std::make_shared<TQuery>();
}

std::shared_ptr<IQuery> TQuery::On(const QSqlDatabase& db) {
    auto query = std::make_shared<TQuery>();
    // With the flag off, SQL() never replaces the name given here.
    query->onRecordConnection_ = false;
    query->connection_ = db.connectionName();
    return query;
}

IQuery& TQuery::SQL(const QString& text) {
    sql_.clear();
    params_.Clear();
    rows_ = ::DataSet();
    rowsAffected_ = -1;
    lastInsertId_ = -1;
    if (onRecordConnection_) {
        try {
            // Looking the record connection up on each SQL() lets a long-lived query follow
            // whatever connection is current.
            connection_ = TConnection::New()->GetConnection().connectionName();
        } catch (const std::exception& error) {
            // sql_ is already empty at this point, so a later Open without a new SQL() fails on
            // the missing statement rather than on a stale connection.
            connection_.clear();
            throw QuorvixError(QStringLiteral("Problema na conexão com banco de dados.\n\n") +
                               ErrorText(error));
        }
    }
    sql_ = text;
    return *this;
}

QSqlDatabase TQuery::Connection() const {
    // An unknown or removed name gives an invalid QSqlDatabase, which SqlStatement::Run receives
    // as it is. Passing false means a closed connection is never opened here.
    if (connection_.isEmpty() || !QSqlDatabase::contains(connection_))
        return QSqlDatabase();
    return QSqlDatabase::database(connection_, false);
}

IQuery& TQuery::SetParam(const QString& name, const QString& value) {
    params_.Set(name, value);
    return *this;
}

IQuery& TQuery::SetParamInt(const QString& name, int value) {
    params_.Set(name, value);
    return *this;
}

IQuery& TQuery::Open() {
    Run(true);
    return *this;
}

IQuery& TQuery::ExecSQL() {
    Run(false);
    return *this;
}

void TQuery::Run(bool withRows) {
    rows_ = ::DataSet();
    rowsAffected_ = -1;
    lastInsertId_ = -1;
    try {
        if (sql_.isEmpty())
            throw QuorvixError(QStringLiteral("Nenhuma instrução SQL definida"));
        SqlResult result = SqlStatement::Run(Connection(), sql_, params_);
        // ExecSQL discards any rows the statement gives, but it still records the counts.
        if (withRows)
            rows_ = std::move(result.rows);
        rowsAffected_ = result.rowsAffected;
        lastInsertId_ = result.lastInsertId;
    } catch (const std::exception& error) {
        throw QuorvixError(QStringLiteral("Problemas ao acessar a tabela\n") + ErrorText(error));
    }
}
