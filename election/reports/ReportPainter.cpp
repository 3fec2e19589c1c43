/*
 * Paints pages that ReportLayout has already placed, either on a printer or into a PDF file. Both
 * paths set the device to A4 portrait without margins and open one QPainter. They hand it to
 * PaintPages, which scales from the 96-per-inch design to the device and calls each band's paint
 * function with its rectangle and page numbers.
 */
#include "election/reports/ReportPainter.h"

#include "core/Errors.h"
#include "core/OwnerOnlyFiles.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

QPageLayout A4Portrait() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void PaintPage(QPainter& painter, const TReport& report, const TReportPage& page, int number,
               int count) {
    for (const TPlacedBand& placed : page.bands) {
        const TReportBand& band = report.bands.at(placed.band);
        // A band without a paint function only takes up space.
        if (!band.paint)
            continue;
        // Saved and restored around each band so a pen, font or transform set by one band does not
        // reach the next.
        painter.save();
        band.paint(painter, placed.rect, TBandContext{number, count, placed.index});
        painter.restore();
    }
}

// Pages first..last (1-based) on a device already begun by `painter`.
void PaintPages(QPainter& painter, QPagedPaintDevice& device, const TReport& report,
                const QList<TReportPage>& pages, int first, int last) {
    // Bands are designed in pixels at 96 per inch; the device has its own resolution.
    const qreal scaleX = device.logicalDpiX() / 96.0;
    const qreal scaleY = device.logicalDpiY() / 96.0;
    const int count = static_cast<int>(pages.size());
    for (int number = first; number <= last; ++number) {
        // The first page is the one the device opens with; newPage starts each further one.
        if (number > first)
            device.newPage();
        painter.save();
        // For the 300 dpi PDF the scale is 300 / 96 = 3.125, so the 794-pixel page width fills
        // about 2481 device pixels.
        painter.scale(scaleX, scaleY);
        PaintPage(painter, report, pages.at(number - 1), number, count);
        painter.restore();
    }
}

} // namespace

namespace ReportPainter {

void PreparePrinter(QPrinter* printer) {
    printer->setFullPage(true);
    printer->setPageLayout(A4Portrait());
}

void Print(const TReport& report, const QList<TReportPage>& pages, QPrinter* printer) {
    if (pages.isEmpty())
        return;
    PreparePrinter(printer);
    const int count = static_cast<int>(pages.size());
    int first = 1;
    int last = count;
    // A fromPage of 0 means no range was chosen. Example: with 5 pages, a range of 4 to 9 prints
    // pages 4 to 5. A toPage of 0 means up to the last page.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = std::max(1, printer->fromPage());
        last = std::min(count, printer->toPage() > 0 ? printer->toPage() : count);
    }
    // A range starting past the end, such as page 7 of 5, prints nothing.
    if (first > last)
        return;
    QPainter painter;
    if (!painter.begin(printer))
        throw QuorvixError(QStringLiteral("Não foi possível iniciar a impressão."));
    PaintPages(painter, *printer, report, pages, first, last);
    painter.end();
}

void WritePdf(const TReport& report, const QList<TReportPage>& pages, const QString& path) {
    const QString failure =
        QStringLiteral("Não foi possível gravar o arquivo PDF:\n") + QDir::toNativeSeparators(path);
    // Written aside and put in place whole, owner-only: QPdfWriter on its own would make the file
    // as the umask says.
    OwnerOnlyFiles::SaveFile file(path);
    QString error;
    if (!file.Open(&error))
        throw QuorvixError(failure + QStringLiteral("\n") + error);
    QPdfWriter writer(file.Device());
    writer.setPageLayout(A4Portrait());
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Quorvix"));
    writer.setTitle(report.name);
    QPainter painter;
    if (!painter.begin(&writer))
        throw QuorvixError(failure);
    PaintPages(painter, writer, report, pages, 1, static_cast<int>(pages.size()));
    // The PDF is complete only after end, so a failure there is reported before Commit puts the
    // file in place.
    if (!painter.end())
        throw QuorvixError(failure);
    if (!file.Commit(&error))
        throw QuorvixError(failure + QStringLiteral("\n") + error);
}

} // namespace ReportPainter
