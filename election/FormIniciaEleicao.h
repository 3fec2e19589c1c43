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
    void BitBtnZeresimaClick();
    void BitBtnIniciarClick();
    void BitBtnEncerrarClick();
    void BitBtnVisualizarZeresimaClick();
    void BitBtnVisualizarApuracaoClick();
    // Shows the file in the text panel, modally; does nothing when the file does not exist.
    void VisualizarPainel(const QString& fileName);

private:
    void LoadEvents();
    // Builds, saves and shows one printout; returns the engine that counted it.
    std::shared_ptr<IApuracao> Imprimir(const TElectionPrintout& printout);
    // The tally printout, then the notice of a tie for first place.
    void ImprimirApuracao();
    // The printout's PDF (and the tally's spreadsheet) beside it in the working folder.
    void SalvarDocumentos(const TElectionPrintout& printout);

    std::shared_ptr<TModelVotacao> FVotacao;
    std::shared_ptr<IQuery> _query;
    TQueryComponent* ZQuery1 = nullptr;
    QLabel* LabelTitulo = nullptr;
    QTableView* DBGrid1 = nullptr;
    DataSetTableModel* DataSource1 = nullptr;
    QPushButton* BitBtnZeresima = nullptr;
    QPushButton* BitBtnIniciar = nullptr;
    QPushButton* BitBtnEncerrar = nullptr;
    QPushButton* BitBtnVisualizarZeresima = nullptr;
    QPushButton* BitBtnVisualizarApuracao = nullptr;
};
