/*
 * Builds the report of the register of acts. It reads every act row when created and checks their
 * chain with ActRecord::Verify. It then draws a title, a column header, one detail row per act,
 * and a closing band with the verdict, the last hash and two signature lines. The rows and the
 * verdict are fixed at construction; FillLabels refreshes only the printed-at label, on each
 * pagination. SalvarNaPasta writes the PDF into the current directory without an owner window.
 */
#include "election/reports/FormRelatorioOcorrencias.h"

#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/db/Connection.h"
#include "data/ActRecord.h"
#include "election/reports/ReportStyle.h"
#include "rules/results/ResultFiles.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>

using namespace ReportStyle;

namespace {

// Fixed height of each act row, in report units.
constexpr qreal RowHeight = 30;
// Widths of the seven columns, from the number to the hash; together they come to 750.
const QList<qreal> Widths{34, 118, 100, 80, 130, 178, 110};

// The system fixed-pitch font at a given pixel height, so the characters of a hash keep equal
// widths.
QFont Mono(int pixelHeight, bool bold = false) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// Draws one row: each text in its column from left to right, a missing text as empty, and the last
// column in the fixed-pitch font at the same size and weight. A rule is then drawn under the row.
void Cells(QPainter& painter, const QRectF& rect, const QStringList& texts, const QFont& font) {
    qreal left = rect.left();
    for (int i = 0; i < Widths.size(); ++i) {
        const QRectF cell(left, rect.top(), Widths.at(i), rect.height());
        painter.setFont(i == Widths.size() - 1 ? Mono(font.pixelSize(), font.bold()) : font);
        painter.setPen(Qt::black);
        // Pads each cell by 3 units at the sides and 1 unit at top and bottom. TextWrapAnywhere
        // breaks long values such as hashes mid-word, so they stay inside their cell.
        painter.drawText(cell.adjusted(3, 1, -3, -1),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, texts.value(i));
        left += Widths.at(i);
    }
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

} // namespace

std::shared_ptr<IFormRelatorio> TFormRelatorioOcorrencias::New(QWidget* owner) {
    const QSqlDatabase db = TConnection::New()->GetConnection();
    // When the register table does not exist, the report shows zero acts and the verdict "Nenhum
    // ato registrado.".
    const QList<OcorrenciaRow> rows =
        OcorrenciasTable::Exists(db) ? OcorrenciasTable::All(db) : QList<OcorrenciaRow>();
    return Share<IFormRelatorio>(new TFormRelatorioOcorrencias(owner, rows));
}

void TFormRelatorioOcorrencias::SalvarNaPasta() {
    // With no owner, the returned handle alone holds the form, which is deleted when the handle
    // goes out of scope here.
    const auto form = New(nullptr);
    form->ExportPdf(QDir::current().absoluteFilePath(ResultFiles::OcorrenciasPdf));
}

TFormRelatorioOcorrencias::TFormRelatorioOcorrencias(QWidget* owner,
                                                     const QList<OcorrenciaRow>& rows)
    : TFormRelatorio(owner), rows_(rows) {
    setObjectName(QStringLiteral("FormRelatorioOcorrencias"));
    const ActRecord::Check check = ActRecord::Verify(rows_);
    // Three verdicts: an empty register, an intact chain, or the number of the first broken act
    // together with the problem Verify found. An empty register takes precedence over the check's
    // result.
    verdict_ = rows_.isEmpty() ? QStringLiteral("Nenhum ato registrado.")
               : check.Intact()
                   ? QStringLiteral("Registro íntegro: cada ato encadeado ao anterior.")
                   : QStringLiteral("REGISTRO ALTERADO a partir do ato nº %1: %2")
                         .arg(check.brokenAt)
                         .arg(check.problem);
    Report().name = QStringLiteral("Registro de ocorrências");
    Report().margins = QMarginsF(30, 30, 30, 30);
    BuildBands();
}

QString TFormRelatorioOcorrencias::PdfFileName() const {
    return ResultFiles::OcorrenciasPdf;
}

void TFormRelatorioOcorrencias::FillLabels() {
    // The clock is read at every pagination, so each print or export carries its own time.
    const QDateTime now = Clock::Now();
    SetLabel(QStringLiteral("RLLabelImpresso"),
             QStringLiteral("Impresso em ") + now.toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral(" às ") + now.toString(QStringLiteral("HH:mm:ss")));
}

void TFormRelatorioOcorrencias::BuildBands() {
    QList<TReportBand>& bands = Report().bands;
    // Title band, 70 high and drawn once: the heading, the product title and a note that times are
    // UTC from the database clock, at offsets 0, 30 and 48.
    bands << TReportBand{
        QStringLiteral("RLBandTitulo"), TBandKind::Title, 70, 1,
        [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
            Text(painter, QRectF(rect.left(), rect.top(), rect.width(), 30),
                 QStringLiteral("REGISTRO DE OCORRÊNCIAS"), Qt::AlignCenter, TextFont(22, true));
            Text(painter, QRectF(rect.left(), rect.top() + 30, rect.width(), 18),
                 AppInfo::ProductTitle(), Qt::AlignCenter, TextFont(12));
            Text(painter, QRectF(rect.left(), rect.top() + 48, rect.width(), 18),
                 QStringLiteral("Horários em UTC, pelo relógio do banco de dados. Nenhum voto é "
                                "registrado aqui."),
                 Qt::AlignCenter, TextFont(11));
        }};
    // Column header band filled sky blue, with bold headings drawn through the same Cells as the
    // rows, so the columns line up.
    bands << TReportBand{QStringLiteral("RLBandColunas"), TBandKind::ColumnHeader, 22, 1,
                         [](QPainter& painter, const QRectF& rect, const TBandContext&) {
                             painter.fillRect(rect, SkyBlue());
                             Cells(painter, rect,
                                   {QStringLiteral("Nº"), QStringLiteral("Momento"),
                                    QStringLiteral("Computador"), QStringLiteral("Usuário"),
                                    QStringLiteral("Ato"), QStringLiteral("Detalhe"),
                                    QStringLiteral("Hash")},
                                   TextFont(11, true));
                         }};
    // One detail instance per act, with context.index choosing the row. The hash is shortened by
    // ActRecord::Short to fit its column.
    bands << TReportBand{
        QStringLiteral("RLBandAtos"), TBandKind::Detail, RowHeight, static_cast<int>(rows_.size()),
        [this](QPainter& painter, const QRectF& rect, const TBandContext& context) {
            const OcorrenciaRow& row = rows_.at(context.index);
            Cells(painter, rect,
                  {QString::number(row.id), row.momento, row.computador, row.usuario, row.ato,
                   row.detalhe, ActRecord::Short(row.hash)},
                  TextFont(10));
        }};
    // Summary band, 190 high: the count and verdict at offset 10, the hash caption at 32, the full
    // last hash at 52, the signature lines at 140 with their roles below, and the printed-at label
    // at 168.
    bands << TReportBand{QStringLiteral("RLBandFechamento"), TBandKind::Summary, 190, 1,
                         [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
                             // The head of the chain is the last row's hash; it is empty when
                             // there are no acts.
                             const QString head = rows_.isEmpty() ? QString() : rows_.last().hash;
                             Text(painter, QRectF(rect.left(), rect.top() + 10, rect.width(), 18),
                                  QStringLiteral("Atos: %1. ").arg(rows_.size()) + verdict_,
                                  Qt::AlignLeft | Qt::AlignVCenter, TextFont(12, true));
                             Text(painter, QRectF(rect.left(), rect.top() + 32, rect.width(), 18),
                                  QStringLiteral("Último hash:"), Qt::AlignLeft | Qt::AlignVCenter,
                                  TextFont(12, true));
                             Text(painter, QRectF(rect.left(), rect.top() + 52, rect.width(), 20),
                                  head, Qt::AlignLeft | Qt::AlignVCenter, Mono(12, true));
                             // Two signature lines of equal width with a 40-unit gap between them:
                             // on a 750-wide band each is 355 long and the second starts at 395.
                             const qreal width = (rect.width() - 40) / 2;
                             const QStringList roles{QStringLiteral("Presidente da mesa"),
                                                     QStringLiteral("Mesário")};
                             for (int i = 0; i < roles.size(); ++i) {
                                 const qreal left = rect.left() + i * (width + 40);
                                 painter.setPen(QPen(Qt::black, 1));
                                 painter.drawLine(QPointF(left, rect.top() + 140),
                                                  QPointF(left + width, rect.top() + 140));
                                 Text(painter, QRectF(left, rect.top() + 144, width, 18),
                                      roles.at(i), Qt::AlignCenter, TextFont(11));
                             }
                             // Label returns the text FillLabels set during the pagination that
                             // comes before drawing.
                             Text(painter, QRectF(rect.left(), rect.top() + 168, rect.width(), 18),
                                  Label(QStringLiteral("RLLabelImpresso")),
                                  Qt::AlignRight | Qt::AlignVCenter, TextFont(10));
                         }};
}
