#include "admin/DatabaseFileActions.h"

#include "admin/ElectionFileLock.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/FreeFileName.h"
#include "core/MessageDialog.h"
#include "core/OwnerOnlyFiles.h"
#include "core/config/FilesCheckConfig.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/DbConnections.h"
#include "core/db/SQLiteFiles.h"
#include "data/ActRecord.h"
#include "data/ProgramMessages.h"
#include "forms/FormSenhaAdministrador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

// The texts that tell the two switches apart.
struct SwitchTexts {
    QString name;
    // What the administrator's window says is about to happen.
    QString action;
    QString done;
    // Begins the message of any failure after the question.
    QString failed;
};

const SwitchTexts ClearTexts{
    QStringLiteral("-clear"), QStringLiteral("Limpar o banco de dados (-clear)"),
    QStringLiteral("Limpeza feita."), QStringLiteral("A limpeza não foi feita: ")};
const SwitchTexts BackupTexts{
    QStringLiteral("-db-backup"), QStringLiteral("Backup e limpeza do banco de dados (-db-backup)"),
    QStringLiteral("Backup feito na pasta \\backup."),
    QStringLiteral("O banco de dados não foi substituído pelo modelo vazio: ")};

const QString NothingChanged = QStringLiteral("\r\rNada foi alterado.");

// A failure of the log itself must not hide the message the user is about to see.
void TryLog(const QString& message) {
    try {
        TFilesLogsUtils::New()->WriteLog(message);
    } catch (const std::exception&) {
    }
}

