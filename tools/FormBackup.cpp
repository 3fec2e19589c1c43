/*
 * Runs the backup window, which offers export, import and a way to open the backup folder. Import
 * is the long path. The user confirms, gives the administrator password, picks a file and the file
 * is checked. The window then opens its own connection and makes sure the current database reads.
 * After that it either replaces the server's tables or, for SQLite, releases every connection,
 * ends the main programs and swaps the file. The head hash of the old record is read before the
 * swap and written into the new database's record afterwards. The chosen* fields hold the picked
 * file from ImportDatabase through the replacement steps.
 */
#include "tools/FormBackup.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/db/DbConnections.h"
#include "core/db/ServerCopies.h"
#include "data/ActRecord.h"
#include "forms/FormSenhaAdministrador.h"
#include "tools/BackupActions.h"
#include "tools/BackupConnection.h"
#include "tools/ElectionFiles.h"
#include "tools/MainProgramProcesses.h"
#include "tools/ToolsControls.h"
#include "tools/ToolsLog.h"
#include "tools/ToolsMessages.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/process/ProcsShellExecute.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The designed size; ConfigureForm takes the height before the width.
constexpr int kDesignedWidth = 472;
constexpr int kDesignedHeight = 218;

const QString kEndFirst =
    QStringLiteral("Existem Tolveks abertas neste computador. Elas precisam ser encerradas antes "
                   "da importação, pois o banco de dados não pode ser trocado enquanto está em "
                   "uso.\r\rDeseja encerrá-las e continuar?");

// Only an explicit Yes counts; any other result is a refusal.
bool Confirmed(const QString& question) {
    return TMessageDialog::New()->AskYesNo(question) == ModalResult::Yes;
}

} // namespace

namespace Trelvane {

TFormBackup::TFormBackup(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormBackup"));
    BuildControls();
    EventGuard::Run([this] { FormCreate(); });
}

TFormBackup::~TFormBackup() = default;

std::shared_ptr<IFormExibir> TFormBackup::New(QWidget* owner) {
    return FormExibir::Share<IFormExibir>(new TFormBackup(owner));
}

void TFormBackup::BuildControls() {
    using namespace ToolsControls;
    QWidget* panel = ContentPanel();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 8, 16, 4);
    layout->setSpacing(6);
    title_ = Title(panel, QStringLiteral("Label11"), ToolsMessages::tituloformbackup);
    title_->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_);
    layout->addWidget(Line(panel, QStringLiteral("Shape1")));
    layout->addStretch(1);

    importButton_ = Button(panel, QStringLiteral("BitBtnImportar"), QStringLiteral("Importar"));
    exportButton_ = Button(panel, QStringLiteral("BitBtnExportar"), QStringLiteral("Exportar"));
    backupFolderButton_ =
        Button(panel, QStringLiteral("BitBtnPastaBackup"), QStringLiteral("Pasta Backup"));
    for (QPushButton* button : {importButton_, exportButton_, backupFolderButton_})
        layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // The dialog allows picking a single file that already exists.
    importDialog_ = new QFileDialog(this);
    importDialog_->setObjectName(QStringLiteral("OpenDialog1"));
    importDialog_->setNameFilter(ToolsTexts::filtrobanco);
    importDialog_->setFileMode(QFileDialog::ExistingFile);
    importDialog_->setAcceptMode(QFileDialog::AcceptOpen);

    EventGuard::Connect(exportButton_, &QPushButton::clicked, this,
                        [this](bool) { ExportDatabase(); });
    EventGuard::Connect(importButton_, &QPushButton::clicked, this,
                        [this](bool) { ImportDatabase(); });
    EventGuard::Connect(backupFolderButton_, &QPushButton::clicked, this,
                        [this](bool) { ShowBackupFolder(); });
}

void TFormBackup::FormCreate() {
    // The backup folder exists from the moment the window opens; creating it can throw
    // QuorvixError.
    ElectionFiles::EnsureBackupFolder();
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          ToolsMessages::tituloformbackup, kDesignedHeight,
                                          kDesignedWidth, TBorderStyle::Dialog);
}

