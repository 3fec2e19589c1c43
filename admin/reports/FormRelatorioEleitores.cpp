/*
 * Prints the voters' signature list through the TFormRelatorio band engine. New builds the form
 * and fills its stored values with the chained setters, and the constructor sets the report's name
 * and margins and adds six bands. Before printing, FillLabels binds the rows to printedRows_, sets
 * the labels the bands read through Label, and sets the detail band's count to the number of rows.
 * Each band's paint callback draws into the rectangle it gets. The detail band reads row
 * context.index through Field.
 */
#include "admin/reports/FormRelatorioEleitores.h"

#include "core/AppInfo.h"
#include "core/Clock.h"
#include "data/CRUDInstituicao.h"
#include "election/reports/ReportStyle.h"

#include <QPainter>

namespace {

// Columns of the heading and detail bands, from the left of the printable area.
constexpr qreal SerieWidth = 96;
// Columns run SERIE 0 to 96, NOME 104 to 416 and RA 424 to 528, with 8 units between them. The
// signature heading takes the rest of the band.
constexpr qreal NomeLeft = 104;
constexpr qreal NomeWidth = 312;
constexpr qreal RaLeft = 424;
constexpr qreal RaWidth = 104;

// A vertical slice of the band: for a band whose left is 20, the NOME column runs from x 124 and
// is 312 wide.
QRectF Column(const QRectF& band, qreal left, qreal width) {
    return QRectF(band.left() + left, band.top(), width, band.height());
}

// Keeps text 6 units clear of each side of its cell.
QRectF Padded(const QRectF& rect) {
    return rect.adjusted(6, 0, -6, 0);
}

} // namespace

std::shared_ptr<IFormRelatorioEleitores>
TFormRelatorioEleitores::New(QWidget* owner, const DataSet& eleitores, const QString& rodape) {
    auto* form = new TFormRelatorioEleitores(owner);
    auto handle = Share<IFormRelatorioEleitores>(form);
    // The school's name is read from the school record once, when the form is created.
    form->SetAppVersao(AppInfo::ProductTitle())
        .SetTitulo(TituloPadrao)
        .SetInstituicao(TCRUDInstituicao::New()->NomeEscola())
        .SetDataSet(eleitores)
        .SetRodape(rodape);
    return handle;
}

TFormRelatorioEleitores::TFormRelatorioEleitores(QWidget* owner) : TFormRelatorio(owner) {
    setObjectName(QStringLiteral("FormRelatorioEleitores"));
    TReport& report = Report();
    report.name = QStringLiteral("Assinaturas dos Eleitores");
    // Margins are 10 mm at the sides and 5 mm at the top and bottom.
    report.margins = QMarginsF(Millimetres(10), Millimetres(5), Millimetres(10), Millimetres(5));
    BuildBands();
}

IFormRelatorioEleitores& TFormRelatorioEleitores::SetDataSet(const DataSet& eleitores) {
    // Only stored here; the detail band prints the copy FillLabels makes.
    voters_ = eleitores;
    return *this;
}

IFormRelatorioEleitores& TFormRelatorioEleitores::SetAppVersao(const QString& appVersao) {
    appVersao_ = appVersao;
    return *this;
}

IFormRelatorioEleitores& TFormRelatorioEleitores::SetInstituicao(const QString& instituicao) {
    instituicao_ = instituicao;
    return *this;
}

IFormRelatorioEleitores& TFormRelatorioEleitores::SetRodape(const QString& rodape) {
    rodape_ = rodape;
    return *this;
}

IFormRelatorioEleitores& TFormRelatorioEleitores::SetTitulo(const QString& titulo) {
    titulo_ = titulo;
    return *this;
}

QString TFormRelatorioEleitores::PdfFileName() const {
    return QStringLiteral("assinaturas-dos-eleitores.pdf");
}

void TFormRelatorioEleitores::FillLabels() {
    // The rows are bound when printing starts, so the rows printed and the count shown come from
    // the same dataset.
    printedRows_ = voters_;
    // Date and time come from one reading of the clock, so the two labels agree.
    const QDateTime now = Clock::Now();
    SetLabel(QStringLiteral("RLLabelTitulo"), titulo_);
    SetLabel(QStringLiteral("RLLabelRodapeEmpresa"), rodape_);
    SetLabel(QStringLiteral("RLLabelAppVersao"), appVersao_);
    SetLabel(QStringLiteral("RLLabelInstituicao"), instituicao_);
    // 37 rows give "37 registros".
    SetLabel(QStringLiteral("RLLabelQdeRegistros"),
             QString::number(printedRows_.RecordCount()) + QStringLiteral(" registros"));
    SetLabel(QStringLiteral("RLSystemInfoData"), now.toString(QStringLiteral("dd/MM/yyyy")));
    SetLabel(QStringLiteral("RLSystemInfoHora"), now.toString(QStringLiteral("HH:mm:ss")));
    // One detail line per voter; with no rows the detail band prints nothing, and the count reads
    // "0 registros".
    for (TReportBand& band : Report().bands) {
        if (band.kind == TBandKind::Detail)
            band.count = printedRows_.RecordCount();
    }
}

QString TFormRelatorioEleitores::Field(int row, const QString& field) const {
    return printedRows_.Value(row, field).toString();
}

