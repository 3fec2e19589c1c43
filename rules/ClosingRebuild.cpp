/*
 * Rebuilds the `votacao` and `eleitores` tables after a close, through one helper that both public
 * calls share. A shift close passes false and rebuilds only on SQLite, while the election close
 * rebuilds on either engine. Any exception is caught and logged under the caller's context, so the
 * committed close stands.
 */
#include "rules/ClosingRebuild.h"

#include "core/Errors.h"
#include "core/QuietLog.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"

#include <QStringList>

namespace {

void Rebuild(const QString& context, bool serverTablesToo) {
    try {
        QSqlDatabase db = TConnection::New()->GetConnection();
        // On a server engine the shift close returns here, leaving that work to the election
        // close.
        if (!serverTablesToo && !DbDialect::IsSQLite(db))
            return;
        DbDialect::Rebuild(db, {QStringLiteral("votacao"), QStringLiteral("eleitores")});
    } catch (const std::exception& error) {
        QuietLog::Write(context,
                        QStringLiteral("As tabelas votacao e eleitores não foram reconstruídas e "
                                       "o banco de dados ainda guarda a ordem em que os votos "
                                       "foram gravados: ") +
                            ErrorText(error));
    }
}

} // namespace

namespace ClosingRebuild {

void AfterShiftClose() {
    Rebuild(QStringLiteral("Fechar turno"), false);
}

void AfterElectionClose() {
    Rebuild(QStringLiteral("Encerrar eleição"), true);
}

} // namespace ClosingRebuild
