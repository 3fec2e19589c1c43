#include "StartActions.h"

#include "CRUDTurno.h"
#include "CRUDVotacao.h"
#include "FormIniciaEleicao.h"
#include "FormSobre.h"
#include "base/FormPainelTexto.h"
#include "process/ProcsShellExecute.h"
#include "ui/MessageDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>

const QString TStartActions::TallyFile = QStringLiteral("qxa");
const QString TStartActions::LicenceFile = QStringLiteral("license.txt");

namespace {

const QString Finished = QStringLiteral("Eleição está finalizada");
const QString NotStarted = QStringLiteral("Eleição não foi iniciada");

// The windows of this action are not part of the program yet: the action stops after its
// checks.
void WindowNotBuiltYet() {}

} // namespace

TStartActions::TStartActions(QDialog* startForm, std::function<void()> electionWindowClosed)
    : startForm_(startForm), electionWindowClosed_(std::move(electionWindowClosed)) {}

bool TStartActions::IsElectionRunning() const {
    return TCRUDVotacao::New(startForm_.data())->IsElectionRunning();
}

bool TStartActions::IsElectionFinished() const {
    return TCRUDVotacao::New(startForm_.data())->IsElectionFinished();
}

bool TStartActions::RefusedBecauseFinished() const {
    if (!IsElectionFinished())
        return false;
    TMessageDialog::New()->ShowInformation(Finished);
    return true;
}

void TStartActions::SlateRegistry() {
    if (RefusedBecauseFinished())
        return;
    if (IsElectionRunning()) {
        TMessageDialog::New()->ShowWarning(QStringLiteral("Eleição foi iniciada"));
        return;
    }
    WindowNotBuiltYet();
}

void TStartActions::VoterRegistry() {
    if (RefusedBecauseFinished())
        return;
    if (IsElectionRunning()) {
        TMessageDialog::New()->ShowWarning(QStringLiteral("Eleição já foi iniciada."));
        return;
    }
    WindowNotBuiltYet();
}

void TStartActions::PollWorkerRegistry() {
    if (RefusedBecauseFinished())
        return;
    WindowNotBuiltYet();
}

void TStartActions::SchoolSearch() {
    WindowNotBuiltYet();
}

void TStartActions::SlateSearch() {
    WindowNotBuiltYet();
}

void TStartActions::VoterSearch() {
    WindowNotBuiltYet();
}

void TStartActions::PollWorkerSearch() {
    WindowNotBuiltYet();
}

void TStartActions::Shifts() {
    if (RefusedBecauseFinished())
        return;
    // The readiness test shows its own warning for the first missing registry.
    if (!TCRUDTurno::New(startForm_.data())->AreRegistriesComplete())
        return;
    WindowNotBuiltYet();
}

void TStartActions::ElectionStartAndClose() {
    TFormIniciaEleicao::New(startForm_.data())->Exibir();
    if (electionWindowClosed_)
        electionWindowClosed_();
}

void TStartActions::TallyText() {
    if (!QFile::exists(TallyFile)) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Arquivo ainda não foi gerado."));
        return;
    }
    TFormPainelTexto::New(startForm_.data(), TallyFile)->Exibir();
}

void TStartActions::Receipts() {
    WindowNotBuiltYet();
}

void TStartActions::VoterImport() {
    if (IsElectionRunning()) {
        TMessageDialog::New()->ShowInformation(QStringLiteral("Eleição foi iniciada"));
        return;
    }
    WindowNotBuiltYet();
}

void TStartActions::ReleaseStation() {
    if (!IsElectionRunning()) {
        TMessageDialog::New()->ShowWarning(NotStarted);
        return;
    }
    WindowNotBuiltYet();
}

void TStartActions::VotingBooth() {
    if (!IsElectionRunning()) {
        TMessageDialog::New()->ShowWarning(NotStarted);
        return;
    }
    WindowNotBuiltYet();
}

void TStartActions::ProgramFolder() {
    TProcsShellExecute::New()->ExecuteProgram(
        QStringLiteral("explorer"),
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()), false);
}

void TStartActions::LicenceText() {
    TFormPainelTexto::New(startForm_.data(), LicenceFile)->Exibir();
}

void TStartActions::Tools() {
    TProcsShellExecute::New()->ExecuteProgram(QStringLiteral("trelvane.exe"),
                                              QStringLiteral("-tools"), false);
    Close();
}

void TStartActions::Close() {
    if (startForm_)
        startForm_->close();
}

void TStartActions::About() {
    TFormSobre::New(startForm_.data())->Exibir();
}

void TStartActions::OpenDocument(TDocument document) {
    DocumentLinks::Open(document);
}