void TFormRelatorioEleitores::BuildBands() {
    using namespace ReportStyle;
    QList<TReportBand>& bands = Report().bands;

    // Header band, 40 high: product and version on the left half, school name on the right half.
    bands << TReportBand{QStringLiteral("RLBand1"), TBandKind::Header, 40, 1,
                         [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
                             painter.fillRect(rect, MoneyGreen());
                             const QRectF half(rect.left(), rect.top(), rect.width() / 2,
                                               rect.height());
                             Text(painter, Padded(half), Label(QStringLiteral("RLLabelAppVersao")),
                                  Qt::AlignLeft | Qt::AlignVCenter, TextFont(13, true));
                             Text(painter, Padded(half.translated(rect.width() / 2, 0)),
                                  Label(QStringLiteral("RLLabelInstituicao")),
                                  Qt::AlignRight | Qt::AlignVCenter, TextFont(13, true));
                             LineUnder(painter, rect);
                         }};

    // Title band, drawn once, centred.
    bands << TReportBand{QStringLiteral("RLBand4"), TBandKind::Title, 32, 1,
                         [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
                             Text(painter, rect, Label(QStringLiteral("RLLabelTitulo")),
                                  Qt::AlignCenter, TextFont(21, true));
                             LineUnder(painter, rect);
                         }};

    // Headings repeat on every page, so each page of signatures reads on its own.
    bands << TReportBand{QStringLiteral("RLBand5"), TBandKind::ColumnHeader, 18, 1,
                         [](QPainter& painter, const QRectF& rect, const TBandContext&) {
                             // Column heading band: the captions sit over the same Column slices
                             // the detail band uses.
                             painter.fillRect(rect, SkyBlue());
                             const QFont bold = TextFont(13, true);
                             Text(painter, Column(rect, 0, SerieWidth),
                                  QStringLiteral("SÉRIE / TURMA"), Qt::AlignCenter, bold);
                             Text(painter, Padded(Column(rect, NomeLeft, NomeWidth)),
                                  QStringLiteral("NOME"), Qt::AlignLeft | Qt::AlignVCenter, bold);
                             Text(painter, Padded(Column(rect, RaLeft, RaWidth)),
                                  QStringLiteral("RA"), Qt::AlignLeft | Qt::AlignVCenter, bold);
                             // Right-aligned across the whole band, the signature heading lands
                             // beyond the RA column.
                             Text(painter, Padded(rect), QStringLiteral("ASSINATURA DO ELEITOR"),
                                  Qt::AlignRight | Qt::AlignVCenter, bold);
                             LineUnder(painter, rect);
                         }};

    // The count of 0 is replaced by the row count in FillLabels.
    bands << TReportBand{
        QStringLiteral("RLBand6"), TBandKind::Detail, 23, 0,
        [this](QPainter& painter, const QRectF& rect, const TBandContext& context) {
            const QFont font = TextFont();
            Text(painter, Column(rect, 0, SerieWidth),
                 Field(context.index, QStringLiteral("SERIE")), Qt::AlignCenter, font);
            // A long name gets a smaller font before it is cut: the voter must find it whole.
            FittedText(painter, Padded(Column(rect, NomeLeft, NomeWidth)),
                       Field(context.index, QStringLiteral("NOME")),
                       Qt::AlignLeft | Qt::AlignVCenter, font, 10);
            Text(painter, Padded(Column(rect, RaLeft, RaWidth)),
                 Field(context.index, QStringLiteral("RA")), Qt::AlignLeft | Qt::AlignVCenter,
                 font);
            LineUnder(painter, rect);
        }};

    // Summary band, printed once after the last detail line, with the number of rows.
    bands << TReportBand{QStringLiteral("RLBand7"), TBandKind::Summary, 16, 1,
                         [this](QPainter& painter, const QRectF& rect, const TBandContext&) {
                             Text(painter, Padded(rect),
                                  Label(QStringLiteral("RLLabelQdeRegistros")),
                                  Qt::AlignRight | Qt::AlignVCenter, TextFont(13, true));
                         }};

    bands << TReportBand{
        QStringLiteral("RLBand2"), TBandKind::Footer, 40, 1,
        [this](QPainter& painter, const QRectF& rect, const TBandContext& context) {
            painter.fillRect(rect, MoneyGreen());
            LineOver(painter, rect);
            const QFont font = TextFont();
            // Date and time fill the left 160 units and the page number the right 160 units. The
            // credit line is centred between them.
            constexpr qreal Side = 160;
            Text(painter, Padded(QRectF(rect.left(), rect.top(), Side, rect.height())),
                 Label(QStringLiteral("RLSystemInfoData")) + QStringLiteral(" - ") +
                     Label(QStringLiteral("RLSystemInfoHora")),
                 Qt::AlignLeft | Qt::AlignVCenter, font);
            Text(painter, rect.adjusted(Side, 0, -Side, 0),
                 Label(QStringLiteral("RLLabelRodapeEmpresa")), Qt::AlignCenter, font);
            // Page number over page count, e.g. "2/5".
            Text(painter, Padded(QRectF(rect.right() - Side, rect.top(), Side, rect.height())),
                 QString::number(context.page) + QStringLiteral("/") +
                     QString::number(context.pageCount),
                 Qt::AlignRight | Qt::AlignVCenter, font);
        }};
}
