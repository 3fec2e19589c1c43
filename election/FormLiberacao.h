#pragma once

#include "widgets/FormPadrao.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class TQueryComponent;

// The poll worker's station: looks a voter up by RA and releases one who has not voted yet to
// the booths, which poll the database for the release. Shown non-modally; closing hides it.
class TFormLiberacao : public TFormPadrao {
    Q_OBJECT

public:
    explicit TFormLiberacao(QWidget* owner = nullptr);
    ~TFormLiberacao() override;

    // Event handlers, callable from tests as the toolkit would call them.
    void FormClose();
    // Every 100 ms: "Liberar" is enabled exactly while a voter who has not voted is shown.
    void UpdateButtons();
    // Enter leaves the RA field, which looks the voter up; returns whether the key was taken.
    bool RaKeyTyped(QChar key);
    // Leaving the RA field: the voter with that RA, while the section's shift is open.
    void LookUpVoter();
    // "Liberar": the voter shown goes to the booths, if the election still lets it.
    void ReleaseVoter();
    // Every few seconds: the section's shift and the election's state, as the database has them.
    void RefreshSection();
    // Takes back the release of the voter shown, who has not voted, after asking.
    void CancelRelease();
    // Every second: the booth panel (name, state, time in state, "sem sinal").
    void RefreshBooths();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void FormCreate();
    // The open shift and the election's state into the section's labels; errors reach the caller
    // after the labels read as no open shift.
    void ReadSection();
    void ReadVoter();
    void FollowReleasedVoter();

    QLabel* presidingOfficer_ = nullptr;
    QLabel* pollWorker_ = nullptr;
    QLabel* shiftPeriod_ = nullptr;
    QLabel* shiftOpening_ = nullptr;
    QLabel* shiftClosing_ = nullptr;
    QLabel* shiftStatus_ = nullptr;
    QLabel* electionPhase_ = nullptr;
    QLineEdit* raEdit_ = nullptr;
    QLineEdit* voterName_ = nullptr;
    QLineEdit* voterStatus_ = nullptr;
    // The booth speaks to the voter released next (a pupil who sees little), to that one only.
    QCheckBox* audioCheck_ = nullptr;
    QPushButton* releaseButton_ = nullptr;
    QPushButton* cancelReleaseButton_ = nullptr;
    QTableWidget* boothsGrid_ = nullptr;
    QTimer* boothsTimer_ = nullptr;
    // The voter this station released last, followed until a booth has taken the vote.
    qint32 lastReleased_ = 0;
    QLabel* statusLine_ = nullptr;
    QTimer* buttonsTimer_ = nullptr;
    // The lookups; after one its current row is the voter shown.
    TQueryComponent* voterQuery_ = nullptr;
    TQueryComponent* shiftQuery_ = nullptr;
    QTimer* sectionTimer_ = nullptr;
};
