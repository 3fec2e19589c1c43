#include "admin/import/FormImportacao.h"

#include "admin/import/SheetLayoutPicture.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "election/base/HelpDocuments.h"
#include "widgets/EventGuard.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"
#include "widgets/LabelsConfigure.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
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

int& PauseMs() {
    static int pause = 500;
    return pause;
}

QPointer<TFormImportacao>& CurrentWindow() {
    static QPointer<TFormImportacao> current;
    return current;
}

// A label has no click of its own.
class ClickFilter final : public QObject {
public:
    ClickFilter(QLabel* label, std::function<void()> onClick)
        : QObject(label), onClick_(std::move(onClick)) {
        label->installEventFilter(this);
    }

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

TFormImportacao::~TFormImportacao() {
    StopImport();
}

void TFormImportacao::SetStatusPauseMs(int milliseconds) {
    PauseMs() = std::max(0, milliseconds);
}

int TFormImportacao::StatusPauseMs() {
    return PauseMs();
}

QString TFormImportacao::SampleFolder() {
    return QDir::current().absoluteFilePath(QStringLiteral("exemplo"));
}

void TFormImportacao::BuildControls() {
    auto* layout = new QVBoxLayout(ContentPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    progressBar1_ = new QProgressBar(ContentPanel());
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    // Tall enough for its percentage to be read.
    progressBar1_->setFixedHeight(16);
    progressBar1_->setTextVisible(true);
    progressBar1_->setFormat(QStringLiteral("%p%"));
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    layout->addWidget(progressBar1_);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(8);
    layout->addLayout(body, 1);

    auto* label1 = new QLabel(QStringLiteral("Arquivo para Importação"), ContentPanel());
    label1->setObjectName(QStringLiteral("Label1"));
    body->addWidget(label1);

    auto* fileRow = new QHBoxLayout();
    edit1_ = new QLineEdit(ContentPanel());
    edit1_->setObjectName(QStringLiteral("Edit1"));
    label1->setBuddy(edit1_);
    fileRow->addWidget(edit1_, 1);
    bitBtnCarregar_ = new QPushButton(QStringLiteral("Carregar"), ContentPanel());
    bitBtnCarregar_->setObjectName(QStringLiteral("BitBtnCarregar"));
    bitBtnCarregar_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    bitBtnCarregar_->setAutoDefault(false);
    fileRow->addWidget(bitBtnCarregar_);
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

    label2_ = new QLabel(ContentPanel());
    label2_->setObjectName(QStringLiteral("Label2"));
    QFont statusFont(QStringLiteral("Calibri"));
    statusFont.setItalic(true);
    statusFont.setPointSize(16);
    label2_->setFont(statusFont);
    label2_->setVisible(false);
    body->addWidget(label2_);
    body->addStretch(1);

    auto* buttons = new QHBoxLayout();
    labelLeiaMe_ =
        new QLabel(QStringLiteral("Como criar o arquivo.CSV de importação "), ContentPanel());
    labelLeiaMe_->setObjectName(QStringLiteral("LabelLeiaMe"));
    labelLeiaMe_->setToolTip(QStringLiteral("Clique aqui para mais informações."));
    buttons->addWidget(labelLeiaMe_);
    buttons->addStretch(1);
    bitBtnCancelar_ = new QPushButton(QStringLiteral("Cancelar"), ContentPanel());
    bitBtnCancelar_->setObjectName(QStringLiteral("BitBtnCancelar"));
    bitBtnCancelar_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bitBtnCancelar_->setAutoDefault(false);
    buttons->addWidget(bitBtnCancelar_);
    bitBtnIniciar_ = new QPushButton(QStringLiteral("Iniciar"), ContentPanel());
    bitBtnIniciar_->setObjectName(QStringLiteral("BitBtnIniciar"));
    bitBtnIniciar_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    bitBtnIniciar_->setAutoDefault(false);
    buttons->addWidget(bitBtnIniciar_);
    body->addLayout(buttons);

    openDialog1_ = new QFileDialog(this);
    openDialog1_->setObjectName(QStringLiteral("OpenDialog1"));
    openDialog1_->setFileMode(QFileDialog::ExistingFile);
    openDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog1_->setNameFilter(QStringLiteral("Arquivo CSV UTF-8 (*.csv)"));
    openDialog1_->setWindowTitle(QStringLiteral("Abrir"));

    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    connect(pause_, &QTimer::timeout, this, [this] {
        const std::function<void()> step = std::move(nextStep_);
        nextStep_ = nullptr;
        if (step)
            EventGuard::Run(step);
    });

    EventGuard::Connect(bitBtnCarregar_, &QPushButton::clicked, this,
                        [this](bool) { BitBtnCarregarClick(); });
    EventGuard::Connect(bitBtnIniciar_, &QPushButton::clicked, this,
                        [this](bool) { BitBtnIniciarClick(); });
    EventGuard::Connect(bitBtnCancelar_, &QPushButton::clicked, this,
                        [this](bool) { BitBtnCancelarClick(); });
    new ClickFilter(labelLeiaMe_, [this] { LabelLeiaMeClick(); });
    SetRunning(false);
}

void TFormImportacao::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, Caption, DesignedHeight, DesignedWidth,
                                          TBorderStyle::Dialog);
    TLabelsConfigure::New(labelLeiaMe_, HouseStyle::FromColorWord(0xFF0000));
}

