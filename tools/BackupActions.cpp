/*
 * Carries out the backup window's file work on the election database, and ServerConfigured decides
 * each time whether that is the local SQLite file or a MariaDB server. Export and the safety
 * copies write into the backup folder under a free, time-stamped name, so a later copy never
 * overwrites an earlier one. ReplaceDatabase takes the path SafetyCopy returned, so the safety
 * copy must be made first. Every failure is rethrown as QuorvixError, and its text tells the user
 * what was left unchanged.
 */
#include "tools/BackupActions.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FreeFileName.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/SQLiteFiles.h"
#include "core/db/ServerCopies.h"
#include "data/CabinesQueries.h"
#include "tools/BackupConnection.h"
#include "tools/ElectionFiles.h"
#include "tools/ToolsMessages.h"

#include <QDir>
#include <QFileInfo>

namespace Trelvane::BackupActions {

namespace {

// SafetyCopy and ServerSafetyCopy share this so both land under the same "<stamp>-backup.sqlite"
// pattern. FreeFileName picks a name not yet taken, so two copies in one minute both survive.
QString SafetyCopyName() {
    return FreeFileName(ElectionFiles::EnsureBackupFolder(), Clock::GerarDataHora(),
                        QStringLiteral("-backup.sqlite"));
}

// Both safety-copy paths use this text, so the user learns that the replacement never started.
QString SafetyCopyFailed(const std::exception& error) {
    return QStringLiteral("A cópia de segurança do banco atual não foi feita: ") +
           ErrorText(error) + QStringLiteral("\r\rO banco de dados não foi substituído.");
}

} // namespace

bool ServerConfigured() {
    const QString path = DatabaseConfig::FilePath();
    // The existence test comes first, so a missing configuration file answers false before
    // ReadProtocol is asked.
    return QFileInfo::exists(path) && DatabaseConfig::ReadProtocol(path) == DbProtocol::MariaDB;
}

QString Export() {
    // Read once, so the missing-database check and the branch below agree.
    const bool server = ServerConfigured();
    // The tools program started before Quorvix ever did finds no database yet.
    if (!server && !QFileInfo::exists(ElectionFiles::Database()))
        throw QuorvixError(
            QStringLiteral("Ainda não há banco de dados nesta pasta para exportar:\r") +
            QDir::toNativeSeparators(QFileInfo(ElectionFiles::Database()).absoluteFilePath()) +
            QStringLiteral("\r\rInicie o Quorvix uma vez (ele cria o banco de dados) e "
                           "depois exporte.\r\rNada foi alterado."));
    // The "expo-" prefix keeps exports apart from safety copies in the same folder.
    const QString destination = FreeFileName(ElectionFiles::EnsureBackupFolder(),
                                             QStringLiteral("expo-") + Clock::GerarDataHora(),
                                             QLatin1Char('-') + ToolsMessages::nomebanco);
    if (server) {
        // The connection is local, so its destructor closes and unregisters it whether
        // ExportToFile returns or throws.
        TBackupConnection connection;
        connection.Open();
        ServerCopies::ExportToFile(connection.Database(), ElectionFiles::Template(), destination);
        return destination;
    }
    SQLiteFiles::CopyConsistent(ElectionFiles::Database(), destination);
    return destination;
}

// With settings database "eleicao", host "srv" and port 3306, this returns banco "eleicao" do
// servidor srv:3306.
QString ExportSource() {
    if (!ServerConfigured())
        return QStringLiteral("\"") + ToolsMessages::nomebanco + QLatin1Char('"');
    const DatabaseSettings settings = DatabaseConfig::ReadMariaDB(DatabaseConfig::FilePath());
    return QStringLiteral("banco \"") + settings.database + QStringLiteral("\" do servidor ") +
           settings.host + QLatin1Char(':') + QString::number(settings.port);
}

void CheckImportFile(const QString& chosen) {
    const QFileInfo file(chosen);
    // canonicalFilePath is empty for a file that does not exist, hence the exists test. If the
    // current database is missing, its empty path cannot match the chosen file's, and this check
    // passes.
    if (file.exists() &&
        file.canonicalFilePath() == QFileInfo(ElectionFiles::Database()).canonicalFilePath())
        throw QuorvixError(QStringLiteral("O arquivo escolhido é o próprio banco de dados atual. "
                                          "Escolha uma cópia de backup.\r\rNada foi alterado."));
    const QString problem = SQLiteFiles::ElectionDatabaseProblem(chosen);
    // An empty problem text means the file reads as an election database.
    if (!problem.isEmpty())
        throw QuorvixError(QStringLiteral("O arquivo \"") + QDir::toNativeSeparators(chosen) +
                           QStringLiteral("\" não pode ser importado: ") + problem +
                           QStringLiteral(".\r\rNada foi alterado."));
}

QString SafetyCopy() {
    // The empty result tells ReplaceDatabase there is no safety copy to name.
    if (!QFileInfo::exists(ElectionFiles::Database()))
        return {};
    try {
        const QString destination = SafetyCopyName();
        SQLiteFiles::CopyConsistent(ElectionFiles::Database(), destination);
        return destination;
    } catch (const std::exception& error) {
        throw QuorvixError(SafetyCopyFailed(error));
    }
}

// There is no existence check here: the tables are read through the caller's open connection.
QString ServerSafetyCopy(QSqlDatabase server) {
    try {
        const QString destination = SafetyCopyName();
        ServerCopies::ExportToFile(server, ElectionFiles::Template(), destination);
        return destination;
    } catch (const std::exception& error) {
        throw QuorvixError(SafetyCopyFailed(error));
    }
}

QStringList LoadIntoServer(QSqlDatabase server, const QString& chosen) {
    try {
        // CabinesQueries::FreeAfterReplace is handed to ImportFromFile to run after the
        // replacement. Errors thrown before the commit leave the tables unchanged, as the message
        // says.
        return ServerCopies::ImportFromFile(server, chosen, CabinesQueries::FreeAfterReplace);
    } catch (const std::exception& error) {
        throw QuorvixError(ErrorText(error) +
                           QStringLiteral("\r\rO banco de dados atual não foi alterado."));
    }
}

// Works in two stages. If Restore fails, the old file is untouched. Once Restore has succeeded,
// the old database is gone, so a failed check can only point the user to the safety copy, or say
// nothing when none was made.
void ReplaceDatabase(const QString& chosen, const QString& safetyCopy) {
    try {
        SQLiteFiles::Restore(chosen, ElectionFiles::Database());
    } catch (const std::exception& error) {
        throw QuorvixError(ErrorText(error) +
                           QStringLiteral("\r\rO banco de dados atual não foi alterado."));
    }
    const QString problem = SQLiteFiles::ElectionDatabaseProblem(ElectionFiles::Database());
    if (!problem.isEmpty())
        throw QuorvixError(
            QStringLiteral("O banco de dados carregado não pôde ser conferido: ") + problem +
            (safetyCopy.isEmpty() ? QString()
                                  : QStringLiteral("\r\rA cópia de segurança do banco anterior "
                                                   "está em ") +
                                        QDir::toNativeSeparators(safetyCopy)));
}

QStringList RestorePrintouts(const QString& folder) {
    // Each pair maps an archived name in the folder to the name used in the working folder.
    const QList<QPair<QString, QString>> printouts{
        {ElectionFiles::ApuracaoArquivada, ElectionFiles::Apuracao},
        {ElectionFiles::ZeresimaArquivada, ElectionFiles::Zeresima}};
    QStringList restored;
    for (const auto& [archived, name] : printouts) {
        const QString source = QDir(folder).filePath(archived);
        // A missing printout is skipped, so the result holds zero, one or two names.
        if (!QFileInfo::exists(source))
            continue;
        ElectionFiles::CopyText(source, ElectionFiles::InWorkingFolder(name));
        restored << name;
    }
    return restored;
}

} // namespace Trelvane::BackupActions