void TFormBackup::ExportDatabase() {
    if (!Confirmed(ToolsTexts::perguntaexportar))
        return;
    QString saved = ToolsMessages::okmsgbackup;
    try {
        // Read before Export, so the extra sentence about the server matches the configuration the
        // export used.
        const bool server = BackupActions::ServerConfigured();
        const QString copy = BackupActions::Export();
        // A throw from Record lands in the catch below, so the success message is skipped even
        // though Export already wrote the copy.
        ActRecord::Record(ActRecord::Act::Ferramentas,
                          QStringLiteral("Exportar: ") + QFileInfo(copy).fileName());
        // The file the programs use goes unnamed as ever; a server's tables are named.
        if (server)
            saved += QStringLiteral("\r\rAs tabelas da eleição do ") +
                     BackupActions::ExportSource() + QStringLiteral(" foram copiadas para \"") +
                     QDir::toNativeSeparators(QDir::current().relativeFilePath(copy)) +
                     QStringLiteral("\".");
    } catch (const std::exception& error) {
        ToolsLog::Write(error);
        TMessageDialog::New()->ShowError(ErrorText(error));
        return;
    }
    TMessageDialog::New()->ShowInformation(saved);
}

void TFormBackup::ImportDatabase() {
    // The password is asked only after the question is answered Yes.
    if (!Confirmed(ToolsTexts::perguntaimportar) ||
        !TFormSenhaAdministrador::Confirmed(this, QStringLiteral("Importar")))
        return;
    if (FormExibir::RunModal(importDialog_) != QDialog::Accepted)
        return;
    // value(0) gives an empty string when nothing was selected, which the check below treats as a
    // cancel.
    const QString chosen = importDialog_->selectedFiles().value(0);
    if (chosen.isEmpty())
        return;

    try {
        const QFileInfo file(chosen);
        // The folder keeps its closing '/', so "E:/saves/old.sqlite" gives "E:/saves/" and
        // "old.sqlite", and the path is rebuilt by joining the two.
        chosenFolder_ = file.absolutePath() + QLatin1Char('/');
        chosenFileName_ = file.fileName();
        chosenPath_ = chosenFolder_ + chosenFileName_;
        // The file is vetted before any connection is opened.
        BackupActions::CheckImportFile(chosenPath_);
        if (!OpenOwnConnection())
            return;
    } catch (const std::exception& error) {
        ToolsLog::Write(error);
        TMessageDialog::New()->ShowError(ErrorText(error));
        return;
    }

    try {
        try {
            // A failure here is rethrown with a note that nothing was changed, because no
            // replacement step has run yet.
            connection_->CheckSistema();
        } catch (const std::exception& error) {
            throw QuorvixError(QStringLiteral("O banco de dados atual não pôde ser lido: ") +
                               ErrorText(error) + QStringLiteral("\r\rNada foi alterado."));
        }
        // The server branch keeps connection_ open for ReplaceServerTables; the file branch drops
        // it before anything else.
        if (BackupActions::ServerConfigured()) {
            ReplaceServerTables();
        } else {
            connection_.reset();
            // This process lets go of the file before it is replaced.
            DbConnections::ReleaseThisThread();
            // If the user declines to end the main programs, nothing is replaced and the window
            // still closes.
            if (EndMainProgramsFirst())
                ReplaceWithChosenDatabase();
        }
    } catch (const std::exception& error) {
        // Unlike the first catch, this one shows the error without writing it to ToolsLog.
        connection_.reset();
        TMessageDialog::New()->ShowError(ErrorText(error));
    }
    // Success, a refusal and a shown error all close the window; only the returns before the
    // replacement try leave it open.
    close();
}

bool TFormBackup::OpenOwnConnection() {
    // Replaces any connection left from an earlier attempt; on failure connection_ ends up empty.
    connection_ = std::make_unique<TBackupConnection>();
    try {
        connection_->Open();
        return true;
    } catch (const std::exception& error) {
        connection_.reset();
        TMessageDialog::New()->ShowError(ErrorText(error));
        return false;
    }
}

