#include "admin/QuorvixLogo.h"

#include "admin/PictureKit.h"
#include "core/AppInfo.h"

#include <QFont>
#include <QPainter>

namespace {

// The emblem on the logo's 100 × 100 grid: a disc centred at (50, 40) with the box inside.
void DrawEmblem(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(PictureKit::PaleTeal);
    painter.drawEllipse(QPointF(50, 40), 37, 37);
    PictureKit::BallotBox(painter, QRectF(27, 38, 46, 36));
}

} // namespace

namespace QuorvixLogo {

QPixmap Pixmap(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Drawn on a 100 × 100 grid: the emblem above, the name below.
    const qreal side = qMin(width, height);
    painter.translate((width - side) / 2.0, (height - side) / 2.0);
    painter.scale(side / 100.0, side / 100.0);

    DrawEmblem(painter);

    QFont name(QStringLiteral("Calibri"));
    name.setPixelSize(21);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(PictureKit::DarkTeal);
    painter.drawText(QRectF(0, 77, 100, 23), Qt::AlignCenter, AppInfo::ProductName());
    return pixmap;
}

QPixmap Emblem(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc spans 13..87 across and 3..77 down; the box reaches 74.
    painter.scale(side / 75.0, side / 75.0);
    painter.translate(-12.5, -2.5);
    DrawEmblem(painter);
    return pixmap;
}

} // namespace QuorvixLogo
