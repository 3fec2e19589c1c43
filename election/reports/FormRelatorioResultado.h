#pragma once

#include "election/reports/FormRelatorio.h"
#include "rules/results/ResultDocument.h"

#include <QImage>
#include <memory>

class IFormRelatorioResultado : public virtual IFormRelatorio {
public:
    virtual const TResultDocument& Documento() const = 0;
};

// The zero report or the tally as a printed document to post and file: the school, the election,
// the shifts, every line of the printout file, the digest of that file with a QR code, and lines
// for the signatures of the presidents, the poll workers and the person responsible. The tally
// adds a bar chart of the votes, a mark for a tie for first place and, on its own page, the
// turnout of each class; its preview also exports the spreadsheet and opens the projector view.
//     TFormRelatorioResultado::New(this, TResultDocument::Kind::Apuracao)->Exibir();
class TFormRelatorioResultado final : public TFormRelatorio, public IFormRelatorioResultado {
    Q_OBJECT

public:
    // Reads the document (TResultDocument::Read); its errors reach the caller.
    static std::shared_ptr<IFormRelatorioResultado> New(QWidget* owner, TResultDocument::Kind kind);
    static std::shared_ptr<IFormRelatorioResultado> New(QWidget* owner,
                                                        const TResultDocument& document);

    // Writes the document's PDF (and for the tally its spreadsheet) into the working folder, where
    // the tools program archives them with the printouts. QuorvixError on failure.
    static void SalvarNaPasta(TResultDocument::Kind kind);

    TFormRelatorioResultado(QWidget* owner, const TResultDocument& document);

    const TResultDocument& Documento() const override { return document_; }

protected:
    void FillLabels() override;
    QString PdfFileName() const override;
    QList<ReportPreview::Action> PreviewActions() override;

private:
    void BuildBands();
    void AddHeaderAndFooter();
    void AddShifts();
    void AddResult();
    void AddPrintoutText();
    void AddTurnout();
    void AddDigest();
    void AddRecordAnchor();
    void AddSignatures();
    // A section heading: a grey bar with the text in bold capitals.
    // `keepWithNext`: the height of what follows, which starts on the same page.
    void AddHeading(const QString& name, const QString& text, qreal keepWithNext,
                    bool newPage = false);

    void ExportCsv(QWidget* preview);

    TResultDocument document_;
    QImage qr_;
};
