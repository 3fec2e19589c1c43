#pragma once

#include "admin/import/VoterFile.h"
#include "admin/import/VoterImportThread.h"
#include "data/RegistryPhase.h"
#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <QList>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The voter import: replaces the voter table with the voters of a ";"-separated file exported
// from a spreadsheet. Opened from the start form before an election starts (and refused from the
// start until a new election, also when the table is cleared and at every commit):
//     TFormImportacao::New(this)->Exibir();
// The file is read and checked whole before anything is deleted. After the confirmation the
// window shows three statuses, empties the table (identifier numbering restarts at 1) and
// inserts on a worker thread while the progress bar follows line by line. "Cancelar" keeps the
// voters inserted so far; closing the window cancels the same way and waits for the worker.
class TFormImportacao final : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    // The program keeps one import window: a new one frees a previous one that is closed.
    static std::shared_ptr<IFormExibir> New(QWidget* owner = nullptr);

    explicit TFormImportacao(QWidget* owner = nullptr);
    ~TFormImportacao() override;

    int Exibir() override { return ShowModal(); }

    void FormCreate();
    void ChooseFile();
    void StartImport();
    void CancelImport();
    void OpenTutorial();

    // From the confirmation until the worker has ended.
    bool IsImporting() const { return stage_ != Stage::Idle; }

    // Each status stays this long before the next step (500 ms); tests and the benchmark set 0.
    static void SetStatusPauseMs(int milliseconds);
    static int StatusPauseMs();
    // Where the file chooser opens: "exemplo" in the working folder.
    static QString SampleFolder();

Q_SIGNALS:
    // Right before the worker starts; tests reach it here.
    void ImportStarting(TVoterImportThread* worker);
    // The import is over (completed, cancelled or stopped) and the final status is shown.
    void ImportEnded();

protected:
    void done(int result) override;

private:
    enum class Stage { Idle, Starting, Clearing, Announcing, Importing };

    void BuildControls();
    void ShowStatus(const QString& text);
    void SetRunning(bool running);
    void After(const std::function<void()>& step);
    bool StopIfCancelled();
    void ClearStep();
    void AnnounceStep();
    void StartWorker();
    // Refused from an election's start until a new election; then nothing is cleared.
    RegistryPhase::Refusal ClearVoterTable();
    QString ImportedFileName() const;
    void WorkerEnded(TVoterImportThread::Outcome outcome, int inserted,
                     const QList<int>& failedLines, const QString& error);
    void Finish(const QString& status);
    void CancelAndWait();

    QProgressBar* progress_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QPushButton* chooseFileButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QLabel* tutorialLink_ = nullptr;
    QFileDialog* fileDialog_ = nullptr;
    QTimer* pause_ = nullptr;
    std::function<void()> nextStep_;

    Stage stage_ = Stage::Idle;
    std::shared_ptr<std::atomic_bool> cancel_ = std::make_shared<std::atomic_bool>(false);
    QList<TVoterLine> voters_;
    QPointer<TVoterImportThread> worker_;
};
