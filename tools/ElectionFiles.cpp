/*
 * Gives the tools program its working-folder paths and the file steps its actions share: archiving
 * the printouts and the record of acts into a new "backup" folder, deleting the printouts, and
 * swapping the database for the empty template. Paths are built against the process's current
 * folder when each call is made, so they follow any later change of that folder. Failures that the
 * user must see are thrown as QuorvixError carrying the native path. RemoveIfPresent and
 * RemoveResults report failures as text instead.
 */
#include "tools/ElectionFiles.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FreeFileName.h"
#include "core/OwnerOnlyFiles.h"
#include "core/db/Connection.h"
#include "data/ActRecord.h"
#include "rules/results/ResultFiles.h"
#include "tools/ToolsMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Shows paths with the platform's separators in the error messages.
QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

namespace Trelvane::ElectionFiles {

QString InWorkingFolder(const QString& name) {
    return QDir::current().absoluteFilePath(name);
}

QString Database() {
    return InWorkingFolder(ToolsMessages::nomebanco);
}

QString Template() {
    return InWorkingFolder(ToolsMessages::nomebancovazio);
}

QString EnsureBackupFolder() {
    // The backup folder is created owner-only through OwnerOnlyFiles; a failure throws before any
    // archive step starts.
    const QString folder = InWorkingFolder(ToolsMessages::pastabackup);
    if (!OwnerOnlyFiles::MakeFolder(folder))
        throw QuorvixError(QStringLiteral("Não foi possível criar a pasta ") + Native(folder));
    return folder;
}

QString NewArchiveFolder() {
    const QString backup = EnsureBackupFolder();
    // QDir::mkdir returns false when the folder already exists, so a name taken after FreeFileName
    // picked it is retried with a fresh stamp, up to 100 times before throwing.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder = FreeFileName(backup, Clock::GerarDataHora(), QString());
        if (QDir().mkdir(folder, OwnerOnlyFiles::kFolder))
            return folder;
    }
    throw QuorvixError(QStringLiteral("Não foi possível criar uma pasta de arquivo em ") +
                       Native(backup));
}

void ArchiveResults(const QString& folder) {
    const QDir archive(folder);
    // Printouts that are absent are skipped. A copy that throws leaves the earlier copies in
    // `folder`; ElectionReset::ArchivePrintouts removes the folder in that case.
    for (const auto& [name, archived] : ResultFiles::Archived()) {
        const QString source = InWorkingFolder(name);
        if (QFileInfo::exists(source))
            CopyText(source, archive.filePath(archived));
    }
}

QList<OcorrenciaRow> ReadRecord() {
    try {
        const QSqlDatabase db = TConnection::New()->GetConnection();
        // A database without the occurrences table has no record, which is the same as an empty
        // one.
        if (!OcorrenciasTable::Exists(db))
            return {};
        return OcorrenciasTable::All(db);
    } catch (const std::exception&) {
        // A database that cannot be read has no record to keep; the action says so itself.
        return {};
    }
}

bool ArchiveRecord(const QString& folder) {
    const QList<OcorrenciaRow> rows = ReadRecord();
    // With no rows, no file is written, so an archive never holds an empty record.
    if (rows.isEmpty())
        return false;
    QString error;
    if (!OwnerOnlyFiles::Replace(QDir(folder).filePath(ActRecord::ArchivedFile),
                                 ActRecord::AsText(rows), &error))
        throw QuorvixError(QStringLiteral("Não foi possível arquivar o registro de ocorrências: ") +
                           error);
    return true;
}

QStringList RemoveResults() {
    QStringList kept;
    for (const auto& entry : ResultFiles::Archived()) {
        // A failed delete does not stop the loop; every other file is still tried, and only the
        // names that failed come back.
        if (!RemoveIfPresent(InWorkingFolder(entry.first)).isEmpty())
            kept << entry.first;
    }
    return kept;
}

void CopyText(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw QuorvixError(QStringLiteral("Não foi possível ler \"") + Native(source) +
                           QStringLiteral("\": ") + in.errorString());
    // readAll does not report failure itself, so the device's error is checked after it.
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw QuorvixError(QStringLiteral("Não foi possível ler \"") + Native(source) +
                           QStringLiteral("\": ") + in.errorString());
    QString error;
    if (!OwnerOnlyFiles::Replace(destination, content, &error))
        throw QuorvixError(QStringLiteral("Não foi possível gravar \"") + Native(destination) +
                           QStringLiteral("\": ") + error);
}

QString RemoveIfPresent(const QString& path) {
    QFile file(path);
    // An absent file counts as deleted, which makes repeated calls harmless.
    if (!file.exists() || file.remove())
        return {};
    return file.errorString();
}

void ReplaceDatabaseWithTemplate() {
    const QString database = Database();
    if (!QFileInfo(Template()).isFile())
        throw QuorvixError(QStringLiteral("O modelo de banco vazio \"") +
                           ToolsMessages::nomebancovazio + QStringLiteral("\" não foi encontrado"));
    // The template is copied beside the database under a free ".novo" name first, so the current
    // database is deleted only once a complete replacement exists.
    const QString fresh =
        FreeFileName(QDir::currentPath(), ToolsMessages::nomebanco, QStringLiteral(".novo"));
    // Written owner-only and writable, whatever the template's own mode.
    QString copyError;
    if (!OwnerOnlyFiles::Copy(Template(), fresh, &copyError))
        throw QuorvixError(QStringLiteral("Não foi possível copiar \"") +
                           ToolsMessages::nomebancovazio + QStringLiteral("\": ") + copyError);
    const QString failure = RemoveIfPresent(database);
    // If the old database cannot be deleted, the fresh copy is removed too, and the folder is left
    // exactly as it was.
    if (!failure.isEmpty()) {
        QFile::remove(fresh);
        throw QuorvixError(QStringLiteral("Não foi possível apagar \"") + ToolsMessages::nomebanco +
                           QStringLiteral("\": ") + failure);
    }
    // A journal of the deleted database would be played back into its replacement.
    QFile::remove(database + QStringLiteral("-journal"));
    QFile ready(fresh);
    // If the rename fails, the old database is already gone and the copy stays under its ".novo"
    // name.
    if (!ready.rename(database))
        throw QuorvixError(QStringLiteral("Não foi possível criar \"") + ToolsMessages::nomebanco +
                           QStringLiteral("\": ") + ready.errorString());
}

} // namespace Trelvane::ElectionFiles
