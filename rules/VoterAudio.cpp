/*
 * Keeps the audio requests as rows of liberacao_audio, one per voter ID. Request and IsRequested
 * first look for the table on the query's connection, so a database without the table reports no
 * request and only gets the table on the first request with audio. Forget is Request without
 * audio, and RequestCount builds a subquery for a caller's own statement.
 */
#include "rules/VoterAudio.h"

#include "core/db/Query.h"

#include <QSqlDatabase>

namespace {

const QString Table = QStringLiteral("liberacao_audio");

bool TableExists(const std::shared_ptr<IQuery>& query) {
    return query->Connection().tables().contains(Table, Qt::CaseInsensitive);
}

} // namespace

namespace VoterAudio {

void Request(qint32 voterId, bool audio) {
    const auto query = TQuery::New();
    query->SQL(QStringLiteral("select 1"));
    // Without the table there is nothing to delete: a request without audio ends here, and one
    // with audio creates the table first.
    if (!TableExists(query)) {
        if (!audio)
            return;
        query
            ->SQL(QStringLiteral("CREATE TABLE IF NOT EXISTS liberacao_audio (ID_ELEITOR INTEGER "
                                 "NOT NULL PRIMARY KEY)"))
            .ExecSQL();
    }
    // Deleting first means a repeated request with audio inserts no second row for the primary
    // key, and a request without audio leaves no row.
    query->SQL(QStringLiteral("delete from liberacao_audio where ID_ELEITOR = :ID"))
        .SetParamInt(QStringLiteral("ID"), voterId)
        .ExecSQL();
    if (audio) {
        query->SQL(QStringLiteral("insert into liberacao_audio (ID_ELEITOR) values (:ID)"))
            .SetParamInt(QStringLiteral("ID"), voterId)
            .ExecSQL();
    }
}

bool IsRequested(qint32 voterId) {
    const auto query = TQuery::New();
    query->SQL(QStringLiteral("select 1"));
    if (!TableExists(query))
        return false;
    return query
               ->SQL(QStringLiteral("select ID_ELEITOR from liberacao_audio where ID_ELEITOR = "
                                    ":ID"))
               .SetParamInt(QStringLiteral("ID"), voterId)
               .Open()
               .DataSet()
               .RecordCount() > 0;
}

void Forget(qint32 voterId) {
    Request(voterId, false);
}

// Example: RequestCount("ID", "AUDIO") gives ", (select count(*) from liberacao_audio where
// ID_ELEITOR = :ID) as AUDIO", so the caller's statement must bind :ID.
QString RequestCount(const QString& parameter, const QString& name) {
    return QStringLiteral(", (select count(*) from ") + Table +
           QStringLiteral(" where ID_ELEITOR = :") + parameter + QStringLiteral(") as ") + name;
}

} // namespace VoterAudio