void TFormImportacao::BitBtnCarregarClick() {
    openDialog1_->setDirectory(SampleFolder());
    if (FormExibir::RunModal(openDialog1_) != QDialog::Accepted)
        return;
    const QStringList chosen = openDialog1_->selectedFiles();
    if (!chosen.isEmpty())
        edit1_->setText(QDir::toNativeSeparators(chosen.constFirst()));
}

void TFormImportacao::BitBtnIniciarClick() {
    if (IsImporting()) {
        TMessageDialog::New()->ShowInformation(AlreadyRunning);
        return;
    }
    cancel_->store(false);
    const QString path = QDir::fromNativeSeparators(edit1_->text());
    if (path.isEmpty()) {
        TMessageDialog::New()->ShowInformation(NoFile);
        return;
    }
    // A file that cannot be imported whole is refused before the table is touched.
    TVoterFile file = TVoterFile::Load(path);
    if (TMessageDialog::New()->AskYesNo(Confirmation) != ModalResult::Yes)
        return;

    voters_ = file.Voters();
    stage_ = Stage::Starting;
    SetRunning(true);
    progressBar1_->setRange(0, std::max(1, static_cast<int>(voters_.size())));
    progressBar1_->setValue(0);
    ShowStatus(StatusStarting);
    After([this] { ClearStep(); });
}

void TFormImportacao::BitBtnCancelarClick() {
    cancel_->store(true);
    // Before the worker runs, the steps still waiting are simply dropped.
    if (stage_ == Stage::Starting || stage_ == Stage::Clearing || stage_ == Stage::Announcing)
        StopIfCancelled();
}

void TFormImportacao::LabelLeiaMeClick() {
    HelpDocuments::Open(HelpDocuments::Document::Tutoriais);
}

void TFormImportacao::ShowStatus(const QString& text) {
    label2_->setVisible(true);
    label2_->setText(text);
    label2_->repaint();
}

void TFormImportacao::SetRunning(bool running) {
    bitBtnIniciar_->setEnabled(!running);
    bitBtnCarregar_->setEnabled(!running);
    edit1_->setReadOnly(running);
    bitBtnCancelar_->setEnabled(running);
}

void TFormImportacao::After(const std::function<void()>& step) {
    nextStep_ = step;
    pause_->start(PauseMs());
}

bool TFormImportacao::StopIfCancelled() {
    if (!cancel_->load())
        return false;
    pause_->stop();
    nextStep_ = nullptr;
    Finish(StatusCancelled);
    return true;
}

void TFormImportacao::ClearStep() {
    if (StopIfCancelled())
        return;
    stage_ = Stage::Clearing;
    try {
        ClearVoterTable();
    } catch (...) {
        Finish(StatusStopped);
        throw;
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

void TFormImportacao::ClearVoterTable() {
    QSqlDatabase db = TConnection::New()->GetConnection();
    const int deleted =
        TQuery::New()->SQL(QStringLiteral("DELETE FROM eleitores")).ExecSQL().RowsAffected();
    DbDialect::ResetCounter(db, QStringLiteral("eleitores"));
    // Only deleted rows leave free pages to give back; rewriting an unchanged file costs a copy.
    if (deleted != 0)
        DbDialect::Vacuum(db);
}

void TFormImportacao::StartWorker() {
    if (StopIfCancelled())
        return;
    stage_ = Stage::Importing;
    auto* worker = new TVoterImportThread(std::move(voters_), cancel_, this);
    voters_.clear();
    worker_ = worker;
    connect(
        worker, &TVoterImportThread::ProgressReady, this,
        [this, running = QPointer<TVoterImportThread>(worker)] {
            if (running)
                progressBar1_->setValue(running->TakePosition());
        },
        Qt::QueuedConnection);
    connect(
        worker, &TVoterImportThread::Ended, this,
        [this](TVoterImportThread::Outcome outcome, int inserted, const QList<int>& failedLines,
               const QString& error) {
            EventGuard::Run([&] { WorkerEnded(outcome, inserted, failedLines, error); });
        },
        Qt::QueuedConnection);
    Q_EMIT ImportStarting(worker);
    worker->start();
}

void TFormImportacao::WorkerEnded(TVoterImportThread::Outcome outcome, int inserted,
                                  const QList<int>& failedLines, const QString& error) {
    if (worker_) {
        worker_->wait();
        progressBar1_->setValue(worker_->TakePosition());
        worker_->deleteLater();
        worker_ = nullptr;
    }
    switch (outcome) {
    case TVoterImportThread::Outcome::Completed:
        progressBar1_->setValue(progressBar1_->maximum()); // also for a file of titles only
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
    if (outcome == TVoterImportThread::Outcome::Failed)
        TMessageDialog::New()->ShowError(
            QStringLiteral("A importação foi interrompida: ") + error +
            QStringLiteral("\n\nEleitores gravados antes da interrupção: %1.").arg(inserted));
}

void TFormImportacao::Finish(const QString& status) {
    stage_ = Stage::Idle;
    voters_.clear();
    SetRunning(false);
    ShowStatus(status);
    Q_EMIT ImportEnded();
}

void TFormImportacao::StopImport() {
    cancel_->store(true);
    if (pause_)
        pause_->stop();
    nextStep_ = nullptr;
    // The worker sees the flag after its current insert, commits and ends.
    if (worker_)
        worker_->wait();
}

void TFormImportacao::done(int result) {
    if (IsImporting()) {
        StopImport();
        if (stage_ != Stage::Importing)
            Finish(StatusCancelled);
    }
    TFormPadrao::done(result);
}
