/*
 * Carries out the start form's actions. Each public method is one button or menu item. The
 * election's state is read from the database again on each call, through a fresh CRUD object. The
 * form a method opens is given the start form as its owner. startForm_ is a QPointer, so it reads
 * as null once the start form is destroyed. The callback given to the constructor runs after the
 * election start and close window returns, whatever happened in it.
 */
#include "admin/StartActions.h"

#include "admin/FormSobre.h"
#include "admin/import/FormImportacao.h"
#include "admin/registry/FormCadastroChapas.h"
#include "admin/registry/FormCadastroEleitores.h"
#include "admin/registry/FormCadastroMesario.h"
#include "admin/reports/FormRelatorioEtiquetas.h"
#include "admin/search/FormBuscaChapa.h"
#include "admin/search/FormBuscaEleitores.h"
#include "admin/search/FormBuscaInstituicao.h"
#include "admin/search/FormBuscaMesario.h"
#include "admin/search/FormBuscaTurno.h"
#include "core/MessageDialog.h"
#include "core/db/Connection.h"
#include "data/CRUDTurno.h"
#include "data/CRUDVotacao.h"
#include "data/RegistryPhase.h"
#include "election/FormIniciaEleicao.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "election/FormUrnaTreinamento.h"
#include "election/reports/FormRelatorioOcorrencias.h"
#include "election/results/ResultPanel.h"
#include "forms/FormPainelTexto.h"
#include "widgets/process/ProcsShellExecute.h"

#include <QDialog>
#include <QDir>
#include <QFile>

// Checked by TallyText in the working folder before the tally panel is shown.
const QString TStartActions::TallyFile = QStringLiteral("qxa");
const QString TStartActions::LicenceFile = QStringLiteral("license.txt");

namespace {

// These texts are shared by every action that refuses for a finished or not yet started election.
const QString Finished = QStringLiteral("Eleição está finalizada");
const QString NotStarted = QStringLiteral("Eleição não foi iniciada");

// The identifier a registry window gets for a new record.
constexpr qint32 NewRecord = 0;

// The release station and the booth run beside the start form, one new window per call; the
// start form owns them.
void ShowNonModal(QWidget* window) {
    // Returns without waiting. The window's parent is the start form, so Qt deletes it along with
    // the form.
    window->show();
}

} // namespace

// The callback may be empty. ElectionStartAndClose then calls nothing after its window.
TStartActions::TStartActions(QDialog* startForm, std::function<void()> electionWindowClosed)
    : startForm_(startForm), electionWindowClosed_(std::move(electionWindowClosed)) {}

bool TStartActions::IsElectionRunning() const {
    return TCRUDVotacao::New(startForm_.data())->IsElectionRunning();
}

bool TStartActions::IsElectionFinished() const {
    return TCRUDVotacao::New(startForm_.data())->IsElectionFinished();
}

// Callers run this before checking for a running election. A finished election therefore gets this
// information message, not the "started" warning.
bool TStartActions::RefusedBecauseFinished() const {
    if (!IsElectionFinished())
        return false;
    TMessageDialog::New()->ShowInformation(Finished);
    return true;
}

// Order: finished, then running, then the registry opens for a new record, identifier 0.
void TStartActions::SlateRegistry() {
    if (RefusedBecauseFinished())
        return;
    if (IsElectionRunning()) {
        TMessageDialog::New()->ShowWarning(QStringLiteral("Eleição foi iniciada"));
        return;
    }
    TFormCadastroChapas::New(startForm_.data(), NewRecord, true)->Exibir();
}

void TStartActions::VoterRegistry() {
    if (RefusedBecauseFinished())
        return;
    if (IsElectionRunning()) {
        TMessageDialog::New()->ShowWarning(QStringLiteral("Eleição já foi iniciada."));
        return;
    }
    TFormCadastroEleitores::New(startForm_.data(), NewRecord, true)->Exibir();
}

// Unlike slates and voters, poll workers can still be registered while the election runs. Only a
// finished election refuses.
void TStartActions::PollWorkerRegistry() {
    if (RefusedBecauseFinished())
        return;
    TFormCadastroMesario::New(startForm_.data(), NewRecord, true)->Exibir();
}

// The searches check no state and open at any phase of the election.
void TStartActions::SchoolSearch() {
    TFormBuscaInstituicao::New(startForm_.data())->Exibir();
}

void TStartActions::SlateSearch() {
    TFormBuscaChapa::New(startForm_.data())->Exibir();
}

