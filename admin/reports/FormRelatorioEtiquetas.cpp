/*
 * Prints a sheet of blank voting receipt slips to be cut out. A single Summary band repeats
 * SlipRows times, and each repeat paints SlipsPerRow framed slips across the page. Each slip shows
 * the election title, the school name, the receipt caption and a blank RA line. New reads the
 * title and school name from the school record, FillLabels copies them into one numbered pair of
 * labels per slip column, and PaintSlips reads them back by the same numbers.
 */
#include "admin/reports/FormRelatorioEtiquetas.h"

#include "data/CRUDInstituicao.h"
#include "election/reports/ReportStyle.h"

#include <QPainter>

namespace {

// Size of each slip frame in report units; the text sits 6 units in from the sides and 5 from the
// top and bottom.
constexpr qreal SlipWidth = 240;
constexpr qreal SlipHeight = 88;

const QString Receipt = QStringLiteral("Comprovante de Votação");
const QString RaLine = QStringLiteral("RA / RG_______________________");

} // namespace

std::shared_ptr<IFormRelatorioEtiquetas> TFormRelatorioEtiquetas::New(QWidget* owner) {
    auto* form = new TFormRelatorioEtiquetas(owner);
    auto handle = Share<IFormRelatorioEtiquetas>(form);
    form->SetNomeEscola(TCRUDInstituicao::New()->NomeEscola());
    form->SetTitulo(TCRUDInstituicao::New()->Titulo());
    return handle;
}

TFormRelatorioEtiquetas::TFormRelatorioEtiquetas(QWidget* owner) : TFormRelatorio(owner) {
    setObjectName(QStringLiteral("FormRelatorioEtiquetas"));
    TReport& report = Report();
    report.name = QStringLiteral("Comprovantes de Votação");
    report.margins = QMarginsF(Millimetres(6), Millimetres(5), Millimetres(6), Millimetres(5));
    TReportBand slips;
    slips.name = QStringLiteral("RLBand1");
    slips.kind = TBandKind::Summary;
    slips.height = SlipHeight;
    // The band repeats SlipRows times, so each page holds SlipRows rows of slips.
    slips.count = SlipRows;
    slips.paint = [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
        PaintSlips(painter, rect);
    };
    report.bands << slips;
}

IFormRelatorioEtiquetas& TFormRelatorioEtiquetas::SetNomeEscola(const QString& nomeEscola) {
    nomeEscola_ = nomeEscola;
    return *this;
}

IFormRelatorioEtiquetas& TFormRelatorioEtiquetas::SetTitulo(const QString& titulo) {
    titulo_ = titulo;
    return *this;
}

QString TFormRelatorioEtiquetas::PdfFileName() const {
    return QStringLiteral("comprovantes-de-votacao.pdf");
}

void TFormRelatorioEtiquetas::FillLabels() {
    // Labels are numbered from 1 to match number = slip + 1 in PaintSlips.
    for (int slip = 1; slip <= SlipsPerRow; ++slip) {
        SetLabel(QStringLiteral("RLLabelTitulo%1").arg(slip), titulo_);
        SetLabel(QStringLiteral("RLLabelNomeEscola%1").arg(slip), nomeEscola_);
    }
}

void TFormRelatorioEtiquetas::PaintSlips(QPainter& painter, const QRectF& rect) const {
    // The space left over is spread between the slips: with three slips of 240 across a width of
    // 800, the gap is (800 − 720) / 2 = 40.
    const qreal gap = (rect.width() - SlipsPerRow * SlipWidth) / (SlipsPerRow - 1);
    for (int slip = 0; slip < SlipsPerRow; ++slip) {
        // Slip i starts i × (SlipWidth + gap) from the left, so the last slip ends at the band's
        // right edge.
        const QRectF frame(rect.left() + slip * (SlipWidth + gap), rect.top(), SlipWidth,
                           SlipHeight);
        // RLDraw3 to RLDraw5: the frame the slip is cut along.
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);

        const QRectF inner = frame.adjusted(6, 5, -6, -5);
        // Four text lines, each a quarter of the inner height: (88 − 10) / 4 = 19.5.
        const qreal line = inner.height() / 4;
        auto row = [&](int index) {
            return QRectF(inner.left(), inner.top() + index * line, inner.width(), line);
        };
        const QString number = QString::number(slip + 1);
        // Title and school name go through FittedText, as long names do in the signature list.
        ReportStyle::FittedText(painter, row(0), Label(QStringLiteral("RLLabelTitulo") + number),
                                Qt::AlignCenter, ReportStyle::TextFont(), 9);
        ReportStyle::FittedText(
            painter, row(1), Label(QStringLiteral("RLLabelNomeEscola") + number), Qt::AlignCenter,
            ReportStyle::TextFont(13, true, QStringLiteral("Arial")), 9);
        ReportStyle::Text(painter, row(2), Receipt, Qt::AlignCenter, ReportStyle::TextFont());
        ReportStyle::Text(painter, row(3), RaLine, Qt::AlignLeft | Qt::AlignVCenter,
                          ReportStyle::TextFont());
    }
}