bool TFormBackup::EndMainProgramsFirst() {
    if (MainProgramProcesses::CountRunning() == 0)
        return true;
    if (!Confirmed(kEndFirst))
        return false;
    // Programs are counted again after EndAll; any that survive throw before a file is touched.
    MainProgramProcesses::EndAll(true);
    const int running = MainProgramProcesses::CountRunning();
    if (running > 0)
        throw QuorvixError(QStringLiteral("Não foi possível encerrar todas as Tolveks abertas "
                                          "(%1 continua(m) aberta(s)). Nada foi alterado.")
                               .arg(running));
    return true;
}

void TFormBackup::ReplaceWithChosenDatabase() {
    // The old head must be read now, because after the swap ReadRecord would read the loaded
    // database.
    const QString previousHead = RecordHead();
    const QString safetyCopy = BackupActions::SafetyCopy();
    BackupActions::ReplaceDatabase(chosenPath_, safetyCopy);
    // The act is recorded before the printouts are restored, so a failure restoring them still
    // leaves the import recorded; the message then says the database did load.
    RecordImport(previousHead);
    try {
        BackupActions::RestorePrintouts(chosenFolder_);
    } catch (const std::exception& error) {
        throw QuorvixError(QStringLiteral("O banco de dados foi carregado, mas os relatórios da "
                                          "eleição não foram copiados: ") +
                           ErrorText(error));
    }
    TMessageDialog::New()->ShowInformation(ToolsTexts::backupcarregado);
}

void TFormBackup::ReplaceServerTables() {
    const QSqlDatabase server = connection_->Database();
    const QString where = ServerCopies::Describe(server);
    const QString previousHead = RecordHead();
    // The safety copy of the server's tables is taken before LoadIntoServer overwrites them.
    const QString safetyCopy = BackupActions::ServerSafetyCopy(server);
    // Each identifier sequence that could not be restarted is only logged; the import goes on.
    for (const QString& failure : BackupActions::LoadIntoServer(server, chosenPath_))
        ToolsLog::Write(QStringLiteral("Importar"),
                        QStringLiteral("A numeração de IDs não foi reiniciada: ") + failure);
    connection_.reset();
    RecordImport(previousHead);
    // Built before RestorePrintouts, so both the error and the success message name where the file
    // went and the safety copy, relative to the working folder.
    const QString loaded = QStringLiteral("\r\rO arquivo \"") +
                           QDir::toNativeSeparators(chosenPath_) +
                           QStringLiteral("\" foi carregado no ") + where +
                           QStringLiteral(".\rA cópia de segurança do banco anterior está em \"") +
                           QDir::toNativeSeparators(QDir::current().relativeFilePath(safetyCopy)) +
                           QStringLiteral("\".");
    try {
        BackupActions::RestorePrintouts(chosenFolder_);
    } catch (const std::exception& error) {
        throw QuorvixError(QStringLiteral("O banco de dados foi carregado, mas os relatórios da "
                                          "eleição não foram copiados: ") +
                           ErrorText(error) + loaded);
    }
    TMessageDialog::New()->ShowInformation(ToolsTexts::backupcarregado + loaded);
}

QString TFormBackup::RecordHead() {
    const QList<OcorrenciaRow> rows = ElectionFiles::ReadRecord();
    // The head is the hash of the last row; it is empty when there is no record or it cannot be
    // read.
    return rows.isEmpty() ? QString() : rows.last().hash;
}

void TFormBackup::RecordImport(const QString& previousHead) {
    // The loaded database keeps its own record; the import is its next act, naming the record
    // of the database it replaced.
    try {
        ActRecord::Forget();
        ActRecord::Record(ActRecord::Act::Ferramentas,
                          QStringLiteral("Importar: ") + chosenFileName_ +
                              QStringLiteral("; registro do banco substituído: último hash ") +
                              (previousHead.isEmpty() ? QStringLiteral("(nenhum)") : previousHead));
    } catch (const std::exception& error) {
        // A failure to record the act is only logged; the import itself counts as done.
        ToolsLog::Write(QStringLiteral("Importar"),
                        QStringLiteral("O registro de ocorrências não foi gravado: ") +
                            ErrorText(error));
    }
}

void TFormBackup::ShowBackupFolder() {
    // The folder name is relative, so it resolves against the working folder.
    TProcsShellExecute::New()->ShowFolder(ToolsMessages::pastabackup);
}

} // namespace Trelvane
