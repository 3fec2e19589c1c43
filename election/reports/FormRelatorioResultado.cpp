/*
 * Builds the printed result paper, either the "Zerésima" or the "Boletim de Apuração", as a list
 * of report bands drawn from one TResultDocument. The constructor encodes the QR code, names the
 * report, sets its margins and calls BuildBands. BuildBands appends bands in print order, and each
 * band's painter reads the document, qr_ or the labels that FillLabels sets. PreviewActions adds
 * CSV export and full-screen projection to the preview, but only for the tally. SalvarNaPasta
 * prints without a preview into the current folder, and for the tally it also writes the CSV
 * beside the PDF.
 */
#include "election/reports/FormRelatorioResultado.h"

#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "election/reports/ReportStyle.h"
#include "election/results/FormProjecao.h"
#include "election/results/ResultQrCode.h"
#include "rules/results/PrintoutDigest.h"
#include "rules/results/ResultCsv.h"
#include "rules/results/ResultFiles.h"
#include "widgets/FormExibir.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>

namespace {

using namespace ReportStyle;

// Band heights in page units. Several of them are also passed to AddHeading as the height that
// must follow the heading on the same page.
constexpr qreal HeadingHeight = 26;
constexpr qreal RowHeight = 20;
constexpr qreal TextLineHeight = 12.5;
constexpr qreal BarHeight = 26;
constexpr qreal SignatureHeight = 62;
constexpr qreal DigestHeight = 150;
constexpr qreal RecordAnchorHeight = 92;

// Fill of the heading bars. TableRow's header rows and total rows use a lighter grey.
QColor HeadingGrey() {
    return QColor(0xE4, 0xE4, 0xE4);
}

// Fixed-width font for the printout's lines and the digest, so their characters line up in columns
// as they do in the file.
QFont MonoFont(int pixelHeight, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// A vertical slice of a band that keeps the band's full height; for example, Part(rect, 0, 222) is
// the left 222 units of the row.
QRectF Part(const QRectF& band, qreal left, qreal width) {
    return QRectF(band.left() + left, band.top(), width, band.height());
}

// Thin black outline with no fill, for the boxes around the winner line.
void Frame(QPainter& painter, const QRectF& rect) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

// Cells of one table row, with vertical lines between them.
void TableRow(QPainter& painter, const QRectF& rect, const QList<qreal>& widths,
              const QStringList& texts, const QFont& font, const QList<Qt::Alignment>& alignments,
              const QColor& fill = QColor()) {
    // Paints the fill first, so the cell text and the grid lines are drawn over it. An invalid
    // QColor means the row gets no background.
    if (fill.isValid())
        painter.fillRect(rect, fill);
    qreal left = rect.left();
    // Missing texts become empty cells, and missing alignments fall back to left. So passing {} as
    // alignments left-aligns every cell, as the shift table does.
    for (int i = 0; i < widths.size(); ++i) {
        const QRectF cell(left, rect.top(), widths.at(i), rect.height());
        // Six units of padding on each side keep the text clear of the cell's vertical lines.
        FittedText(painter, cell.adjusted(6, 0, -6, 0), texts.value(i),
                   alignments.value(i, Qt::AlignLeft) | Qt::AlignVCenter, font, 9);
        // The pen is set again after each cell because the text call may have left a different pen
        // on the painter.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
        left += widths.at(i);
    }
    // The closing line goes at the band's right edge, not at the sum of the widths. Callers'
    // widths therefore add up to the band width: 110+200+200+97+97 and 250+150+150+154 are both
    // 704.
    painter.drawLine(QPointF(rect.right(), rect.top()), rect.bottomRight());
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// Slate label as "number - description", used in the winner box, the tie list and the bar chart.
QString SlateName(const TSlateResult& chapa) {
    return chapa.numero + QStringLiteral(" - ") + chapa.descricao;
}

} // namespace

// Reads the stored document of the given kind, then builds the form through the overload that
// takes a ready document.
std::shared_ptr<IFormRelatorioResultado> TFormRelatorioResultado::New(QWidget* owner,
                                                                      TResultDocument::Kind kind) {
    return New(owner, TResultDocument::Read(kind));
}

std::shared_ptr<IFormRelatorioResultado>
TFormRelatorioResultado::New(QWidget* owner, const TResultDocument& document) {
    return Share<IFormRelatorioResultado>(new TFormRelatorioResultado(owner, document));
}

// Prints without a preview. The form has no owner and lives only for this call. Apuracao writes
// the tally PDF and then its CSV; any other kind writes only the zerésima PDF, all in the current
// directory.
void TFormRelatorioResultado::SalvarNaPasta(TResultDocument::Kind kind) {
    const TResultDocument document = TResultDocument::Read(kind);
    TFormRelatorioResultado form(nullptr, document);
    const bool tally = kind == TResultDocument::Kind::Apuracao;
    form.ExportPdf(QDir::current().absoluteFilePath(tally ? ResultFiles::ApuracaoPdf
                                                          : ResultFiles::ZeresimaPdf));
    if (tally)
        ResultCsv::Write(document, QDir::current().absoluteFilePath(ResultFiles::ApuracaoCsv));
}

// document_ is copied before any band is built. Every painter lambda that captures this reads that
// copy, so later changes to the caller's document do not reach the page. Scaling by 8 makes each
// QR module an 8×8 block of pixels.
TFormRelatorioResultado::TFormRelatorioResultado(QWidget* owner, const TResultDocument& document)
    : TFormRelatorio(owner), document_(document), qr_(ResultQrCode::Encode(document.QrPayload())) {
    // Whole pixels per module already in the page's picture: a reader or printer that smooths a
    // scaled picture would blur the code's edges.
    qr_ = qr_.scaled(qr_.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    setObjectName(QStringLiteral("FormRelatorioResultado"));
    TReport& report = Report();
    // Zeresima gets its own name, and every other kind is named as the tally.
    report.name = document_.kind == TResultDocument::Kind::Zeresima
                      ? QStringLiteral("Zerésima")
                      : QStringLiteral("Boletim de Apuração");
    // QMarginsF takes left, top, right and bottom, so this is 12 mm at the sides, 10 mm at the top
    // and 8 mm at the bottom.
    report.margins = QMarginsF(Millimetres(12), Millimetres(10), Millimetres(12), Millimetres(8));
    // Bands are built last, once the name and margins are in place; Report() must already exist at
    // this point.
    BuildBands();
}

// Uses the same choice of file as SalvarNaPasta, so a PDF saved from the preview and one saved to
// the folder share a name.
QString TFormRelatorioResultado::PdfFileName() const {
    return document_.kind == TResultDocument::Kind::Zeresima ? ResultFiles::ZeresimaPdf
                                                             : ResultFiles::ApuracaoPdf;
}

void TFormRelatorioResultado::FillLabels() {
    // The time is read once, so the printed date and hour come from the same moment.
    const QDateTime now = Clock::Now();
    SetLabel(QStringLiteral("RLLabelEscola"), document_.escola);
    SetLabel(QStringLiteral("RLLabelCidadeUF"),
             document_.cidade + QStringLiteral(" - ") + document_.uf);
    SetLabel(QStringLiteral("RLLabelTitulo"), document_.titulo);
    SetLabel(QStringLiteral("RLLabelDocumento"), document_.DocumentName());
    // The grouped digest is split over two lines by the digest band, at character 39.
    SetLabel(QStringLiteral("RLLabelDigest"), PrintoutDigest::Grouped(document_.digest));
    // The tie label is filled only for a tally with a tie for first place. In every other case it
    // stays empty, and the winner band prints nothing in that spot.
    SetLabel(QStringLiteral("RLLabelEmpate"), document_.kind == TResultDocument::Kind::Apuracao &&
                                                      document_.figuras.EmpateNoPrimeiroLugar()
                                                  ? QStringLiteral("HOUVE EMPATE")
                                                  : QString());
    SetLabel(QStringLiteral("RLSystemInfoData"), now.toString(QStringLiteral("dd/MM/yyyy")));
    SetLabel(QStringLiteral("RLSystemInfoHora"), now.toString(QStringLiteral("HH:mm:ss")));
}

// Only the tally gets extra preview buttons. Both lambdas capture this, so the form must outlive
// the preview that shows them.
QList<ReportPreview::Action> TFormRelatorioResultado::PreviewActions() {
    if (document_.kind != TResultDocument::Kind::Apuracao)
        return {};
    return {ReportPreview::Action{QStringLiteral("ActionExportarCSV"), QStringLiteral("Exportar"),
                                  QStringLiteral("Salvar o resultado como planilha (CSV)"),
                                  [this](QWidget* preview) { ExportCsv(preview); }},
            ReportPreview::Action{
                QStringLiteral("ActionProjetar"), QStringLiteral("Projetar"),
                QStringLiteral("Mostrar o resultado em tela cheia"),
                [this](QWidget* preview) { TFormProjecao::New(preview, document_)->Exibir(); }}};
}

// Cancelling the dialog, or accepting it with no file chosen, returns without writing anything.
void TFormRelatorioResultado::ExportCsv(QWidget* preview) {
    QFileDialog dialog(preview, QStringLiteral("Exportar"));
    dialog.setObjectName(QStringLiteral("SaveDialogCSV"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Planilha CSV (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setDirectory(ReportPreview::DefaultPdfFolder());
    dialog.selectFile(ResultFiles::ApuracaoCsv);
    if (FormExibir::RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().constFirst();
    // The extension check ignores case. "resultado" becomes "resultado.csv", while "R.CSV" is kept
    // as it is.
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    // The information message appears only after Write returns; an error thrown by Write skips it.
    ResultCsv::Write(document_, path);
    TMessageDialog::New()->ShowInformation(QStringLiteral("Planilha gravada em:\n") +
                                           QDir::toNativeSeparators(path));
}

// Bands print in the order they are added. A zerésima runs header and footer, shifts, printout
// text, digest, record and signatures. A tally also adds the result after the shifts and the
// turnout after the printout text.
void TFormRelatorioResultado::BuildBands() {
    AddHeaderAndFooter();
    AddShifts();
    if (document_.kind == TResultDocument::Kind::Apuracao)
        AddResult();
    AddPrintoutText();
    if (document_.kind == TResultDocument::Kind::Apuracao)
        AddTurnout();
    AddDigest();
    AddRecordAnchor();
    AddSignatures();
}

// The grey bar starts 6 units below the band's top, which leaves a gap above each heading.
// keepWithNext is the height the caller wants kept with the heading, normally that of the first
// block that follows it.
void TFormRelatorioResultado::AddHeading(const QString& name, const QString& text,
                                         qreal keepWithNext, bool newPage) {
    TReportBand band{name, TBandKind::Detail, HeadingHeight, 1,
                     [text](QPainter& painter, const QRectF& rect, const TBandContext&) {
                         const QRectF bar = rect.adjusted(0, 6, 0, 0);
                         painter.fillRect(bar, HeadingGrey());
                         Text(painter, bar.adjusted(8, 0, -8, 0), text,
                              Qt::AlignLeft | Qt::AlignVCenter, TextFont(14, true));
                         LineUnder(painter, bar);
                     }};
    band.newPage = newPage;
    band.keepWithNext = keepWithNext;
    Report().bands << band;
}

// Header, title and footer bands come first. Their kinds, not their place in the list, decide
// where they print on each page.
void TFormRelatorioResultado::AddHeaderAndFooter() {
    QList<TReportBand>& bands = Report().bands;
    bands << TReportBand{
        QStringLiteral("RLBandCabecalho"), TBandKind::Header, 66, 1,
        [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
            // The left 62% holds school, city and title, and the right part holds the document
            // name and product. On a 700-unit band the left part is 434 units wide.
            const qreal half = rect.width() * 0.62;
            const QRectF left(rect.left(), rect.top(), half, rect.height() - 8);
            const QRectF right(rect.left() + half, rect.top(), rect.width() - half,
                               rect.height() - 8);
            // The three left lines are 24, 18 and 16 units high. They fill exactly the 58 units
            // left above the double rule.
            FittedText(painter, QRectF(left.left(), left.top(), left.width(), 24),
                       Label(QStringLiteral("RLLabelEscola")), Qt::AlignLeft | Qt::AlignVCenter,
                       TextFont(19, true), 12);
            Text(painter, QRectF(left.left(), left.top() + 24, left.width(), 18),
                 Label(QStringLiteral("RLLabelCidadeUF")), Qt::AlignLeft | Qt::AlignVCenter,
                 TextFont(14));
            FittedText(painter, QRectF(left.left(), left.top() + 42, left.width(), 16),
                       Label(QStringLiteral("RLLabelTitulo")), Qt::AlignLeft | Qt::AlignVCenter,
                       TextFont(13), 9);
            Text(painter, QRectF(right.left(), right.top() + 2, right.width(), 22),
                 Label(QStringLiteral("RLLabelDocumento")), Qt::AlignRight | Qt::AlignVCenter,
                 TextFont(15, true));
            Text(painter, QRectF(right.left(), right.top() + 24, right.width(), 18),
                 AppInfo::ProductTitle(), Qt::AlignRight | Qt::AlignVCenter, TextFont(12));
            // A double rule closes the heading of an official paper.
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(QPointF(rect.left(), rect.bottom() - 5),
                             QPointF(rect.right(), rect.bottom() - 5));
            painter.setPen(QPen(Qt::black, 1));
            painter.drawLine(QPointF(rect.left(), rect.bottom() - 1),
                             QPointF(rect.right(), rect.bottom() - 1));
        }};

    // Title block for the document: its name, the election title and the time recorded in the
    // figures, not the time of printing.
    bands << TReportBand{
        QStringLiteral("RLBandTitulo"), TBandKind::Title, 78, 1,
        [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
            Text(painter, QRectF(rect.left(), rect.top() + 6, rect.width(), 32),
                 Label(QStringLiteral("RLLabelDocumento")), Qt::AlignCenter, TextFont(26, true));
            FittedText(painter, QRectF(rect.left(), rect.top() + 38, rect.width(), 20),
                       Label(QStringLiteral("RLLabelTitulo")), Qt::AlignCenter, TextFont(16, true),
                       10);
            Text(painter, QRectF(rect.left(), rect.top() + 58, rect.width(), 18),
                 QStringLiteral("Emitido em ") + document_.figuras.dataHora, Qt::AlignCenter,
                 TextFont(13));
        }};

    // The footer is cut into three parts. The left 220 units show the print time, the right 220
    // units the page count, and the middle the file name with the first 8 digest characters.
    bands << TReportBand{
        QStringLiteral("RLBandRodape"), TBandKind::Footer, 26, 1,
        [this](QPainter& painter, const QRectF& rect, const TBandContext& context) {
            LineOver(painter, rect);
            const QFont font = TextFont(11);
            const qreal side = 220;
            Text(painter, QRectF(rect.left(), rect.top(), side, rect.height()),
                 QStringLiteral("Impresso em ") + Label(QStringLiteral("RLSystemInfoData")) +
                     QStringLiteral(" às ") + Label(QStringLiteral("RLSystemInfoHora")),
                 Qt::AlignLeft | Qt::AlignVCenter, font);
            Text(painter, rect.adjusted(side, 0, -side, 0),
                 document_.FileName() + QStringLiteral(" · SHA-256 ") + document_.digest.left(8) +
                     QStringLiteral("…"),
                 Qt::AlignCenter, font);
            Text(painter, QRectF(rect.right() - side, rect.top(), side, rect.height()),
                 QStringLiteral("Página %1 de %2").arg(context.page).arg(context.pageCount),
                 Qt::AlignRight | Qt::AlignVCenter, font);
        }};
}

void TFormRelatorioResultado::AddShifts() {
    // Keeps the heading with the column row and the first data row, which together are two rows
    // high.
    AddHeading(QStringLiteral("RLBandTurnosTitulo"), QStringLiteral("TURNOS DA ELEIÇÃO"),
               2 * RowHeight);
    const QList<qreal> widths{110, 200, 200, 97, 97};
    QList<TReportBand>& bands = Report().bands;
    bands << TReportBand{QStringLiteral("RLBandTurnosColunas"), TBandKind::Detail, RowHeight, 1,
                         [widths](QPainter& painter, const QRectF& rect, const TBandContext&) {
                             TableRow(painter, rect.adjusted(0, 0, 0, 0), widths,
                                      {QStringLiteral("Turno"), QStringLiteral("Presidente"),
                                       QStringLiteral("Mesário"), QStringLiteral("Abertura"),
                                       QStringLiteral("Fechamento")},
                                      TextFont(12, true), {}, QColor(0xF2, 0xF2, 0xF2));
                         }};
    // At least one row, so an election with no shifts still prints a table, with a single message
    // row.
    const int rows = std::max(1, static_cast<int>(document_.turnos.size()));
    bands << TReportBand{
        QStringLiteral("RLBandTurnos"), TBandKind::Detail, RowHeight, rows,
        [this, widths](QPainter& painter, const QRectF& rect, const TBandContext& context) {
            // The empty case uses one cell as wide as the band instead of the five shift columns.
            if (document_.turnos.isEmpty()) {
                TableRow(painter, rect, {rect.width()},
                         {QStringLiteral("Nenhum turno registrado.")}, TextFont(12), {});
                return;
            }
            // context.index runs from 0 to rows-1. Here it indexes turnos directly, because rows
            // equals its size whenever it is non-empty.
            const TShiftSigners& turno = document_.turnos.at(context.index);
            TableRow(
                painter, rect, widths,
                {turno.turno, turno.presidente, turno.mesario, turno.abertura, turno.fechamento},
                TextFont(12), {});
        }};
}

void TFormRelatorioResultado::AddResult() {
    // 46 is the height of the winner box, so the heading never ends a page without it.
    AddHeading(QStringLiteral("RLBandResultadoTitulo"), QStringLiteral("RESULTADO"), 46);
    // figures is used only to count chart rows at build time; the painters read document_.figuras
    // when they draw.
    const TPrintoutFigures& figures = document_.figuras;
    QList<TReportBand>& bands = Report().bands;

    bands << TReportBand{
        QStringLiteral("RLBandVencedor"), TBandKind::Detail, 46, 1,
        [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
            const TPrintoutFigures& f = document_.figuras;
            // PrimeiroLugar gives indices into chapas. More than one index is a tie, and none
            // means no winner.
            const QList<int> first = f.PrimeiroLugar();
            const QRectF box = rect.adjusted(0, 8, 0, -4);
            // A tie gets a thicker 2-unit frame. The tie label fills the left 190 units, and the
            // tied slates are listed from 200 units on.
            if (f.EmpateNoPrimeiroLugar()) {
                painter.setPen(QPen(Qt::black, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
                QStringList names;
                for (int i : first)
                    names << SlateName(f.chapas.at(i));
                Text(painter, QRectF(box.left() + 10, box.top(), 190, box.height()),
                     Label(QStringLiteral("RLLabelEmpate")), Qt::AlignLeft | Qt::AlignVCenter,
                     TextFont(20, true));
                FittedText(painter, box.adjusted(200, 0, -10, 0),
                           QStringLiteral("Empate no primeiro lugar, com %1 votos cada: ")
                                   .arg(f.chapas.at(first.first()).votos) +
                               names.join(QStringLiteral("; ")),
                           Qt::AlignLeft | Qt::AlignVCenter, TextFont(13, true), 9);
            } else if (!first.isEmpty()) {
                const TSlateResult& winner = f.chapas.at(first.first());
                Frame(painter, box);
                FittedText(painter, box.adjusted(10, 0, -10, 0),
                           QStringLiteral("CHAPA MAIS VOTADA: ") + SlateName(winner) +
                               QStringLiteral(" — %1 votos (%2 % dos votos válidos)")
                                   .arg(winner.votos)
                                   .arg(winner.percentual),
                           Qt::AlignLeft | Qt::AlignVCenter, TextFont(15, true), 10);
            } else {
                Frame(painter, box);
                Text(painter, box.adjusted(10, 0, -10, 0),
                     QStringLiteral("NENHUMA CHAPA RECEBEU VOTOS"),
                     Qt::AlignLeft | Qt::AlignVCenter, TextFont(15, true));
            }
        }};

    // The bar chart: every slate in the printout's order, then blank and null votes.
    const int rows = static_cast<int>(figures.chapas.size()) + 2;
    bands << TReportBand{
        QStringLiteral("RLBandGrafico"), TBandKind::Detail, BarHeight, rows,
        [this](QPainter& painter, const QRectF& rect, const TBandContext& context) {
            const TPrintoutFigures& f = document_.figuras;
            // The largest count among blank votes, null votes and all slates sets the full bar
            // length. It is computed again for each row.
            qint64 most = std::max(f.brancos, f.nulos);
            for (const TSlateResult& chapa : f.chapas)
                most = std::max(most, chapa.votos);
            const int slates = static_cast<int>(f.chapas.size());
            QString name;
            qint64 votes = 0;
            QString percent;
            bool slate = context.index < slates;
            if (slate) {
                name = SlateName(f.chapas.at(context.index));
                votes = f.chapas.at(context.index).votos;
                percent = f.chapas.at(context.index).percentual;
            } else if (context.index == slates) {
                name = QStringLiteral("Votos brancos");
                votes = f.brancos;
                percent = f.percentualBrancos;
            } else {
                name = QStringLiteral("Votos nulos");
                votes = f.nulos;
                percent = f.percentualNulos;
            }
            // Fixed columns: 230 units for names on the left, and 130 units kept at the right for
            // the count and percentage.
            constexpr qreal NameWidth = 230;
            constexpr qreal ValueWidth = 130;
            FittedText(painter, Part(rect, 0, NameWidth - 8), name,
                       Qt::AlignRight | Qt::AlignVCenter, TextFont(13, slate), 9);
            const qreal barSpace = rect.width() - NameWidth - ValueWidth;
            // Bars scale linearly. On a 700-unit band barSpace is 340, so 50 votes out of a
            // maximum of 200 draw 85 units. When every count is zero, no bar is drawn and nothing
            // is divided by zero.
            const qreal length = most == 0 ? 0 : barSpace * votes / most;
            const QRectF bar(rect.left() + NameWidth, rect.top() + 5, length, rect.height() - 10);
            painter.setPen(QPen(Qt::black, 1));
            // Slates get a dark fill and blank or null votes a light one.
            painter.setBrush(slate ? QColor(0x4A, 0x4A, 0x4A) : QColor(0xB0, 0xB0, 0xB0));
            if (length > 0)
                painter.drawRect(bar);
            // This line is the chart's axis. It is drawn for every row, even when the bar has zero
            // length.
            painter.drawLine(QPointF(rect.left() + NameWidth, rect.top()),
                             QPointF(rect.left() + NameWidth, rect.bottom()));
            // The value starts 6 units after the bar's end. It is given the unused bar space plus
            // ValueWidth, so it has room whatever the bar's length.
            Text(painter,
                 QRectF(bar.right() + 6, rect.top(), ValueWidth + barSpace - length, rect.height()),
                 QStringLiteral("%1 (%2 %)").arg(votes).arg(percent),
                 Qt::AlignLeft | Qt::AlignVCenter, TextFont(13, true));
        }};
    bands << TReportBand{QStringLiteral("RLBandGraficoNota"), TBandKind::Detail, 20, 1,
                         [](QPainter& painter, const QRectF& rect, const TBandContext&) {
                             Text(painter, rect,
                                  QStringLiteral("Percentuais das chapas sobre os votos válidos; "
                                                 "de brancos e nulos sobre os eleitores que "
                                                 "votaram."),
                                  Qt::AlignLeft | Qt::AlignVCenter, TextFont(11));
                         }};
}

void TFormRelatorioResultado::AddPrintoutText() {
    // Keeps the heading with the first four printout lines.
    AddHeading(QStringLiteral("RLBandTextoTitulo"),
               QStringLiteral("TEXTO IMPRESSO (ARQUIVO \"") + document_.FileName() +
                   QStringLiteral("\"), LINHA A LINHA"),
               4 * TextLineHeight);
    // One band row per line of the printed file.
    const int rows = static_cast<int>(document_.linhas.size());
    Report().bands << TReportBand{
        QStringLiteral("RLBandTexto"), TBandKind::Detail, TextLineHeight, rows,
        [this, rows](QPainter& painter, const QRectF& rect, const TBandContext& context) {
            // The text is indented 12 units inside the side rules and moved down 1 unit.
            const QRectF line = rect.adjusted(12, 0, -12, 0).translated(0, 1);
            Text(painter, line, document_.linhas.at(context.index),
                 Qt::AlignLeft | Qt::AlignVCenter, MonoFont(11));
            // Grey side rules run down every line, and the last line closes the box at the bottom.
            painter.setPen(QPen(Qt::gray, 1));
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.drawLine(rect.topRight(), rect.bottomRight());
            if (context.index == rows - 1)
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        }};
}

void TFormRelatorioResultado::AddTurnout() {
    // true starts the turnout table on a new page. The heading also keeps two rows with it: the
    // column row and the first class.
    AddHeading(QStringLiteral("RLBandTurmasTitulo"),
               QStringLiteral("COMPARECIMENTO POR SÉRIE / TURMA"), 2 * RowHeight, true);
    const QList<qreal> widths{250, 150, 150, 154};
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight,
                                          Qt::AlignRight};
    QList<TReportBand>& bands = Report().bands;
    bands << TReportBand{
        QStringLiteral("RLBandTurmasColunas"), TBandKind::Detail, RowHeight, 1,
        [widths, alignments](QPainter& painter, const QRectF& rect, const TBandContext&) {
            TableRow(painter, rect, widths,
                     {QStringLiteral("Série / Turma"), QStringLiteral("Eleitores"),
                      QStringLiteral("Votaram"), QStringLiteral("Comparecimento")},
                     TextFont(12, true), alignments, QColor(0xF2, 0xF2, 0xF2));
        }};
    bands << TReportBand{
        QStringLiteral("RLBandTurmas"), TBandKind::Detail, RowHeight,
        static_cast<int>(document_.turmas.size()),
        [this, widths, alignments](QPainter& painter, const QRectF& rect,
                                   const TBandContext& context) {
            const TClassTurnout& turma = document_.turmas.at(context.index);
            // The last entry of turmas is drawn as the totals row, in bold on a grey fill.
            // Whatever is last in the list gets that style.
            const bool total = context.index == document_.turmas.size() - 1;
            TableRow(painter, rect, widths,
                     {turma.serie, QString::number(turma.eleitores), QString::number(turma.votaram),
                      turma.Percentual() + QStringLiteral(" %")},
                     TextFont(12, total), alignments, total ? QColor(0xF2, 0xF2, 0xF2) : QColor());
        }};
    bands << TReportBand{
        QStringLiteral("RLBandTurmasNota"), TBandKind::Detail, 44, 1,
        [](QPainter& painter, const QRectF& rect, const TBandContext&) {
            painter.setFont(TextFont(12));
            painter.setPen(Qt::black);
            // The note wraps inside a 44-unit band and starts 6 units below its top.
            painter.drawText(rect.adjusted(0, 6, 0, 0), Qt::TextWordWrap | Qt::AlignLeft,
                             QStringLiteral("Os votos não são contados por turma: o registro de "
                                            "cada voto não guarda quem votou, e assim o voto "
                                            "continua secreto. A tabela mostra apenas quantos "
                                            "eleitores de cada turma compareceram."));
        }};
}

void TFormRelatorioResultado::AddDigest() {
    // The heading keeps the whole 150-unit digest block with it, QR code included.
    AddHeading(QStringLiteral("RLBandCodigoTitulo"), QStringLiteral("CÓDIGO DE VERIFICAÇÃO"),
               DigestHeight);
    Report().bands << TReportBand{
        QStringLiteral("RLBandCodigo"), TBandKind::Detail, DigestHeight, 1,
        [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
            constexpr qreal QrSize = 142;
            // The 142-unit QR square sits at the band's right edge. It starts 8 units down, so it
            // ends exactly at the band's bottom.
            const QRectF qr(rect.right() - QrSize, rect.top() + 8, QrSize, QrSize);
            // Whole modules: a scaled code must stay sharp for a phone's camera.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(qr, qr_);
            // The text column takes the width left of the QR code, minus a 16-unit gap.
            const QRectF text(rect.left(), rect.top() + 10, rect.width() - QrSize - 16,
                              rect.height() - 10);
            Text(painter, QRectF(text.left(), text.top(), text.width(), 18),
                 QStringLiteral("SHA-256 do arquivo \"") + document_.FileName() +
                     QStringLiteral("\":"),
                 Qt::AlignLeft | Qt::AlignVCenter, TextFont(13, true));
            const QString grouped = Label(QStringLiteral("RLLabelDigest"));
            const QFont mono = MonoFont(15, true);
            // The first 39 characters go on one line and everything from index 40 on the next. The
            // character at index 39 is printed on neither line.
            Text(painter, QRectF(text.left(), text.top() + 24, text.width(), 22), grouped.left(39),
                 Qt::AlignLeft | Qt::AlignVCenter, mono);
            Text(painter, QRectF(text.left(), text.top() + 46, text.width(), 22), grouped.mid(40),
                 Qt::AlignLeft | Qt::AlignVCenter, mono);
            painter.setFont(TextFont(12));
            painter.setPen(Qt::black);
            painter.drawText(
                QRectF(text.left(), text.top() + 76, text.width(), 64),
                Qt::TextWordWrap | Qt::AlignLeft,
                QStringLiteral("Este código identifica o arquivo \"") + document_.FileName() +
                    QStringLiteral("\" impresso acima: qualquer alteração no arquivo muda o "
                                   "código. Confira no programa de ferramentas (\"Conferir "
                                   "apuração\") ou com o comando sha256sum. O código QR traz os "
                                   "votos de cada opção e este código."));
        }};
}

void TFormRelatorioResultado::AddRecordAnchor() {
    // Without a record hash, neither the heading nor this block is added to the page.
    if (document_.registro.isEmpty())
        return;
    // The tally shows the last hash at closing, and the zerésima the last hash at the start; atos
    // gives the number of acts.
    const bool tally = document_.kind == TResultDocument::Kind::Apuracao;
    AddHeading(QStringLiteral("RLBandRegistroTitulo"), QStringLiteral("REGISTRO DE OCORRÊNCIAS"),
               RecordAnchorHeight);
    Report().bands << TReportBand{
        QStringLiteral("RLBandRegistro"), TBandKind::Detail, RecordAnchorHeight, 1,
        [this, tally](QPainter& painter, const QRectF& rect, const TBandContext&) {
            const QRectF text = rect.adjusted(0, 8, 0, 0);
            Text(painter, QRectF(text.left(), text.top(), text.width(), 18),
                 (tally ? QStringLiteral("Último hash no encerramento (%1 atos):")
                        : QStringLiteral("Último hash no início (%1 atos):"))
                     .arg(document_.atos),
                 Qt::AlignLeft | Qt::AlignVCenter, TextFont(13, true));
            Text(painter, QRectF(text.left(), text.top() + 22, text.width(), 20),
                 document_.registro, Qt::AlignLeft | Qt::AlignVCenter, MonoFont(11, true));
            painter.setFont(TextFont(11));
            painter.setPen(Qt::black);
            painter.drawText(
                QRectF(text.left(), text.top() + 46, text.width(), 34),
                Qt::TextWordWrap | Qt::AlignLeft,
                QStringLiteral("Cada ato administrativo (logins, turnos, início e encerramento, "
                               "cancelamentos, cabines, cadastros, ferramentas) fica no registro "
                               "de ocorrências, encadeado por SHA-256; nenhum voto é registrado "
                               "nele. Confira no programa de ferramentas (\"Conferir "
                               "apuração\")."));
        }};
}

void TFormRelatorioResultado::AddSignatures() {
    // Keeps the heading with one row of signature lines.
    AddHeading(QStringLiteral("RLBandAssinaturasTitulo"), QStringLiteral("ASSINATURAS"),
               SignatureHeight);
    // President and poll worker of each shift, then the person responsible, three to a row.
    QList<QPair<QString, QString>> signers;
    // Each shift adds its presiding officer and its poll worker, in shift order. The person
    // responsible always comes last.
    for (const TShiftSigners& turno : document_.turnos) {
        signers << qMakePair(turno.presidente,
                             QStringLiteral("Presidente da mesa — turno ") + turno.turno);
        signers << qMakePair(turno.mesario, QStringLiteral("Mesário — turno ") + turno.turno);
    }
    signers << qMakePair(document_.responsavel, QStringLiteral("Responsável"));
    constexpr int PerRow = 3;
    // Rounds up to whole rows. Two shifts give 5 signers, which take 2 rows, with 2 signatures on
    // the second.
    const int rows = static_cast<int>((signers.size() + PerRow - 1) / PerRow);
    Report().bands << TReportBand{
        QStringLiteral("RLBandAssinaturas"), TBandKind::Detail, SignatureHeight, rows,
        [signers](QPainter& painter, const QRectF& rect, const TBandContext& context) {
            constexpr qreal Gap = 30;
            // Three equal columns with two 30-unit gaps between them; a 704-unit band gives
            // columns about 214.7 units wide.
            const qreal width = (rect.width() - (PerRow - 1) * Gap) / PerRow;
            for (int column = 0; column < PerRow; ++column) {
                // at is the signer's index across all rows. The loop stops once the last row's
                // remaining columns are past the end of the list.
                const int at = context.index * PerRow + column;
                if (at >= signers.size())
                    break;
                const qreal left = rect.left() + column * (width + Gap);
                // The signing line sits 32 units below the row's top. The name is printed under
                // it, and the role under the name.
                const qreal lineY = rect.top() + 32;
                painter.setPen(QPen(Qt::black, 1));
                painter.drawLine(QPointF(left, lineY), QPointF(left + width, lineY));
                FittedText(painter, QRectF(left, lineY + 2, width, 16), signers.at(at).first,
                           Qt::AlignCenter, TextFont(13, true), 9);
                FittedText(painter, QRectF(left, lineY + 17, width, 14), signers.at(at).second,
                           Qt::AlignCenter, TextFont(11), 8);
            }
        }};
}
