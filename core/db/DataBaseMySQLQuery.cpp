/*
 * Runs a window's query component on a connection from TDataBaseMySQLConnector and turns its
 * errors into a kept message instead of an exception. New binds the component to a connection and
 * wraps it. SQL, SetParam and SetParamInt forward to the component and return the wrapper, so
 * calls can be chained. Open and ExecSQL both go through Run, which records and logs any failure.
 * Close closes the component and disconnects the connector.
 */
#include "core/db/DataBaseMySQLQuery.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/LibMessages.h"
#include "core/db/DataBaseMySQLConnector.h"
#include "core/db/QueryComponent.h"

namespace {

// A null component throws before any connection is asked for. A negative kind means the
// connector's default connection; any other value goes to GetConnection(kind). Connection errors
// are not caught here.
std::shared_ptr<IDataBaseMySQLQuery> Bind(TQueryComponent* query, int kind) {
    if (!query)
        throw QuorvixError(QStringLiteral("Consulta não informada"));
    const auto connector = TDataBaseMySQLConnector::New();
    query->BindTo(kind < 0 ? connector->GetConnection() : connector->GetConnection(kind));
    return std::make_shared<TDataBaseMySQLQuery>(query);
}

} // namespace

std::shared_ptr<IDataBaseMySQLQuery> TDataBaseMySQLQuery::New(TQueryComponent* query) {
    return Bind(query, -1);
}

std::shared_ptr<IDataBaseMySQLQuery> TDataBaseMySQLQuery::New(TQueryComponent* query, int kind) {
    return Bind(query, kind);
}

TDataBaseMySQLQuery::TDataBaseMySQLQuery(TQueryComponent* query) : query_(query) {}

TQueryComponent& TDataBaseMySQLQuery::Query() const {
    if (!query_)
        throw QuorvixError(QStringLiteral("Consulta não informada"));
    return *query_;
}

IDataBaseMySQLQuery& TDataBaseMySQLQuery::SQL(const QString& text) {
    Query().SetSQL(text);
    return *this;
}

IDataBaseMySQLQuery& TDataBaseMySQLQuery::SetParam(const QString& name, const QString& value) {
    Query().SetParam(name, value);
    return *this;
}

IDataBaseMySQLQuery& TDataBaseMySQLQuery::SetParamInt(const QString& name, int value) {
    Query().SetParamInt(name, value);
    return *this;
}

IDataBaseMySQLQuery& TDataBaseMySQLQuery::Open() {
    return Run(true);
}

IDataBaseMySQLQuery& TDataBaseMySQLQuery::ExecSQL() {
    return Run(false);
}

IDataBaseMySQLQuery& TDataBaseMySQLQuery::Run(bool withRows) {
    // Cleared first so that Failed() reflects only this run: a success after a failure reports
    // none.
    failure_.clear();
    try {
        if (withRows)
            Query().Open();
        else
            Query().ExecSQL();
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        failure_ = LibMessages::ms_not_connected + QStringLiteral("\n") + text;
        // Logging has its own guard so that a failing log write cannot escape or replace the
        // message already kept in failure_.
        try {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("Execute / Open"), text);
        } catch (const std::exception&) {
            // The window still tells the user.
        }
    }
    return *this;
}

IDataBaseMySQLQuery& TDataBaseMySQLQuery::Close() {
    if (query_)
        query_->Close();
    // The connector is disconnected even when the component is gone and nothing was closed.
    TDataBaseMySQLConnector::Disconnect();
    return *this;
}
