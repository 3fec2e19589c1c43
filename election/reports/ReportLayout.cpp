/*
 * Turns a report's bands into pages without painting anything. A Paginator walks the band list,
 * tracking the running top of the current page and where its body starts. Each page opens with its
 * headers (the title only on the first), takes detail rows and then summaries until one does not
 * fit above the footers, and closes with the footers pinned to the bottom. Paginate builds a fresh
 * Paginator per call, so no state carries over between layouts.
 */
#include "election/reports/ReportLayout.h"

#include <cmath>

namespace {

class Paginator {
public:
    explicit Paginator(const TReport& report)
        : report_(report), area_(Snapped(report.PrintableArea())) {}

    QList<TReportPage> Run() {
        StartPage();
        // Every detail band flows before any summary band, whatever their order in the list.
        // Within a kind, bands go in list order, each repeated count times.
        for (TBandKind flowing : {TBandKind::Detail, TBandKind::Summary}) {
            for (int band = 0; band < report_.bands.size(); ++band) {
                const TReportBand& definition = report_.bands.at(band);
                if (definition.kind != flowing)
                    continue;
                for (int index = 0; index < definition.count; ++index)
                    Flow(band, index);
            }
        }
        // The last page is closed even when no band flowed, so the result always has at least one
        // page.
        EndPage();
        return pages_;
    }

private:
    // Whole pixels: lines drawn between fractional pixels print lighter than their neighbours.
    static QRectF Snapped(const QRectF& area) {
        return QRectF(QPointF(std::round(area.left()), std::round(area.top())),
                      QPointF(std::round(area.right()), std::round(area.bottom())));
    }

    qreal FooterHeight() const {
        qreal height = 0;
        for (const TReportBand& band : report_.bands) {
            if (band.kind == TBandKind::Footer)
                height += band.height * band.count;
        }
        return height;
    }

    void Stack(TBandKind kind) {
        for (int band = 0; band < report_.bands.size(); ++band) {
            const TReportBand& definition = report_.bands.at(band);
            if (definition.kind != kind)
                continue;
            for (int index = 0; index < definition.count; ++index) {
                current_.bands << TPlacedBand{
                    band, index, QRectF(area_.left(), top_, area_.width(), definition.height)};
                top_ += definition.height;
            }
        }
    }

    void StartPage() {
        current_ = TReportPage();
        top_ = area_.top();
        Stack(TBandKind::Header);
        // pages_ is empty only while the first page is being started, so the title prints once.
        if (pages_.isEmpty())
            Stack(TBandKind::Title);
        Stack(TBandKind::ColumnHeader);
        // Where the body starts. Flow compares top_ with it to tell whether the page holds any
        // body yet.
        bodyTop_ = top_;
    }

    void EndPage() {
        // Footers sit at the bottom of the printable area, in their order.
        qreal top = area_.bottom() - FooterHeight();
        for (int band = 0; band < report_.bands.size(); ++band) {
            const TReportBand& definition = report_.bands.at(band);
            if (definition.kind != TBandKind::Footer)
                continue;
            for (int index = 0; index < definition.count; ++index) {
                current_.bands << TPlacedBand{
                    band, index, QRectF(area_.left(), top, area_.width(), definition.height)};
                top += definition.height;
            }
        }
        pages_ << current_;
    }

    void Flow(int band, int index) {
        const qreal height = report_.bands.at(band).height;
        const qreal limit = area_.bottom() - FooterHeight();
        const TReportBand& definition = report_.bands.at(band);
        const bool breakBefore = index == 0 && definition.newPage;
        // Only the last row of a band adds keepWithNext. Example: with a limit of 1000 and top at
        // 950, a last row 40 high with keepWithNext 30 needs 70. Since 1020 exceeds 1000.01, the
        // row moves to a new page.
        const qreal needed = height + (index == definition.count - 1 ? definition.keepWithNext : 0);
        // On a page that holds nothing of the body yet, the band goes there even when too tall.
        if ((breakBefore || top_ + needed > limit + Tolerance) && top_ > bodyTop_) {
            EndPage();
            StartPage();
        }
        current_.bands << TPlacedBand{band, index,
                                      QRectF(area_.left(), top_, area_.width(), height)};
        top_ += height;
    }

    // Millimetres converted to pixels do not add up exactly.
    static constexpr qreal Tolerance = 0.01;

    const TReport& report_;
    const QRectF area_;
    QList<TReportPage> pages_;
    TReportPage current_;
    qreal top_ = 0;
    qreal bodyTop_ = 0;
};

} // namespace

namespace ReportLayout {

QList<TReportPage> Paginate(const TReport& report) {
    return Paginator(report).Run();
}

} // namespace ReportLayout
