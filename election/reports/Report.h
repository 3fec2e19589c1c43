#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;

// A report laid out in bands, the way printed lists are designed: a header and a footer on every
// page, a title on the first, column headings under the header of every page, one detail band
// per row, and a summary after the last row. Sizes are pixels at 96 per inch; an A4 portrait
// page is 794 x 1123.
enum class TBandKind { Header, Title, ColumnHeader, Detail, Summary, Footer };

// What a band is painted for.
struct TBandContext {
    int page = 1; // 1-based
    int pageCount = 1;
    int index = 0; // the detail row, or the repetition of a repeated band
};

using TBandPainter =
    std::function<void(QPainter& painter, const QRectF& rect, const TBandContext& context)>;

struct TReportBand {
    QString name;
    TBandKind kind = TBandKind::Detail;
    qreal height = 0;
    // Detail bands: the number of rows; other bands: how often they print in a row.
    int count = 1;
    TBandPainter paint;
    // Detail and summary bands: the first row starts a new page unless the page holds nothing
    // of the body yet.
    bool newPage = false;
    // Detail and summary bands: room the next band needs on the same page (a heading is not
    // left alone at the bottom of a page).
    qreal keepWithNext = 0;
};

struct TReport {
    QString name;
    QSizeF pageSize{794, 1123};
    QMarginsF margins;
    QList<TReportBand> bands;

    QRectF PrintableArea() const {
        return QRectF(QPointF(margins.left(), margins.top()),
                      QSizeF(pageSize.width() - margins.left() - margins.right(),
                             pageSize.height() - margins.top() - margins.bottom()));
    }
};

// One band where it prints on a page.
struct TPlacedBand {
    int band = 0; // index into TReport::bands
    int index = 0;
    QRectF rect;
};

struct TReportPage {
    QList<TPlacedBand> bands;
};

// Millimetres of the report designer, in report pixels.
constexpr qreal Millimetres(qreal mm) {
    return mm * 96.0 / 25.4;
}
