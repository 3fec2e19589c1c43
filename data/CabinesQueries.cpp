/*
 * Frees the booth and audio-release tables after an election's tables are replaced, on the
 * caller's connection, stopping at the first failing statement.
 */
#include "data/CabinesQueries.h"

#include "core/Errors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace CabinesQueries {

namespace {

void Exec(QSqlDatabase db, const QString& statement) {
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw QuorvixError(statement + QStringLiteral(": ") + query.lastError().text());
}

} // namespace

void FreeAfterReplace(QSqlDatabase db) {
    // The table list is read once; each table is touched only if present, so either may be absent
    // on its own.
    const QStringList present = db.tables();
    if (present.contains(QStringLiteral("cabines")))
        Exec(db, QStringLiteral("update cabines set ELEITOR = NULL, ESTADO = 'LIVRE' where "
                                "ELEITOR is not null"));
    if (present.contains(QStringLiteral("liberacao_audio")))
        Exec(db, QStringLiteral("delete from liberacao_audio"));
}

} // namespace CabinesQueries
