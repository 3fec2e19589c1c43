#include "DatabaseWipe.h"

#include "ElectionFiles.h"
#include "MainProgramProcesses.h"
#include "ToolsMessages.h"
#include "config/FilesDFUtils.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FreeFileName.h"
#include "core/OwnerOnlyFiles.h"
#include "db/DbConnections.h"
#include "db/SQLiteFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace Trelvane;

void EndMainPrograms() {
    MainProgramProcesses::EndAll(true);
    const int running = MainProgramProcesses::CountRunning();
    if (running > 0)
        throw QuorvixError(QStringLiteral("Não foi possível encerrar todas as Tolveks abertas "
                                          "neste computador (%1 ainda aberta(s)). Nada foi "
                                          "apagado.")
                               .arg(running));
}

// A folder of its own for this wipe, even when another wipe of the same minute made one.
QString NewArchiveFolder() {
    const QString backup = ElectionFiles::EnsureBackupFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder = FreeFileName(backup, Clock::GerarDataHora(), QString());
        if (QDir().mkdir(folder, OwnerOnlyFiles::kFolder))
            return folder;
    }
    throw QuorvixError(QStringLiteral("Não foi possível criar uma pasta de arquivo em ") +
                       QDir::toNativeSeparators(backup));
}

void Archive(const QString& folder) {
    const QDir archive(folder);
    if (QFileInfo::exists(ElectionFiles::Database()))
        SQLiteFiles::CopyConsistent(ElectionFiles::Database(),
                                    archive.filePath(ElectionFiles::BancoArquivado));
    const QList<QPair<QString, QString>> printouts{
        {ElectionFiles::Apuracao, ElectionFiles::ApuracaoArquivada},
        {ElectionFiles::Zeresima, ElectionFiles::ZeresimaArquivada}};
    for (const auto& [name, archived] : printouts) {
        const QString source = ElectionFiles::InWorkingFolder(name);
        if (QFileInfo::exists(source))
            ElectionFiles::CopyText(source, archive.filePath(archived));
    }
}

} // namespace

namespace Trelvane::DatabaseWipe {

Outcome Run() {
    Outcome outcome;
    // Without the template there would be no database to go on with.
    if (!QFileInfo(ElectionFiles::Template()).isFile())
        throw QuorvixError(QStringLiteral("O modelo de banco vazio \"") +
                           ToolsMessages::nomebancovazio +
                           QStringLiteral("\" não foi encontrado. Nada foi apagado."));
    // This process lets go of the file too.
    DbConnections::ReleaseThisThread();
    EndMainPrograms();
    outcome.archiveFolder = NewArchiveFolder();
    try {
        Archive(outcome.archiveFolder);
    } catch (const std::exception& error) {
        // Nothing is deleted: this run's archive, complete or not, is not needed.
        QDir(outcome.archiveFolder).removeRecursively();
        throw QuorvixError(ErrorText(error) + QStringLiteral("\r\rO banco de dados não foi "
                                                             "apagado."));
    }

    for (const QString& name : {ElectionFiles::Apuracao, ElectionFiles::Zeresima}) {
        const QString failure =
            ElectionFiles::RemoveIfPresent(ElectionFiles::InWorkingFolder(name));
        if (!failure.isEmpty())
            throw QuorvixError(QStringLiteral("Não foi possível apagar \"") + name +
                               QStringLiteral("\": ") + failure +
                               QStringLiteral("\r\rO banco de dados não foi apagado."));
    }
    ElectionFiles::ReplaceDatabaseWithTemplate();

    const QString images = ElectionFiles::InWorkingFolder(ElectionFiles::PastaImagens);
    if (QFileInfo(images).isDir() && !TFilesDFUtils::New()->DeleteFiles(images + QLatin1Char('/')))
        outcome.warnings << QStringLiteral("Não foi possível apagar todas as imagens das chapas "
                                           "da pasta img.");
    return outcome;
}

} // namespace Trelvane::DatabaseWipe
