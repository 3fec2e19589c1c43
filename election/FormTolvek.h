#pragma once

#include "rules/Ballot.h"
#include "rules/BallotBox.h"
#include "widgets/FormPadrao.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QTimer;
class TBoothKeeper;
class TBoothDatabaseNotice;
class TBoothLayout;
class TBoothSpeech;
class TBoothRegistry;
class TKeypadPanel;
class TQueryComponent;

// The voting booth: polls the database for the voter the release station let through, shows
// that voter, and takes one vote on a ballot box keypad (slate number, BRANCO, CORRIGE,
// CONFIRMA). Shown non-modally, as a kiosk: only the administrator closes it or takes it out of
// full screen, and the windows it was opened from are locked meanwhile. Closing hides it.
class TFormTolvek : public TFormPadrao {
    Q_OBJECT

public:
    // `ballots`: what the booth does with its voters' ballots; none: the election's box.
    explicit TFormTolvek(QWidget* owner = nullptr, std::unique_ptr<IBallotBox> ballots = nullptr);
    ~TFormTolvek() override;

    // How long the "FIM" screen stays; tests and test drivers shorten it (0: until the next
    // turn of the event loop). Applies to the booths created afterwards.
    static void SetPausaFimMs(int milliseconds);
    static int PausaFimMs();

    // Event handlers, callable from tests as the toolkit would call them.
    void FormClose();
    // The poll, every 3000 ms.
    void Poll();
    // The end of the "FIM" screen, followed by a poll.
    void EndFimPause();
    void KeyTyped(QChar key);
    // The keys of the keypad; a closed keypad takes no click.
    void DigitClicked(int digit);
    void VoteBlank();
    void Correct();
    void Confirm();
    void LowerKey(TKeypadPanel* panel);
    void RaiseKey(TKeypadPanel* panel);

    // Whether the "FIM" screen is up; every key and click is discarded meanwhile.
    bool IsShowingFim() const { return showingFim_; }
    // Spoken guidance (F2 or the release's request for the voter at the booth).
    bool IsAudioOn() const;
    // The high contrast look with larger type (F3).
    bool IsHighContrast() const { return highContrast_; }

    void FormShow() override;

    // This booth's entry in the booth registry.
    const TBoothRegistry& RegistryEntry() const { return *booth_; }
    // The ballot being typed.
    const TBallot& CurrentBallot() const { return ballot_; }
    // The request for spoken guidance for the voter at the booth changed: it starts afresh.
    void AudioRequestChanged();

Q_SIGNALS:
    // A look was put on the booth (F3, and at each showing).
    void LookChanged(bool highContrast);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;
    // A band laid over the booth (the practice booth's) takes its height in the window the
    // booth asks its screen for; refit the window when the band's type changes.
    void SetBandOver(QWidget* band);
    void RefitWindow();

private:
    QSize DesignedSize() const;
    void BuildControls();
    QWidget* BuildScreen();
    QWidget* BuildKeypad();
    void FormCreate();

    void LoadSchool();
    void ReadHeldVoter();
    void ShowBoothName();
    void RenameBooth();
    void AddDigit(const QString& digito);
    // Shows the slate of the number typed; a failed lookup is an error and leaves "...".
    void ShowSlate();
    // The boxes and "Chapa / Candidato" as the ballot has them.
    void ShowBallot();
    // A booth that serves no released voters: the keypad opens for the next pupil.
    void ServePupil();
    void ClearNumber();
    void ChooseBlank();
    void ConfirmVote();
    VoteOutcome StoreVote();
    void ShowFim();
    void UpdateKeypad();
    void EnterFullScreen();
    void LeaveFullScreen();
    // Asks the administrator; never while a vote is taken or the "FIM" screen is up.
    bool AdministratorAllows(const QString& action);
    void SwitchAudio();
    void SwitchContrast();
    void ShowAudioState();
    void ApplyLook();
    // The voter shown by the poll changed: the guidance starts afresh for the new one.
    void VoterChanged();
    // Runs one handler of the booth, guarded; input that arrives while another handler shows a
    // dialog, or during "FIM", is dropped.
    void RunExclusive(const std::function<void()>& handler);
    // Runs a step; a database error is logged and told to the voter in plain words, or, with no
    // voter at the booth, shown on the booth's own screen while the poll goes on.
    void RunGuarded(const std::function<void()>& handler);
    void RunKeyClick(const std::function<void()>& handler);
    TKeypadPanel* DigitKey(QChar digit) const;

    QWidget* screen_ = nullptr;
    QFrame* keypad_ = nullptr;
    TKeypadPanel* digitKeys_[10] = {};
    TKeypadPanel* blankKey_ = nullptr;
    TKeypadPanel* correctKey_ = nullptr;
    TKeypadPanel* confirmKey_ = nullptr;
    QLabel* firstDigit_ = nullptr;
    QLabel* secondDigit_ = nullptr;
    QLabel* slateName_ = nullptr;
    QLabel* slatePicture_ = nullptr;
    QLabel* voterName_ = nullptr;
    QLabel* voterRa_ = nullptr;
    QLabel* schoolName_ = nullptr;
    QLabel* electionTitle_ = nullptr;
    QLabel* productTitle_ = nullptr;
    QLabel* boothName_ = nullptr;
    QLabel* fimScreen_ = nullptr;
    QLabel* audioState_ = nullptr;
    QLabel* keysHelp_ = nullptr;
    TBoothLayout* layout_ = nullptr;
    QWidget* overBand_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    QTimer* fimTimer_ = nullptr;
    // Every read of the window; the vote itself is written in one transaction elsewhere.
    TQueryComponent* query_ = nullptr;

    TBallot ballot_;
    std::unique_ptr<IBallotBox> ballots_;
    QString voterStatus_;
    // The row the last poll showed: the vote marks that voter and no other.
    qint32 voterId_ = 0;
    std::unique_ptr<TBoothSpeech> guidance_;
    bool highContrast_ = false;
    bool showingFim_ = false;
    bool busy_ = false;
    bool closed_ = false;
    std::unique_ptr<TBoothRegistry> booth_;
    std::unique_ptr<TBoothKeeper> keeper_;
    bool askingAdministrator_ = false;
    std::unique_ptr<TBoothDatabaseNotice> databaseNotice_;
};
