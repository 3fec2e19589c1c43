#include "core/db/DataBaseMySQLQuery.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/LibMessages.h"
#include "core/db/DataBaseMySQLConnector.h"
#include "core/db/QueryComponent.h"

#include <QPointer>

namespace {

QPointer<TQueryComponent>& Slot() {
    thread_local QPointer<TQueryComponent> query;
    return query;
}

std::shared_ptr<IDataBaseMySQLQuery> Attach(TQueryComponent* query, int kind) {
    if (!query)
        throw QuorvixError(QStringLiteral("Consulta não informada"));
    Slot() = query;
    const auto connector = TDataBaseMySQLConnector::New();
    query->SetConnectionName(
        (kind < 0 ? connector->GetConnection() : connector->GetConnection(kind)).connectionName());
    return std::make_shared<TDataBaseMySQLQuery>();
}

} // namespace

std::shared_ptr<IDataBaseMySQLQuery> TDataBaseMySQLQuery::New(TQueryComponent* query) {
    return Attach(query, -1);
}

std::shared_ptr<IDataBaseMySQLQuery> TDataBaseMySQLQuery::New(TQueryComponent* query, int kind) {
    return Attach(query, kind);
}

TQueryComponent& TDataBaseMySQLQuery::Query() const {
    if (!Slot())
        throw QuorvixError(QStringLiteral("Consulta não informada"));
    return *Slot();
}

TQueryComponent* TDataBaseMySQLQuery::GetQuery() const {
    return Slot();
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

IDataBaseMySQLQuery& TDataBaseMySQLQuery::Execute(int mode) {
    failure_.clear();
    try {
        if (mode == 0)
            Query().Open();
        else
            Query().ExecSQL();
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        failure_ = LibMessages::ms_not_connected + QStringLiteral("\n") + text;
        try {
            TFilesLogsUtils::New()->WriteLog(QStringLiteral("Execute / Open"), text);
        } catch (const std::exception&) {
            // The window still tells the user.
        }
    }
    return *this;
}

IDataBaseMySQLQuery& TDataBaseMySQLQuery::Close() {
    if (Slot())
        Slot()->Close();
    TDataBaseMySQLConnector::Disconnect();
    return *this;
}
