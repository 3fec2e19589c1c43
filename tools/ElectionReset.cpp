#include "tools/ElectionReset.h"

#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"
#include "rules/results/ResultFiles.h"
#include "tools/ElectionFiles.h"
#include "tools/ToolsLog.h"

#include <QDir>
#include <QFileInfo>

namespace Trelvane::ElectionReset {

void ClearTables() {
    const auto query = TQuery::NewInstance();
    ActRecord::Prepare(TConnection::New()->GetConnection());
    TTransaction transaction(TConnection::New()->GetConnection());
    query->SQL(QStringLiteral("UPDATE eleitores SET VOTOU = 'NAO'")).ExecSQL();
    query->SQL(QStringLiteral("DELETE FROM votacao")).ExecSQL();
    DbDialect::ResetCounter(transaction.Connection(), QStringLiteral("votacao"));
    query->SQL(QStringLiteral("DELETE FROM turno")).ExecSQL();
    DbDialect::ResetCounter(transaction.Connection(), QStringLiteral("turno"));
    // No booth holds a voter of the election that is gone (a database made before the booth
    // registry has no such table).
    if (transaction.Connection().tables().contains(QStringLiteral("cabines")))
        query
            ->SQL(QStringLiteral("UPDATE cabines SET ELEITOR = NULL, ESTADO = 'LIVRE' WHERE "
                                 "ELEITOR IS NOT NULL"))
            .ExecSQL();
    // The record of the finished election is archived; the new one follows its last act.
    ActRecord::StartNewChain(transaction.Connection(), ActRecord::Act::Ferramentas,
                             QStringLiteral("Nova Eleição"));
    transaction.Commit();
}

void Compact() {
    try {
        DbDialect::Vacuum(TConnection::New()->GetConnection());
    } catch (const std::exception& error) {
        ToolsLog::Write(QStringLiteral("VACUUM"), ErrorText(error));
    }
}

QString ArchivePrintouts() {
    bool any = !ElectionFiles::ReadRecord().isEmpty();
    for (const auto& entry : ResultFiles::Archived())
        any = any || QFileInfo::exists(ElectionFiles::InWorkingFolder(entry.first));
    if (!any)
        return {};
    const QString folder = ElectionFiles::NewArchiveFolder();
    try {
        ElectionFiles::ArchiveResults(folder);
        ElectionFiles::ArchiveRecord(folder);
    } catch (...) {
        QDir(folder).removeRecursively();
        throw;
    }
    return folder;
}

QStringList DeletePrintouts() {
    return ElectionFiles::RemoveResults();
}

} // namespace Trelvane::ElectionReset
