/*
 * Archives and deletes the finished election's files around a new election, and compacts the
 * SQLite file afterwards.
 */
#include "tools/ElectionReset.h"

#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "rules/results/ResultFiles.h"
#include "tools/ElectionFiles.h"
#include "tools/ToolsLog.h"

#include <QDir>
#include <QFileInfo>

namespace Trelvane::ElectionReset {

void Compact() {
    try {
        DbDialect::Vacuum(TConnection::New()->GetConnection());
    } catch (const std::exception& error) {
        ToolsLog::Write(QStringLiteral("VACUUM"), ErrorText(error));
    }
}

QString ArchivePrintouts() {
    // Checking for something to keep first avoids creating an empty archive folder.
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
        // The half-filled folder is removed before rethrowing.
        QDir(folder).removeRecursively();
        throw;
    }
    return folder;
}

QStringList DeletePrintouts() {
    return ElectionFiles::RemoveResults();
}

} // namespace Trelvane::ElectionReset
