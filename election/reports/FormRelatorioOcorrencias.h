#pragma once

#include "data/OcorrenciasTable.h"
#include "election/reports/FormRelatorio.h"

#include <QList>
#include <memory>

// The printed "Registro de ocorrências": every act of the election with its time, computer,
// user, detail and the first characters of its hash, the last hash in full, whether the chain
// is intact, and lines for the signatures of the presiding officer and the poll worker.
//     TFormRelatorioOcorrencias::New(this)->Exibir();
class TFormRelatorioOcorrencias final : public TFormRelatorio {
    Q_OBJECT

public:
    // Reads the record from the database; its errors reach the caller.
    static std::shared_ptr<IFormRelatorio> New(QWidget* owner);
    // Writes the PDF into the working folder beside the other printouts ("ocorrencias.pdf").
    static void SalvarNaPasta();

    TFormRelatorioOcorrencias(QWidget* owner, const QList<OcorrenciaRow>& rows);

protected:
    void FillLabels() override;
    QString PdfFileName() const override;

private:
    void BuildBands();

    QList<OcorrenciaRow> rows_;
    QString verdict_;
};
