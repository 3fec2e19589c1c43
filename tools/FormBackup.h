#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <QString>
#include <memory>

class QFileDialog;
class QLabel;
class QPushButton;

namespace Trelvane {

class TBackupConnection;

// The backup window: exports the database into "backup", imports a chosen database in its
// place (after a safety copy of the current one) and opens the "backup" folder.
class TFormBackup : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    explicit TFormBackup(QWidget* owner = nullptr);
    ~TFormBackup() override;
    static std::shared_ptr<IFormExibir> New(QWidget* owner);
    int Exibir() override { return ShowModal(); }

private:
    void FormCreate();
    void ExportDatabase();
    void ImportDatabase();
    void ShowBackupFolder();

    // Opens the window's own connection on the configured database; false (the error shown)
    // when it cannot.
    bool OpenOwnConnection();
    // Ends running main programs when the user agrees; false when the import must not go on.
    bool EndMainProgramsFirst();
    void ReplaceWithChosenDatabase();
    // MariaDB: the server's election tables take the chosen file's rows, after a safety copy;
    // programs on other computers go on with the same tables.
    void ReplaceServerTables();
    static QString RecordHead();
    void RecordImport(const QString& previousHead);
    void BuildControls();

    QLabel* title_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* backupFolderButton_ = nullptr;
    QFileDialog* importDialog_ = nullptr;
    std::unique_ptr<TBackupConnection> connection_;

    // The file chosen to import: its folder (with its closing separator), name and full path.
    QString chosenFolder_;
    QString chosenFileName_;
    QString chosenPath_;
};

} // namespace Trelvane
