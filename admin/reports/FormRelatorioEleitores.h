#pragma once

#include "core/db/DataSet.h"
#include "election/reports/FormRelatorio.h"

#include <QString>
#include <memory>

class IFormRelatorioEleitores : public virtual IFormRelatorio {
public:
    virtual IFormRelatorioEleitores& SetDataSet(const DataSet& eleitores) = 0;
    virtual IFormRelatorioEleitores& SetAppVersao(const QString& appVersao) = 0;
    virtual IFormRelatorioEleitores& SetInstituicao(const QString& instituicao) = 0;
    virtual IFormRelatorioEleitores& SetRodape(const QString& rodape) = 0;
    virtual IFormRelatorioEleitores& SetTitulo(const QString& titulo) = 0;
};

// The voters' signature list: the voters of a search, one per line in the dataset's order, with
// room for each voter's signature; a header and footer (date and time, credit line,
// "page/pages") on every page and the count of voters at the end. Opened from the voter search's
// "Imprimir" with the result of its last search and its footer caption:
//     TFormRelatorioEleitores::New(this, grid dataset, LabelRodape()->text())->Exibir();
class TFormRelatorioEleitores final : public TFormRelatorio, public IFormRelatorioEleitores {
    Q_OBJECT

public:
    // Stores the rows (fields SERIE, NOME, RA), the footer text, the product and version, the
    // title "ASSINATURAS DOS ELEITORES" and the school's name read from the school record.
    static std::shared_ptr<IFormRelatorioEleitores> New(QWidget* owner, const DataSet& eleitores,
                                                        const QString& rodape);

    explicit TFormRelatorioEleitores(QWidget* owner);

    IFormRelatorioEleitores& SetDataSet(const DataSet& eleitores) override;
    IFormRelatorioEleitores& SetAppVersao(const QString& appVersao) override;
    IFormRelatorioEleitores& SetInstituicao(const QString& instituicao) override;
    IFormRelatorioEleitores& SetRodape(const QString& rodape) override;
    IFormRelatorioEleitores& SetTitulo(const QString& titulo) override;

    static inline const QString TituloPadrao = QStringLiteral("ASSINATURAS DOS ELEITORES");

protected:
    void FillLabels() override;
    QString PdfFileName() const override;

private:
    void BuildBands();
    QString Field(int row, const QString& field) const;

    // The rows given, and the rows the detail band prints, bound before printing.
    DataSet voters_;
    DataSet printedRows_;
    QString appVersao_;
    QString instituicao_;
    QString rodape_;
    QString titulo_;
};
