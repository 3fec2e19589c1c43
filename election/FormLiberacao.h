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
    void Timer1Timer();
    // Enter leaves the RA field, which looks the voter up; returns whether the key was taken.
    bool EditRAKeyPress(QChar key);
    void EditRAExit();
    void BitBtnLiberarClick();
    // Every few seconds: the section's shift and the election's state, as the database has them.
    void TimerSecaoTimer();
    // Takes back the release of the voter shown, who has not voted, after asking.
    void BitBtnCancelarLiberacaoClick();
    // Every second: the booth panel (name, state, time in state, "sem sinal").
    void AtualizarCabines();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void FormCreate();
    // The open shift and the election's state into the section's labels; errors reach the caller
    // after the labels read as no open shift.
    void LerSecao();
    void BuscarEleitor();
    void AcompanharLiberado();

    QLabel* LabelPresidente = nullptr;
    QLabel* LabelMesario = nullptr;
    QLabel* LabelTurno = nullptr;
    QLabel* LabelAbertura = nullptr;
    QLabel* LabelFechamento = nullptr;
    QLabel* LabelStatus = nullptr;
    QLabel* LabelEleicao = nullptr;
    QLineEdit* EditRA = nullptr;
    QLineEdit* EditNomeAluno = nullptr;
    QLineEdit* EditStatus = nullptr;
    // The booth speaks to the voter released next (a pupil who sees little), to that one only.
    QCheckBox* CheckBoxAudio = nullptr;
    QPushButton* BitBtnLiberar = nullptr;
    QPushButton* BitBtnCancelarLiberacao = nullptr;
    QTableWidget* GridCabines = nullptr;
    QTimer* TimerCabines = nullptr;
    // The voter this station released last, followed until a booth has taken the vote.
    qint32 ultimoLiberado_ = 0;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;
    // Every read and write of the window; after a lookup its current row is the voter shown.
    TQueryComponent* ZQuery1 = nullptr;
    TQueryComponent* queryTurno_ = nullptr;
    QTimer* timerSecao_ = nullptr;
};
