/*
 * Wipes the election database after archiving it. It reads the old record's last hash, checks the
 * template, ends every running main program, and archives the database, results and record into a
 * new folder. It then deletes the results, resets the server tables or replaces the SQLite file
 * with the template, starts a new record chain linked to the old head, and clears the slate
 * images. Each failure before the reset throws, saying nothing was deleted. Failures after it
 * become warnings in Outcome, because the database is already new.
 */
#include "tools/DatabaseWipe.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FreeFileName.h"
#include "core/OwnerOnlyFiles.h"
#include "core/config/FilesDFUtils.h"
#include "core/db/Connection.h"
#include "core/db/DbConnections.h"
#include "core/db/SQLiteFiles.h"
#include "core/db/ServerCopies.h"
#include "data/ActRecord.h"
#include "data/CabinesQueries.h"
#include "tools/BackupActions.h"
#include "tools/BackupConnection.h"
#include "tools/ElectionFiles.h"
#include "tools/MainProgramProcesses.h"
#include "tools/ToolsLog.h"
#include "tools/ToolsMessages.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace Trelvane;

void EndMainPrograms() {
    // Asks every main program to end, then counts again. Any survivor aborts the wipe before
    // anything is archived or deleted.
    MainProgramProcesses::EndAll(true);
    const int running = MainProgramProcesses::CountRunning();
    if (running > 0)
        throw QuorvixError(QStringLiteral("Não foi possível encerrar todas as Tolveks abertas "
                                          "neste computador (%1 ainda aberta(s)). Nada foi "
                                          "apagado.")
                               .arg(running));
}

// With no server and no SQLite file, no database copy is written, but results and record are still
// archived.
void Archive(const QString& folder, TBackupConnection* server) {
    const QDir archive(folder);
    if (server)
        ServerCopies::ExportToFile(server->Database(), ElectionFiles::Template(),
                                   archive.filePath(ElectionFiles::BancoArquivado));
    else if (QFileInfo::exists(ElectionFiles::Database()))
        SQLiteFiles::CopyConsistent(ElectionFiles::Database(),
                                    archive.filePath(ElectionFiles::BancoArquivado));
    ElectionFiles::ArchiveResults(folder);
    ElectionFiles::ArchiveRecord(folder);
}

} // namespace

namespace Trelvane::DatabaseWipe {

Outcome Run() {
    Outcome outcome;
    // The new database's record follows this one's last act.
    const QList<OcorrenciaRow> record = ElectionFiles::ReadRecord();
    // Read before anything changes. An empty record gives an empty head, so the new chain has no
    // predecessor.
    const QString previousHead = record.isEmpty() ? QString() : record.last().hash;
    // Without the template there would be no database to go on with.
    if (!QFileInfo(ElectionFiles::Template()).isFile())
        throw QuorvixError(QStringLiteral("O modelo de banco vazio \"") +
                           ToolsMessages::nomebancovazio +
                           QStringLiteral("\" não foi encontrado. Nada foi apagado."));
    // This process lets go of the file too.
    DbConnections::ReleaseThisThread();
    // Runs after this process released its own connections, so no handle keeps the file open.
    EndMainPrograms();
    // Stays open until Run returns and is reused for the archive and the reset.
    std::unique_ptr<TBackupConnection> server;
    if (BackupActions::ServerConfigured()) {
        server = std::make_unique<TBackupConnection>();
        try {
            server->Open();
            // A server that cannot be read stops the wipe here, before any archive folder exists.
            server->CheckSistema();
        } catch (const std::exception& error) {
            throw QuorvixError(QStringLiteral("O banco de dados do servidor não pôde ser lido: ") +
                               ErrorText(error) + QStringLiteral("\r\rNada foi apagado."));
        }
        outcome.server = ServerCopies::Describe(server->Database());
    }
    outcome.archiveFolder = ElectionFiles::NewArchiveFolder();
    try {
        // If the archive fails, its folder is removed and the wipe stops with the database
        // untouched.
        Archive(outcome.archiveFolder, server.get());
    } catch (const std::exception& error) {
        // Nothing is deleted: this run's archive, complete or not, is not needed.
        QDir(outcome.archiveFolder).removeRecursively();
        throw QuorvixError(ErrorText(error) + QStringLiteral("\r\rO banco de dados não foi "
                                                             "apagado."));
    }

    const QStringList kept = ElectionFiles::RemoveResults();
    // A result file that could not be deleted stops the wipe, but the archive is kept.
    if (!kept.isEmpty())
        throw QuorvixError(QStringLiteral("Não foi possível apagar \"") +
                           kept.join(QStringLiteral("\", \"")) +
                           QStringLiteral("\".\r\rO banco de dados não foi apagado."));
    if (server) {
        QStringList failures;
        try {
            // If this throws, the tables are unchanged, and the message gives the archive folder
            // relative to the current folder.
            failures = ServerCopies::ResetToTemplate(server->Database(), ElectionFiles::Template(),
                                                     CabinesQueries::FreeAfterReplace);
        } catch (const std::exception& error) {
            throw QuorvixError(
                ErrorText(error) +
                QStringLiteral("\r\rAs tabelas da eleição ficaram como estavam; "
                               "sua cópia e os relatórios estão em \"") +
                QDir::toNativeSeparators(QDir::current().relativeFilePath(outcome.archiveFolder)) +
                QStringLiteral("\"."));
        }
        // Failures reported after the reset only mean ID numbering was not restarted, so they are
        // logged and the wipe goes on.
        for (const QString& failure : failures)
            ToolsLog::Write(QStringLiteral("APAGAR BANCO"),
                            QStringLiteral("A numeração de IDs não foi reiniciada: ") + failure);
    } else {
        ElectionFiles::ReplaceDatabaseWithTemplate();
    }

    try {
        // The new chain starts on a fresh connection to the new database. A failure here is only a
        // warning, since the old database is already gone.
        ActRecord::Forget();
        ActRecord::StartNewChain(TConnection::New()->GetConnection(), ActRecord::Act::Ferramentas,
                                 QStringLiteral("APAGAR BANCO"), previousHead);
    } catch (const std::exception& error) {
        outcome.warnings << QStringLiteral("O registro de ocorrências do banco novo não foi "
                                           "iniciado: ") +
                                ErrorText(error);
    }

    const QString images = ElectionFiles::InWorkingFolder(ElectionFiles::PastaImagens);
    // A missing img folder is skipped, and an incomplete deletion only adds a warning.
    if (QFileInfo(images).isDir() && !TFilesDFUtils::New()->DeleteFiles(images + QLatin1Char('/')))
        outcome.warnings << QStringLiteral("Não foi possível apagar todas as imagens das chapas "
                                           "da pasta img.");
    return outcome;
}

} // namespace Trelvane::DatabaseWipe
