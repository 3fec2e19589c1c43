#pragma once

#include "election/FormTolvek.h"

class QCheckBox;
class QFrame;
class QLabel;
class TPracticeBallotBox;

// "Urna de treinamento": the voting booth as pupils meet it on election day, with the registered
// slates (or two samples), for practice at any time, election or not. Nobody is released to it:
// its keypad is open for one pupil after another. It writes nothing to the database: no booth
// row, no vote, no count; after "FIM" it shows what the election's booth would have stored, then
// starts again. A band across it says the vote does not count. It closes as the booth does.
class TFormUrnaTreinamento final : public TFormTolvek {
    Q_OBJECT

public:
    explicit TFormUrnaTreinamento(QWidget* owner = nullptr);

    static const QString BandText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormUrnaTreinamento(QWidget* owner, TPracticeBallotBox* box);
    void BuildBand();
    void BuildResult();
    void ShowCast(const TBallot& ballot);
    void ShowSamplesNote();
    void Paint(bool highContrast);

    TPracticeBallotBox* box_ = nullptr;
    QFrame* band_ = nullptr;
    QLabel* bandTitle_ = nullptr;
    QLabel* samplesNote_ = nullptr;
    QCheckBox* audioCheck_ = nullptr;
    QLabel* resultCaption_ = nullptr;
    QLabel* result_ = nullptr;
};