QString TemplateMissing() {
    return QStringLiteral("o modelo de banco vazio \"") + ProgramMessages::nomebancovazio +
           QStringLiteral("\" não foi encontrado.");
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

// Why the database the settings name is not the file the switch replaces; empty when it is.
// Missing settings are asked for first, as the first data access asks for them.
QString ConfiguredElsewhere(const SwitchTexts& texts) {
    TFilesCheckConfig::New()->CheckConfig(DatabaseConfig::FileName());
    const DatabaseSettings settings = DatabaseConfig::ReadConfigured(DatabaseConfig::FilePath());
    QString configured;
    if (settings.IsMariaDB()) {
        configured = QStringLiteral("o banco \"") + settings.database +
                     QStringLiteral("\" do servidor MariaDB ") + settings.host;
    } else {
        const QString path = QDir::current().absoluteFilePath(settings.database);
        if (QFileInfo(path) == QFileInfo(ProgramMessages::nomebanco))
            return {};
        configured = QStringLiteral("o arquivo ") + QDir::toNativeSeparators(path);
    }
    return QStringLiteral("As configurações de conexão (") +
           QDir::toNativeSeparators(DatabaseConfig::FilePath()) + QStringLiteral(") indicam ") +
           configured + QStringLiteral(", mas ") + texts.name +
           QStringLiteral(" só trabalha com o arquivo ") + ProgramMessages::nomebanco +
           QStringLiteral(" desta pasta: a eleição não seria alcançada.") + NothingChanged;
}

QString ElectionRunning(const SwitchTexts& texts) {
    return QStringLiteral("A eleição está em andamento (iniciada e não encerrada): ") + texts.name +
           QStringLiteral(" apagaria os votos gravados e os que as cabines ainda gravarem. Encerre "
                          "a eleição em \"Iniciar / Encerrar Eleição\" e tente de novo.") +
           NothingChanged;
}

// The last hash of the database's record; empty when it has none or cannot be read.
QString RecordHead() {
    try {
        const QSqlDatabase db = TConnection::New()->GetConnection();
        if (!OcorrenciasTable::Exists(db))
            return {};
        return OcorrenciasTable::Last(db).hash;
    } catch (const std::exception&) {
        return {};
    }
}

// Everything after the question; false after its message was shown.
bool CopyAndReplace(const QString& backupFolder, const SwitchTexts& texts) {
    const auto dialog = TMessageDialog::New();
    QString previousHead;
    if (QFileInfo::exists(ProgramMessages::nomebanco)) {
        if (!QFileInfo(ProgramMessages::nomebancovazio).isFile()) {
            dialog->ShowError(texts.failed + TemplateMissing());
            return false;
        }
        const QString elsewhere = ConfiguredElsewhere(texts);
        if (!elsewhere.isEmpty()) {
            dialog->ShowError(elsewhere);
            return false;
        }
        if (!TFormSenhaAdministrador::Confirmed(nullptr, texts.action))
            return false;
        previousHead = RecordHead();
        // The check's connections would go on reading the replaced file's content.
        DbConnections::Disconnect(ConnectionRole::Record);
        DbConnections::Disconnect(ConnectionRole::Form);
        std::unique_ptr<ElectionFileLock> lock;
        ElectionGate::Phase phase = ElectionGate::Phase::NotStarted;
        try {
            lock = std::make_unique<ElectionFileLock>(ProgramMessages::nomebanco);
            phase = lock->Phase();
        } catch (const std::exception& error) {
            TryLog(ErrorText(error));
            dialog->ShowError(QStringLiteral("Não foi possível ler a situação da eleição em ") +
                              ProgramMessages::nomebanco + QStringLiteral(": ") + ErrorText(error) +
                              NothingChanged);
            return false;
        }
        if (phase == ElectionGate::Phase::Running) {
            dialog->ShowError(ElectionRunning(texts));
            return false;
        }
        if (!OwnerOnlyFiles::MakeFolder(backupFolder))
            throw QuorvixError(QStringLiteral("Não foi possível criar a pasta ") + backupFolder);
        QString failure;
        if (!CopyToBackup(backupFolder, &failure)) {
            TryLog(QStringLiteral("Cópia do banco para a pasta backup falhou: ") + failure);
            dialog->ShowError(QStringLiteral("Não foi possível copiar o banco de dados para a "
                                             "pasta \\backup (") +
                              failure + QStringLiteral("). O banco de dados não foi apagado."));
            return false;
        }
    }
    const QString failure = DatabaseFileActions::ReplaceWithTemplate();
    if (!failure.isEmpty()) {
        TryLog(QStringLiteral("Banco não foi substituído pelo modelo: ") + failure);
        dialog->ShowError(texts.failed + failure);
        return false;
    }
    // The template's record begins with the switch, following the replaced database's record.
    try {
        ActRecord::Forget();
        ActRecord::StartNewChain(TConnection::New()->GetConnection(), ActRecord::Act::Ferramentas,
                                 texts.name, previousHead);
    } catch (const std::exception& error) {
        TryLog(QStringLiteral("O registro de ocorrências do banco novo não foi iniciado: ") +
               ErrorText(error));
    }
    dialog->ShowInformation(texts.done);
    return true;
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
        return TemplateMissing();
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

bool Clear(const QString& programFolder) {
    try {
        return CopyAndReplace(QDir(programFolder).filePath(QStringLiteral("backup")), ClearTexts);
    } catch (const std::exception& error) {
        TryLog(ErrorText(error));
        TMessageDialog::New()->ShowError(ClearTexts.failed + ErrorText(error));
        return false;
    }
}

bool BackupAndReset(const QString& programFolder) {
    try {
        const QString backupFolder = QDir(programFolder).filePath(QStringLiteral("backup"));
        if (!OwnerOnlyFiles::MakeFolder(backupFolder))
            throw QuorvixError(QStringLiteral("Não foi possível criar a pasta ") + backupFolder);
        return CopyAndReplace(backupFolder, BackupTexts);
    } catch (const std::exception& error) {
        TryLog(ErrorText(error));
        TMessageDialog::New()->ShowError(ProgramMessages::titulomsgerro);
        return false;
    }
}

} // namespace DatabaseFileActions
