#pragma once

#include "election/VoteRecorder.h"
#include "widgets/FormPadrao.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QTimer;
class TBoothSpeech;
class TBoothRegistry;
class TKeypadPanel;
class TModelVotacao;
class TQueryComponent;

// The voting booth: polls the database for the voter the release station let through, shows
// that voter, and takes one vote on a ballot box keypad (slate number, BRANCO, CORRIGE,
// CONFIRMA). Shown non-modally; closing hides it.
class TFormTolvek : public TFormPadrao {
    Q_OBJECT

public:
    explicit TFormTolvek(QWidget* owner = nullptr);
    ~TFormTolvek() override;

    // How long the "FIM" screen stays; tests and test drivers shorten it (0: until the next
    // turn of the event loop). Applies to the booths created afterwards.
    static void SetPausaFimMs(int milliseconds);
    static int PausaFimMs();

    // Event handlers, callable from tests as the toolkit would call them.
    void FormClose();
    // The poll, every 3000 ms.
    void Timer1Timer();
    // The end of the "FIM" screen, followed by a poll.
    void TimerFimTimer();
    void FormKeyPress(QChar key);
    void Panel5Click();
    void Panel6Click();
    void Panel7Click();
    void Panel8Click();
    void Panel9Click();
    void Panel10Click();
    void Panel11Click();
    void Panel12Click();
    void Panel13Click();
    void Panel14Click();
    void Panel2Click();
    void Panel3Click();
    void Panel4Click();
    void Panel2MouseDown(TKeypadPanel* panel);
    void Panel2MouseUp(TKeypadPanel* panel);

    // Whether the "FIM" screen is up; every key and click is discarded meanwhile.
    bool IsShowingFim() const { return FFim; }
    // Spoken guidance (F2 or the release's request for the voter at the booth).
    bool IsAudioOn() const;
    // The high contrast look with larger type (F3).
    bool IsHighContrast() const { return highContrast_; }

    void FormShow() override;

    // This booth's entry in the booth registry.
    const TBoothRegistry& Cabine() const { return *cabine_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    QWidget* BuildScreen();
    QWidget* BuildKeypad();
    void FormCreate();

    void CarregarInstituicao();
    void BuscarEleitorLiberado();
    void MostrarNomeCabine();
    void RenomearCabine();
    void AdicionarDigito(const QString& digito);
    // Shows the slate of the number typed; a failed lookup is an error and leaves "...".
    void MostrarChapa();
    void Corrigir();
    void VotarBranco();
    void Confirmar();
    VoteOutcome GravarVoto();
    void MostrarFim();
    void AtualizarTeclado();
    void TelaCheia();
    void TelaNormal();
    void AlternarAudio();
    void AlternarContraste();
    void MostrarAudio();
    void AplicarVisual();
    // The voter shown by the poll changed: the guidance starts afresh for the new one.
    void TrocarEleitor();
    // Runs one handler of the booth, guarded; input that arrives while another handler shows a
    // dialog, or during "FIM", is dropped.
    void Executar(const std::function<void()>& handler);
    // Runs a step; a database error is logged and told to the voter in plain words.
    void Guardar(const std::function<void()>& handler);
    // Opens a statement on ZQuery1; errors reach the caller.
    void Abrir(const QString& sql, const QString& param = QString(),
               const QString& value = QString());
    void ExecutarClique(const std::function<void()>& handler);
    TKeypadPanel* DigitPanel(QChar digit) const;

    QWidget* PanelTela = nullptr;
    QFrame* Panel15 = nullptr;
    TKeypadPanel* DigitPanels[10] = {};
    TKeypadPanel* Panel2 = nullptr;
    TKeypadPanel* Panel3 = nullptr;
    TKeypadPanel* Panel4 = nullptr;
    QLabel* PanelNumeroUm = nullptr;
    QLabel* PanelNumeroDois = nullptr;
    QLabel* LabelVoto = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* LabelNomeEscola = nullptr;
    QLabel* LabelDescricaoVotacao = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* LabelCabine = nullptr;
    QLabel* Panel20 = nullptr;
    QLabel* LabelAudio = nullptr;
    QLabel* LabelTeclas = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* TimerFim = nullptr;
    // Every read of the window; the vote itself is written in one transaction elsewhere.
    TQueryComponent* ZQuery1 = nullptr;

    qint32 FDigitos = 0;
    QString FRA;
    QString FVotou;
    // The row the last poll showed: the vote marks that voter and no other.
    qint32 FIDEleitor = 0;
    std::shared_ptr<TModelVotacao> FVotacao;
    std::unique_ptr<TBoothSpeech> guidance_;
    bool highContrast_ = false;
    bool FFim = false;
    bool FOcupado = false;
    bool FFechada = false;
    std::unique_ptr<TBoothRegistry> cabine_;
};
