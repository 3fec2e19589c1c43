/*
 * Imports a voter list from a CSV file, replacing the voter table. StartImport checks the file and
 * the election phase, asks for confirmation, then starts a chain of steps. The steps are spaced by
 * a single-shot timer, so each status text stays on screen for a moment. ClearStep empties the
 * table in a transaction and records the act. AnnounceStep updates the status. StartWorker hands
 * the voters to a TVoterImportThread that inserts them. WorkerEnded collects the result, records
 * the end and brings the window back to rest. The cancel flag is shared with the worker and is
 * checked at every step, while stage_ tells which step is pending.
 */
#include "admin/import/FormImportacao.h"

#include "admin/import/SheetLayoutPicture.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"
#include "data/EleitorQueries.h"
#include "data/RegistryPhase.h"
#include "forms/HelpDocuments.h"
#include "widgets/EventGuard.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"
#include "widgets/LabelsConfigure.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The designed height and width are passed to ConfigureForm, height first.
const QString Caption = QStringLiteral("Importação de Dados");
constexpr int DesignedHeight = 512;
constexpr int DesignedWidth = 799;

const QString NoFile = QStringLiteral("Selecione um arquivo.csv estruturado para poder importar");
const QString Confirmation =
    QStringLiteral("Ao iniciar a importação, os registros que estiverem na tabela de eleitores "
                   "serão apagados e substituidos por essa nova importação.") +
    QStringLiteral("\n\n") + QStringLiteral("Deseja continuar?");
const QString AlreadyRunning =
    QStringLiteral("Aguarde: a importação em andamento ainda não terminou.");
const QString StatusStarting = QStringLiteral("Iniciando a importação... aguarde...");
const QString StatusClearing = QStringLiteral("Limpando tabela de eleitores...");
const QString StatusImporting = QStringLiteral("Importando dados...");
const QString StatusCompleted = QStringLiteral("Importação concluída!");
const QString StatusCancelled = QStringLiteral("Importação cancelada!");
const QString StatusStopped = QStringLiteral("Importação interrompida!");
const QString InsertFailed = QStringLiteral("Não foi possível inserir");

// The pause between steps is shared by every import window, 500 ms unless SetStatusPauseMs changes
// it.
int& PauseMs() {
    static int pause = 500;
    return pause;
}

// Points at the most recently created window. The QPointer reads as null once that window is
// deleted.
QPointer<TFormImportacao>& CurrentWindow() {
    static QPointer<TFormImportacao> current;
    return current;
}

// A label has no click of its own.
class ClickFilter final : public QObject {
public:
    // The filter's parent is the label, so it is deleted with the label.
    ClickFilter(QLabel* label, std::function<void()> onClick)
        : QObject(label), onClick_(std::move(onClick)) {
        label->installEventFilter(this);
    }

    // Only a mouse-button release on the label counts as a click. That event is consumed, and
    // every other event passes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::MouseButtonRelease) {
            EventGuard::Run(onClick_);
            return true;
        }
        return false;
    }

private:
    std::function<void()> onClick_;
};

// Shows at most 20 line numbers. For 25 failed lines, the first 20 are joined by ", " and " e mais
// 5" is appended.
QString LineList(const QList<int>& lines) {
    constexpr int Shown = 20;
    QStringList numbers;
    for (int i = 0; i < lines.size() && i < Shown; ++i)
        numbers << QString::number(lines.at(i));
    QString text = numbers.join(QStringLiteral(", "));
    if (lines.size() > Shown)
        text += QStringLiteral(" e mais %1").arg(lines.size() - Shown);
    return text;
}

} // namespace

// A previous window that is hidden is deleted first, and its destructor waits for any worker it
// has. A visible previous window stays, but CurrentWindow then points at the new one.
std::shared_ptr<IFormExibir> TFormImportacao::New(QWidget* owner) {
    QPointer<TFormImportacao>& current = CurrentWindow();
    if (current && !current->isVisible())
        delete current.data();
    auto* form = new TFormImportacao(owner);
    current = form;
    return FormExibir::Share<IFormExibir>(form);
}

TFormImportacao::TFormImportacao(QWidget* owner) : TFormPadrao(owner) {
    setObjectName(QStringLiteral("FormImportacao"));
    BuildControls();
    EventGuard::Run([this] { FormCreate(); });
}

