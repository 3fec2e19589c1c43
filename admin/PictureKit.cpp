/*
 * Drawing helpers for the program's pictures. Draw makes a square transparent pixmap and scales
 * its painter so the callback always draws on a 64 by 64 grid, whatever the pixel size. The shape
 * helpers paint a person, a tick, a ticked badge and a ballot box onto such a painter. Each one
 * saves and restores the painter, so pens, brushes and clips set inside never reach the caller.
 */
#include "admin/PictureKit.h"

#include <QPainterPath>

namespace PictureKit {

QPixmap Draw(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // For example, size 32 gives a scale of 0.5, so the grid point (64, 64) lands on the pixmap's
    // far corner.
    painter.scale(size / 64.0, size / 64.0);
    draw(painter);
    return pixmap;
}

// The head has radius r around (x, y), and the shoulders start 1.25 r below the centre and reach
// 1.9 r to each side. For example, r = 8 puts the shoulder top at y + 10 and the base at y + 26.8,
// 30.4 wide.
void Person(QPainter& painter, qreal x, qreal y, qreal r, const QColor& color) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(x, y), r, r);
    QPainterPath shoulders;
    const qreal top = y + r * 1.25;
    const qreal half = r * 1.9;
    shoulders.moveTo(x - half, top + r * 2.1);
    shoulders.cubicTo(x - half, top, x - half * 0.55, top, x, top);
    shoulders.cubicTo(x + half * 0.55, top, x + half, top, x + half, top + r * 2.1);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.restore();
}

// Round caps and joins soften the ends and the corner, and no brush keeps the open polyline
// unfilled.
void Tick(QPainter& painter, const QPointF& from, const QPointF& corner, const QPointF& to,
          const QColor& color, qreal width) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF points[] = {from, corner, to};
    painter.drawPolyline(points, 3);
    painter.restore();
}

void TickBadge(QPainter& painter, const QPointF& centre, qreal radius, const QColor& color) {
    painter.save();
    painter.setPen(QPen(Qt::white, radius * 0.22));
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
    const qreal r = radius;
    Tick(painter, centre + QPointF(-0.5 * r, 0.02 * r), centre + QPointF(-0.12 * r, 0.4 * r),
         centre + QPointF(0.52 * r, -0.38 * r), Qt::white, r * 0.26);
    painter.restore();
}

// All parts are fractions of box: the body fills the lower 84%, and the lid covers the top 20% and
// overhangs 4% of the width on each side.
void BallotBox(QPainter& painter, const QRectF& box) {
    painter.save();
    const qreal w = box.width();
    const qreal h = box.height();
    painter.setPen(Qt::NoPen);

    const QRectF front(box.left(), box.top() + h * 0.16, w, h * 0.84);
    QLinearGradient shade(front.topLeft(), front.bottomLeft());
    shade.setColorAt(0, Teal.lighter(118));
    shade.setColorAt(1, Teal);
    painter.setBrush(shade);
    painter.drawRoundedRect(front, w * 0.06, w * 0.06);
    // A label on the front.
    painter.setBrush(Paper);
    painter.drawRoundedRect(QRectF(box.left() + w * 0.2, front.top() + front.height() * 0.34,
                                   w * 0.6, front.height() * 0.26),
                            w * 0.03, w * 0.03);
    painter.setBrush(Orange);
    painter.drawEllipse(QPointF(box.left() + w * 0.5, front.top() + front.height() * 0.47),
                        w * 0.06, w * 0.06);

    const QRectF lid(box.left() - w * 0.04, box.top(), w * 1.08, h * 0.2);
    painter.setBrush(DarkTeal);
    painter.drawRoundedRect(lid, w * 0.04, w * 0.04);
    const QRectF slot(box.left() + w * 0.22, lid.top() + lid.height() * 0.32, w * 0.56,
                      lid.height() * 0.36);
    painter.setBrush(Navy);
    painter.drawRoundedRect(slot, w * 0.02, w * 0.02);

    // The paper stands in the slot: only what is above the slot's middle shows.
    const QRectF paper(box.left() + w * 0.3, box.top() - h * 0.46, w * 0.4, h * 0.62);
    painter.setClipRect(
        QRectF(box.left() - w, box.top() - h, 3 * w, h + slot.center().y() - box.top()));
    painter.setPen(QPen(Line, w * 0.025));
    painter.setBrush(Paper);
    painter.drawRoundedRect(paper, w * 0.03, w * 0.03);
    // The green tick is placed by fractions of the paper, so it shows only where the paper lies
    // above the clip line.
    Tick(painter, paper.topLeft() + QPointF(paper.width() * 0.22, paper.height() * 0.3),
         paper.topLeft() + QPointF(paper.width() * 0.45, paper.height() * 0.5),
         paper.topLeft() + QPointF(paper.width() * 0.8, paper.height() * 0.12), Green, w * 0.07);
    painter.restore();
}

} // namespace PictureKit
