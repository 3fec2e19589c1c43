#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <QString>
#include <memory>

class DataSetTableModel;
class IApuracao;
class IQuery;
class QLabel;
class QPushButton;
class QTableView;
class TElectionPrintout;
class TModelVotacao;
class TQueryComponent;

// Starts the election with the zero report ("qxz") and closes it with the tally ("qxa"); both
// printouts are shown in the text panel and can be shown again. Lists the start and close
// events recorded so far.
class TFormIniciaEleicao : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    explicit TFormIniciaEleicao(QWidget* owner = nullptr);
    ~TFormIniciaEleicao() override;

    static std::shared_ptr<IFormExibir> New(QWidget* owner);
    int Exibir() override { return ShowModal(); }

    void FormCreate();
    // "Iniciar / Zerésima": the zero report, then, after asking, the election's start.
    void StartWithZeroReport();
    // The start row (the hidden "Iniciar"), refused while the election runs; closes the window.
    void RecordStart();
    // "Encerrar": after asking, the close row and the tally printout.
    void CloseElection();
    // "Visualizar Zerésima" and "Visualizar Apuração": the printouts made so far.
    void ShowZeroReport();
    void ShowTally();
    // Shows the file in the text panel, modally; does nothing when the file does not exist.
    void ShowPrintout(const QString& fileName);

private:
    void LoadEvents();
    // Builds, saves and shows one printout; returns the engine that counted it.
    std::shared_ptr<IApuracao> MakePrintout(const TElectionPrintout& printout);
    // The tally printout, then the notice of a tie for first place.
    void MakeTallyPrintout();
    // The printout's PDF (and the tally's spreadsheet) beside it in the working folder.
    void SaveDocuments(const TElectionPrintout& printout);

    std::shared_ptr<TModelVotacao> eventRow_;
    std::shared_ptr<IQuery> schoolQuery_;
    TQueryComponent* tallyQuery_ = nullptr;
    QLabel* title_ = nullptr;
    QTableView* eventsGrid_ = nullptr;
    DataSetTableModel* events_ = nullptr;
    QPushButton* zeroReportButton_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* showZeroReportButton_ = nullptr;
    QPushButton* showTallyButton_ = nullptr;
};