void TStartActions::VoterSearch() {
    TFormBuscaEleitores::New(startForm_.data())->Exibir();
}

void TStartActions::PollWorkerSearch() {
    TFormBuscaMesario::New(startForm_.data())->Exibir();
}

// The shift search opens only when the election is not finished and every registry the readiness
// test checks is complete.
void TStartActions::Shifts() {
    if (RefusedBecauseFinished())
        return;
    // The readiness test shows its own warning for the first missing registry.
    if (!TCRUDTurno::New(startForm_.data())->AreRegistriesComplete())
        return;
    TFormBuscaTurno::New(startForm_.data())->Exibir();
}

// The callback runs once Exibir returns, whether or not the election was started or closed in that
// window.
void TStartActions::ElectionStartAndClose() {
    TFormIniciaEleicao::New(startForm_.data())->Exibir();
    if (electionWindowClosed_)
        electionWindowClosed_();
}

// This checks the fixed TallyFile and shows the result in a panel. The printed tally goes through
// PrintDocument, which checks the file named for its kind.
void TStartActions::TallyText() {
    if (!QFile::exists(TallyFile)) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    ResultPanel::Show(startForm_.data(), TResultDocument::Kind::Apuracao);
}

void TStartActions::Receipts() {
    TFormRelatorioEtiquetas::New(startForm_.data())->Exibir();
}

void TStartActions::ZeroReportDocument() {
    PrintDocument(TResultDocument::Kind::Zeresima);
}

void TStartActions::TallyDocument() {
    PrintDocument(TResultDocument::Kind::Apuracao);
}

void TStartActions::RecordDocument() {
    TFormRelatorioOcorrencias::New(startForm_.data())->Exibir();
}

// The file is looked up by the name TResultDocument gives for the kind. With no file, only an
// information message is shown.
void TStartActions::PrintDocument(TResultDocument::Kind kind) {
    if (!QFile::exists(TResultDocument::FileNameOf(kind))) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    ResultPanel::Print(startForm_.data(), kind);
}

// The phase check uses the shared connection before any file is chosen. The import window runs the
// same check again before it clears the table.
void TStartActions::VoterImport() {
    // The rule the import checks again when it writes; here it spares choosing a file for nothing.
    const RegistryPhase::Refusal refusal =
        RegistryPhase::CheckImport(TConnection::New()->GetConnection());
    if (refusal != RegistryPhase::Refusal::None) {
        TMessageDialog::New()->ShowInformation(RegistryPhase::ImportReason(refusal));
        return;
    }
    TFormImportacao::New(startForm_.data())->Exibir();
}

// Only while the election runs. Each call opens a new station window, so several can be open at
// once.
void TStartActions::ReleaseStation() {
    if (!IsElectionRunning()) {
        TMessageDialog::New()->ShowWarning(NotStarted);
        return;
    }
    ShowNonModal(new TFormLiberacao(startForm_.data()));
}

void TStartActions::VotingBooth() {
    if (!IsElectionRunning()) {
        TMessageDialog::New()->ShowWarning(NotStarted);
        return;
    }
    ShowNonModal(new TFormTolvek(startForm_.data()));
}

// No state check at all, unlike the real booth above.
void TStartActions::PracticeBooth() {
    ShowNonModal(new TFormUrnaTreinamento(startForm_.data()));
}

void TStartActions::ProgramFolder() {
    // The working folder, where the database, printouts and backups are: an installed program's
    // own folder holds only the programs.
    TProcsShellExecute::New()->ShowFolder(QDir::currentPath());
}

void TStartActions::LicenceText() {
    TFormPainelTexto::New(startForm_.data(), LicenceFile)->Exibir();
}

// The same launcher object is asked whether the program started. A failed launch leaves the start
// form open.
void TStartActions::Tools() {
    const auto launcher = TProcsShellExecute::New();
    launcher->ExecuteProgram(QStringLiteral("trelvane.exe"), QStringLiteral("-tools"), false);
    // Leaving without the tools program would leave the administrator with no window at all.
    if (launcher->Started())
        Close();
}

// Does nothing once the start form has been destroyed, because the QPointer then reads as null.
void TStartActions::Close() {
    if (startForm_)
        startForm_->close();
}

void TStartActions::About() {
    TFormSobre::New(startForm_.data())->Exibir();
}

// This does not depend on the start form and works whatever the election's state.
void TStartActions::OpenDocument(TDocument document) {
    DocumentLinks::Open(document);
}
