#pragma once

#include "rules/results/ResultDocument.h"
#include "widgets/DocumentLinks.h"

#include <QPointer>
#include <functional>

class QDialog;

// What the start form's buttons and menu items do. Each action first checks the election's state
// as read from the database at that moment, refuses with its message when the state forbids it,
// and otherwise opens its window: modally, owned by the start form, or, for the release station
// and the booth, a new non-modal window per call.
class TStartActions {
public:
    // `electionWindowClosed` runs after the election start and close window returns.
    TStartActions(QDialog* startForm, std::function<void()> electionWindowClosed);

    void SlateRegistry();
    void VoterRegistry();
    void PollWorkerRegistry();
    void SchoolSearch();
    void SlateSearch();
    void VoterSearch();
    void PollWorkerSearch();
    void Shifts();
    void ElectionStartAndClose();
    void TallyText();
    void Receipts();
    // The printed zero report and tally ("Relatórios").
    void ZeroReportDocument();
    void TallyDocument();
    void RecordDocument();
    void VoterImport();
    void ReleaseStation();
    void VotingBooth();
    // "Urna de treinamento": at any time, election or not, as it writes nothing.
    void PracticeBooth();
    void ProgramFolder();
    void LicenceText();
    // Ends the administration program only once the tools program has started.
    void Tools();
    void Close();
    void About();
    void OpenDocument(TDocument document);

    // The election's state, read afresh on each call.
    bool IsElectionRunning() const;
    bool IsElectionFinished() const;

    // The tally printout and the licence, in the working folder.
    static const QString TallyFile;
    static const QString LicenceFile;

private:
    void PrintDocument(TResultDocument::Kind kind);
    // The finished election's refusal; true when it refused.
    bool RefusedBecauseFinished() const;

    QPointer<QDialog> startForm_;
    std::function<void()> electionWindowClosed_;
};
