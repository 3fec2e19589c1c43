#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <memory>

class QLabel;
class QFrame;
class QPushButton;

namespace Trelvane {

// The tools program's start window: one button per maintenance action. Closing it ends the
// program.
class TFormInicial : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    explicit TFormInicial(QWidget* owner = nullptr);
    static std::shared_ptr<IFormExibir> New(QWidget* owner);
    int Exibir() override { return ShowModal(); }

private:
    void FormCreate();
    // "Voltar para Tolvek": starts the main program and closes once it started.
    void ReturnToMainProgram();
    void OpenBackupWindow();
    // "Nova Eleição": archives the printouts, clears votes and shifts, marks no voter as voted.
    void PrepareNewElection();
    // "Encerrar Todas": ends every main program running on this computer.
    void EndAllMainPrograms();
    static void RecordTool(const QString& action);
    // "APAGAR BANCO": archives the database and puts an empty one in its place.
    void WipeDatabase();
    void OpenTallyCheck();

    void BuildControls();
    void ConnectHandlers();

    QLabel* logo_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* returnButton_ = nullptr;
    QPushButton* backupButton_ = nullptr;
    QPushButton* newElectionButton_ = nullptr;
    QPushButton* endAllButton_ = nullptr;
    QPushButton* wipeDatabaseButton_ = nullptr;
    QPushButton* tallyCheckButton_ = nullptr;
};

} // namespace Trelvane