// Blocks until the worker ends, so the thread never outlives the window its signals are queued to.
TFormImportacao::~TFormImportacao() {
    CancelAndWait();
}

// Negative values become 0. A pause of 0 runs the next step at the next pass of the event loop.
void TFormImportacao::SetStatusPauseMs(int milliseconds) {
    PauseMs() = std::max(0, milliseconds);
}

int TFormImportacao::StatusPauseMs() {
    return PauseMs();
}

// The folder "exemplo" under the working folder. The file dialog opens there each time.
QString TFormImportacao::SampleFolder() {
    return QDir::current().absoluteFilePath(QStringLiteral("exemplo"));
}

void TFormImportacao::BuildControls() {
    auto* layout = new QVBoxLayout(ContentPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The range stays 0..100 until an import sets it to the number of voters.
    progress_ = new QProgressBar(ContentPanel());
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // Tall enough for its percentage to be read.
    progress_->setFixedHeight(16);
    progress_->setTextVisible(true);
    progress_->setFormat(QStringLiteral("%p%"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    layout->addWidget(progress_);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(8);
    layout->addLayout(body, 1);

    auto* label1 = new QLabel(QStringLiteral("Arquivo para Importação"), ContentPanel());
    label1->setObjectName(QStringLiteral("Label1"));
    body->addWidget(label1);

    auto* fileRow = new QHBoxLayout();
    fileEdit_ = new QLineEdit(ContentPanel());
    fileEdit_->setObjectName(QStringLiteral("Edit1"));
    label1->setBuddy(fileEdit_);
    fileRow->addWidget(fileEdit_, 1);
    chooseFileButton_ = new QPushButton(QStringLiteral("Carregar"), ContentPanel());
    chooseFileButton_->setObjectName(QStringLiteral("BitBtnCarregar"));
    chooseFileButton_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    chooseFileButton_->setAutoDefault(false);
    fileRow->addWidget(chooseFileButton_);
    body->addLayout(fileRow);

    // The instructions read "the pattern below": they come first, the picture under them.
    body->addSpacing(6);
    const QList<QPair<QString, QString>> texts{
        {QStringLiteral("Label4"),
         QStringLiteral("Seguir o padrão abaixo para importação da lista.")},
        {QStringLiteral("Label5"),
         QStringLiteral("Utilizar a primeira linha do arquivo para o título das colunas. ")},
        {QStringLiteral("Label6"),
         QStringLiteral("Importante: Não utilizar nenhum tipo de formatação nas células. ")}};
    for (const auto& [name, text] : texts) {
        auto* label = new QLabel(text, ContentPanel());
        label->setObjectName(name);
        label->setWordWrap(true);
        body->addWidget(label);
    }

    auto* image1 = new QLabel(ContentPanel());
    image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap sheet = SheetLayoutPicture::Render();
    image1->setPixmap(sheet);
    image1->setFixedSize(sheet.size());
    body->addSpacing(4);
    body->addWidget(image1);

    statusLabel_ = new QLabel(ContentPanel());
    statusLabel_->setObjectName(QStringLiteral("Label2"));
    QFont statusFont(QStringLiteral("Calibri"));
    statusFont.setItalic(true);
    statusFont.setPointSize(16);
    statusLabel_->setFont(statusFont);
    statusLabel_->setVisible(false);
    body->addWidget(statusLabel_);
    body->addStretch(1);

    auto* buttons = new QHBoxLayout();
    tutorialLink_ =
        new QLabel(QStringLiteral("Como criar o arquivo.CSV de importação "), ContentPanel());
    tutorialLink_->setObjectName(QStringLiteral("LabelLeiaMe"));
    tutorialLink_->setToolTip(QStringLiteral("Clique aqui para mais informações."));
    buttons->addWidget(tutorialLink_);
    buttons->addStretch(1);
    cancelButton_ = new QPushButton(QStringLiteral("Cancelar"), ContentPanel());
    cancelButton_->setObjectName(QStringLiteral("BitBtnCancelar"));
    cancelButton_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancelButton_->setAutoDefault(false);
    buttons->addWidget(cancelButton_);
    startButton_ = new QPushButton(QStringLiteral("Iniciar"), ContentPanel());
    startButton_->setObjectName(QStringLiteral("BitBtnIniciar"));
    startButton_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    startButton_->setAutoDefault(false);
    buttons->addWidget(startButton_);
    body->addLayout(buttons);

    // Only one step waits at a time, in nextStep_. The handler moves the step out and clears
    // nextStep_ before running it. A step that schedules the next one through After is therefore
    // not wiped afterwards.
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    connect(pause_, &QTimer::timeout, this, [this] {
        const std::function<void()> step = std::move(nextStep_);
        nextStep_ = nullptr;
        if (step)
            EventGuard::Run(step);
    });

    EventGuard::Connect(chooseFileButton_, &QPushButton::clicked, this,
                        [this](bool) { ChooseFile(); });
    EventGuard::Connect(startButton_, &QPushButton::clicked, this, [this](bool) { StartImport(); });
    EventGuard::Connect(cancelButton_, &QPushButton::clicked, this,
                        [this](bool) { CancelImport(); });
    new ClickFilter(tutorialLink_, [this] { OpenTutorial(); });
    // At rest the cancel button is disabled and the file controls are enabled.
    SetRunning(false);
}

void TFormImportacao::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, Caption, DesignedHeight, DesignedWidth,
                                          TBorderStyle::Dialog);
    TLabelsConfigure::New(tutorialLink_, HouseStyle::FromColorWord(0xFF0000));
}

void TFormImportacao::ChooseFile() {
    // Built on first use: most imports name the file without it, and building it costs more
    // than reading a school's list.
    if (!fileDialog_) {
        fileDialog_ = new QFileDialog(this);
        fileDialog_->setObjectName(QStringLiteral("OpenDialog1"));
        fileDialog_->setFileMode(QFileDialog::ExistingFile);
        fileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
        fileDialog_->setNameFilter(QStringLiteral("Arquivo CSV UTF-8 (*.csv)"));
        fileDialog_->setWindowTitle(QStringLiteral("Abrir"));
    }
    // The folder is set again before every showing, so each choice starts in the sample folder.
    fileDialog_->setDirectory(SampleFolder());
    if (FormExibir::RunModal(fileDialog_) != QDialog::Accepted)
        return;
    const QStringList chosen = fileDialog_->selectedFiles();
    if (!chosen.isEmpty())
        fileEdit_->setText(QDir::toNativeSeparators(chosen.constFirst()));
}

// Order of checks: an import already running, then an empty path, then the election phase, then
// loading the file, then confirmation. Only after a "Yes" does the window change anything.
void TFormImportacao::StartImport() {
    if (IsImporting()) {
        TMessageDialog::New()->ShowInformation(AlreadyRunning);
        return;
    }
    // The flag is reset before any early return, so a cancel from an earlier import never stops
    // this one.
    cancel_->store(false);
    const QString path = QDir::fromNativeSeparators(fileEdit_->text());
    if (path.isEmpty()) {
        TMessageDialog::New()->ShowInformation(NoFile);
        return;
    }
    // Asked again when the table is cleared; here it spares a question with only one answer.
    const RegistryPhase::Refusal refusal =
        RegistryPhase::CheckImport(TConnection::New()->GetConnection());
    if (refusal != RegistryPhase::Refusal::None) {
        TMessageDialog::New()->ShowInformation(RegistryPhase::ImportReason(refusal));
        return;
    }
    // A file that cannot be imported whole is refused before the table is touched.
    TVoterFile file = TVoterFile::Load(path);
    if (TMessageDialog::New()->AskYesNo(Confirmation) != ModalResult::Yes)
        return;

    // Until this line the loaded file is only local. Answering "No" drops it and leaves the window
    // as it was.
    voters_ = file.Voters();
    stage_ = Stage::Starting;
    SetRunning(true);
    // With an empty list the range would be 0..0, which QProgressBar shows as a busy indicator.
    // Using at least 1 keeps a plain bar.
    progress_->setRange(0, std::max(1, static_cast<int>(voters_.size())));
    progress_->setValue(0);
    ShowStatus(StatusStarting);
    // The first step waits one pause, so "Iniciando…" is seen before the table is cleared.
    After([this] { ClearStep(); });
}

// In the Importing stage the worker itself reads the flag and ends. Before that stage,
// StopIfCancelled drops the pending step and finishes the window at once.
void TFormImportacao::CancelImport() {
    cancel_->store(true);
    // Before the worker runs, the steps still waiting are simply dropped.
    if (stage_ == Stage::Starting || stage_ == Stage::Clearing || stage_ == Stage::Announcing)
        StopIfCancelled();
}

void TFormImportacao::OpenTutorial() {
    HelpDocuments::Open(HelpDocuments::Document::Tutoriais);
}

void TFormImportacao::ShowStatus(const QString& text) {
    statusLabel_->setVisible(true);
    statusLabel_->setText(text);
    // repaint paints now instead of at the next event loop pass. The status therefore appears even
    // when the work that follows holds up the loop.
    statusLabel_->repaint();
}

void TFormImportacao::SetRunning(bool running) {
    startButton_->setEnabled(!running);
    chooseFileButton_->setEnabled(!running);
    fileEdit_->setReadOnly(running);
    cancelButton_->setEnabled(running);
}

// Replaces any step still pending and restarts the timer with the current pause.
void TFormImportacao::After(const std::function<void()>& step) {
    nextStep_ = step;
    pause_->start(PauseMs());
}

// True means the window has already been finished as cancelled, and the caller must return.
bool TFormImportacao::StopIfCancelled() {
    if (!cancel_->load())
        return false;
    pause_->stop();
    nextStep_ = nullptr;
    Finish(StatusCancelled);
    return true;
}

// An exception still returns the window to rest, then is rethrown to the timer handler's
// EventGuard::Run. A refusal leaves the table untouched and shows its reason.
void TFormImportacao::ClearStep() {
    if (StopIfCancelled())
        return;
    stage_ = Stage::Clearing;
    RegistryPhase::Refusal refusal = RegistryPhase::Refusal::None;
    try {
        refusal = ClearVoterTable();
    } catch (...) {
        Finish(StatusStopped);
        throw;
    }
    if (refusal != RegistryPhase::Refusal::None) {
        Finish(StatusStopped);
        TMessageDialog::New()->ShowInformation(RegistryPhase::ImportReason(refusal));
        return;
    }
    ShowStatus(StatusClearing);
    After([this] { AnnounceStep(); });
}

void TFormImportacao::AnnounceStep() {
    if (StopIfCancelled())
        return;
    stage_ = Stage::Announcing;
    ShowStatus(StatusImporting);
    After([this] { StartWorker(); });
}

// The phase check, the delete, the counter reset and the act record sit in one transaction. A
// refusal returns before Commit is reached.
RegistryPhase::Refusal TFormImportacao::ClearVoterTable() {
    QSqlDatabase db = TConnection::New()->GetConnection();
    int deleted = 0;
    ActRecord::Prepare(db);
    {
        // The phase is read in the transaction that clears, so an election started since the
        // window opened is seen; refused, nothing is cleared.
        TTransaction transaction(db);
        const RegistryPhase::Refusal refusal = RegistryPhase::CheckImport(db);
        if (refusal != RegistryPhase::Refusal::None)
            return refusal;
        deleted = EleitorQueries::DeleteAll();
        DbDialect::ResetCounter(db, QStringLiteral("eleitores"));
        // For a file "lista.csv" with 300 voters replacing 250, this reads "arquivo lista.csv: 300
        // eleitores no arquivo, 250 apagados".
        ActRecord::Append(db, ActRecord::Act::ImportacaoEleitores,
                          QStringLiteral("arquivo %1: %2 eleitores no arquivo, %3 apagados")
                              .arg(ImportedFileName())
                              .arg(voters_.size())
                              .arg(deleted));
        transaction.Commit();
    }
    // Only deleted rows leave free pages to give back; rewriting an unchanged file costs a copy.
    if (deleted != 0)
        DbDialect::Vacuum(db);
    return RegistryPhase::Refusal::None;
}

void TFormImportacao::StartWorker() {
    if (StopIfCancelled())
        return;
    stage_ = Stage::Importing;
    // The voters are moved into the thread, and the same cancel flag object is passed with them.
    // clear leaves voters_ empty after the move.
    auto* worker = new TVoterImportThread(std::move(voters_), cancel_, this);
    voters_.clear();
    worker_ = worker;
    connect(
        worker, &TVoterImportThread::ProgressReady, this,
        [this, running = QPointer<TVoterImportThread>(worker)] {
            if (running)
                progress_->setValue(running->TakePosition());
        },
        Qt::QueuedConnection);
    // The queued connection makes WorkerEnded run on the window's thread, not the worker's.
    connect(
        worker, &TVoterImportThread::Ended, this,
        [this](TVoterImportThread::Outcome outcome, int inserted, const QList<int>& failedLines,
               const QString& error) {
            EventGuard::Run([&] { WorkerEnded(outcome, inserted, failedLines, error); });
        },
        Qt::QueuedConnection);
    // Emitted before start, so a listener can connect to the thread before any of its signals
    // fire.
    Q_EMIT ImportStarting(worker);
    worker->start();
}

// Waits for the thread's run to return, takes its last position for the bar, and deletes the
// thread object later through the event loop.
void TFormImportacao::WorkerEnded(TVoterImportThread::Outcome outcome, int inserted,
                                  const QList<int>& failedLines, const QString& error) {
    if (worker_) {
        worker_->wait();
        progress_->setValue(worker_->TakePosition());
        worker_->deleteLater();
        worker_ = nullptr;
    }
    static const QStringList endings = {QStringLiteral("concluída"), QStringLiteral("cancelada"),
                                        QStringLiteral("interrompida")};
    // Completed picks "concluída" and Cancelled picks "cancelada". Every other outcome picks
    // "interrompida".
    const QString ending = endings.at(outcome == TVoterImportThread::Outcome::Completed   ? 0
                                      : outcome == TVoterImportThread::Outcome::Cancelled ? 1
                                                                                          : 2);
    QString unrecorded;
    try {
        // For example "arquivo lista.csv: concluída, 298 eleitores gravados".
        ActRecord::Record(ActRecord::Act::ImportacaoEleitores,
                          QStringLiteral("arquivo %1: %2, %3 eleitores gravados")
                              .arg(ImportedFileName(), ending)
                              .arg(inserted));
    } catch (const std::exception& error) {
        // The voters are stored either way; the window must still come back to rest.
        unrecorded = ErrorText(error);
    }
    switch (outcome) {
    case TVoterImportThread::Outcome::Completed:
        progress_->setValue(progress_->maximum()); // also for a file of titles only
        Finish(StatusCompleted);
        break;
    case TVoterImportThread::Outcome::Cancelled:
        Finish(StatusCancelled);
        break;
    case TVoterImportThread::Outcome::Failed:
        Finish(StatusStopped);
        break;
    }
    // One dialog for all refused lines: a dialog per line would pile up over the window.
    if (!failedLines.isEmpty())
        TMessageDialog::New()->ShowError(InsertFailed + QStringLiteral("\n\nLinhas do arquivo: ") +
                                         LineList(failedLines));
    // Only a failure shows the worker's error text, together with how many voters were stored
    // before it.
    if (outcome == TVoterImportThread::Outcome::Failed)
        TMessageDialog::New()->ShowError(
            QStringLiteral("A importação foi interrompida: ") + error +
            QStringLiteral("\n\nEleitores gravados antes da interrupção: %1.").arg(inserted));
    if (!unrecorded.isEmpty())
        TMessageDialog::New()->ShowError(
            QStringLiteral("O fim da importação não foi gravado no registro de ocorrências: ") +
            unrecorded);
}

// The file's name without its folder, as used in the act record texts.
QString TFormImportacao::ImportedFileName() const {
    return QFileInfo(QDir::fromNativeSeparators(fileEdit_->text())).fileName();
}

// The common end of every path: back to Idle, the loaded voters released, the controls enabled
// again, the status shown and ImportEnded emitted.
void TFormImportacao::Finish(const QString& status) {
    stage_ = Stage::Idle;
    voters_.clear();
    SetRunning(false);
    ShowStatus(status);
    Q_EMIT ImportEnded();
}

// Also runs from the destructor, so it blocks the GUI thread until the worker ends.
void TFormImportacao::CancelAndWait() {
    cancel_->store(true);
    if (pause_)
        pause_->stop();
    nextStep_ = nullptr;
    // The worker sees the flag after its current insert, commits and ends.
    if (worker_)
        worker_->wait();
}

// Closing during an import cancels and waits first. In the Importing stage, the worker's queued
// end signal finishes the window and records the act, so Finish is called here only for the
// earlier stages.
void TFormImportacao::done(int result) {
    if (IsImporting()) {
        CancelAndWait();
        if (stage_ != Stage::Importing)
            Finish(StatusCancelled);
    }
    TFormPadrao::done(result);
}
