/*
 * Chooses what the login says when the configured database cannot be used. Report first asks
 * ConfiguredSQLiteFile whether the settings name an existing SQLite file, and if so SQLiteFiles
 * whether that file is damaged. A damaged file gets DamagedText and nothing else. Every other case
 * gets UnreachableText, whose Yes opens the connection settings dialog, after which the record and
 * form connections are dropped.
 */
#include "admin/DatabaseUnreachable.h"

#include "core/MessageDialog.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"
#include "core/db/SQLiteFiles.h"
#include "widgets/FrmsConfigDB.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString SettingsFile() {
    return QDir::toNativeSeparators(DatabaseConfig::FilePath());
}

// The SQLite file the settings name, when they can be read and name one that exists.
QString ConfiguredSQLiteFile() {
    // Settings that cannot be read give no file, as MariaDB settings do, and Report falls through
    // to the general question.
    try {
        const DatabaseSettings settings =
            DatabaseConfig::ReadConfigured(DatabaseConfig::FilePath());
        if (settings.IsMariaDB())
            return {};
        // A relative database name is resolved against the settings' folder. A file that is not
        // there gives an empty result, so a missing file gets the general message rather than the
        // damaged one.
        const QString path = QDir(settings.folder).absoluteFilePath(settings.database);
        return QFileInfo(path).isFile() ? path : QString();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

namespace DatabaseUnreachable {

QString DamagedText(const QString& path, const QString& problem) {
    return QStringLiteral("O arquivo do banco de dados está danificado e não pode ser usado:\n") +
           QDir::toNativeSeparators(path) + QStringLiteral("\n\nMotivo: ") + problem +
           QStringLiteral("\n\nO arquivo não foi alterado. Para recuperar os dados, restaure um "
                          "backup: abra o Quorvix – Ferramentas e use \"Ferramentas → Backup → "
                          "Importar\", escolhendo a cópia mais recente. Guarde antes uma cópia do "
                          "arquivo danificado para quem der suporte.");
}

QString UnreachableText(const QString& reason) {
    return QStringLiteral("Não foi possível conectar ao banco de dados.\n\nMotivo: ") + reason +
           QStringLiteral("\n\nConfira se o banco de dados indicado em ") + SettingsFile() +
           QStringLiteral(" existe e, com MariaDB, se o servidor está ligado e aceita o usuário "
                          "e a senha gravados.\n\nDeseja abrir os dados para conexão com o banco, "
                          "com os valores gravados, para corrigi-los?");
}

void Report(const QString& reason) {
    const QString file = ConfiguredSQLiteFile();
    if (!file.isEmpty()) {
        const QString problem = SQLiteFiles::ElectionDatabaseProblem(file);
        if (!problem.isEmpty()) {
            TMessageDialog::New()->ShowError(DamagedText(file, problem));
            return;
        }
    }
    // Any answer but Yes leaves the settings and the connections as they were.
    if (TMessageDialog::New()->AskYesNo(UnreachableText(reason)) != ModalResult::Yes)
        return;
    TFrmsConfigDB::New()->Exibir();
    // The connections made with the old settings must not outlive them.
    DbConnections::Disconnect(ConnectionRole::Record);
    DbConnections::Disconnect(ConnectionRole::Form);
}

} // namespace DatabaseUnreachable
