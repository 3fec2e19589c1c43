#include "admin/DatabaseFileActions.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/FreeFileName.h"
#include "core/MessageDialog.h"
#include "core/OwnerOnlyFiles.h"
#include "core/db/SQLiteFiles.h"
#include "data/ProgramMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A failure of the log itself must not hide the message the user is about to see.
void TryLog(const QString& message) {
    try {
        TFilesLogsUtils::New()->WriteLog(message);
    } catch (const std::exception&) {
    }
}

// A consistent copy, read in one committed state even while a booth writes, and checked before
// the database may go. Two copies in one minute get different names, and a name another program
// takes between the check and the copy is not overwritten.
bool CopyToBackup(const QString& backupFolder, QString* failure) {
    const QString head = QStringLiteral("auto-") + Clock::GerarDataHora();
    const QString tail = QLatin1Char('-') + ProgramMessages::nomebanco;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = FreeFileName(backupFolder, head, tail);
        try {
            SQLiteFiles::CopyConsistent(ProgramMessages::nomebanco, target);
            return true;
        } catch (const std::exception& error) {
            *failure = ErrorText(error);
        }
        if (!QFileInfo::exists(target))
            return false;
    }
    return false;
}

} // namespace

namespace DatabaseFileActions {

void EnsureDatabase() {
    QString ignored;
    if (!QFileInfo::exists(ProgramMessages::nomebanco))
        OwnerOnlyFiles::Copy(ProgramMessages::nomebancovazio, ProgramMessages::nomebanco, &ignored);
}

QString ReplaceWithTemplate() {
    const QString& database = ProgramMessages::nomebanco;
    if (!QFileInfo(ProgramMessages::nomebancovazio).isFile())
        return QStringLiteral("o modelo de banco vazio \"") + ProgramMessages::nomebancovazio +
               QStringLiteral("\" não foi encontrado.");
    // The replacement is made ready beside the database before the database goes.
    const QString fresh = FreeFileName(QStringLiteral("."), database, QStringLiteral(".novo"));
    QString copyError;
    if (!OwnerOnlyFiles::Copy(ProgramMessages::nomebancovazio, fresh, &copyError))
        return QStringLiteral("não foi possível copiar \"") + ProgramMessages::nomebancovazio +
               QStringLiteral("\": ") + copyError;
    QFile current(database);
    if (current.exists() && !current.remove()) {
        QFile::remove(fresh);
        return QStringLiteral("não foi possível apagar \"") + database + QStringLiteral("\": ") +
               current.errorString();
    }
    // A journal of the deleted database would be played back into its replacement.
    QFile::remove(database + QStringLiteral("-journal"));
    QFile ready(fresh);
    if (!ready.rename(database))
        return QStringLiteral("não foi possível criar \"") + database + QStringLiteral("\": ") +
               ready.errorString();
    return {};
}

bool BackupAndReset(const QString& programFolder) {
    const auto dialog = TMessageDialog::New();
    try {
        const QString backupFolder = QDir(programFolder).filePath(QStringLiteral("backup"));
        if (!OwnerOnlyFiles::MakeFolder(backupFolder))
            throw QuorvixError(QStringLiteral("Não foi possível criar a pasta ") + backupFolder);
        if (QFileInfo::exists(ProgramMessages::nomebanco)) {
            QString failure;
            if (!CopyToBackup(backupFolder, &failure)) {
                TryLog(QStringLiteral("Cópia do banco para a pasta backup falhou: ") + failure);
                dialog->ShowError(QStringLiteral("Não foi possível copiar o banco de dados para a "
                                                 "pasta \\backup (") +
                                  failure + QStringLiteral("). O banco de dados não foi apagado."));
                return false;
            }
        }
        const QString failure = ReplaceWithTemplate();
        if (!failure.isEmpty()) {
            TryLog(QStringLiteral("Banco não foi substituído pelo modelo: ") + failure);
            dialog->ShowError(
                QStringLiteral("O banco de dados não foi substituído pelo modelo vazio: ") +
                failure);
            return false;
        }
        dialog->ShowInformation(QStringLiteral("Backup feito na pasta \\backup."));
        return true;
    } catch (const std::exception& error) {
        TryLog(ErrorText(error));
        dialog->ShowError(ProgramMessages::titulomsgerro);
        return false;
    }
}

} // namespace DatabaseFileActions
