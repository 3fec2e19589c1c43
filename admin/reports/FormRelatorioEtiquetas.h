#pragma once

#include "election/reports/FormRelatorio.h"

#include <QString>
#include <memory>

class IFormRelatorioEtiquetas : public virtual IFormRelatorio {
public:
    virtual IFormRelatorioEtiquetas& SetNomeEscola(const QString& nomeEscola) = 0;
    virtual IFormRelatorioEtiquetas& SetTitulo(const QString& titulo) = 0;
};

// The receipt sheet: one A4 page of 36 blank voting receipts ("Comprovante de Votação"), 12 rows
// of 3, each with the election title and the school name, cut apart and handed to voters.
// Opened from the start form:
//     TFormRelatorioEtiquetas::New(this)->Exibir();
class TFormRelatorioEtiquetas final : public TFormRelatorio, public IFormRelatorioEtiquetas {
    Q_OBJECT

public:
    // Stores the school's name and the election title, each read from the school record
    // (empty without one).
    static std::shared_ptr<IFormRelatorioEtiquetas> New(QWidget* owner);

    explicit TFormRelatorioEtiquetas(QWidget* owner);

    IFormRelatorioEtiquetas& SetNomeEscola(const QString& nomeEscola) override;
    IFormRelatorioEtiquetas& SetTitulo(const QString& titulo) override;

    static constexpr int SlipRows = 12;
    static constexpr int SlipsPerRow = 3;

protected:
    void FillLabels() override;
    QString PdfFileName() const override;

private:
    void PaintSlips(QPainter& painter, const QRectF& rect) const;

    QString nomeEscola_;
    QString titulo_;
};
