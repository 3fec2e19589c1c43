#include "QuorvixLogo.h"

#include "PictureKit.h"
#include "core/AppInfo.h"

#include <QFont>
#include <QPainter>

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

    painter.setPen(Qt::NoPen);
    painter.setBrush(PictureKit::PaleTeal);
    painter.drawEllipse(QPointF(50, 40), 37, 37);
    PictureKit::BallotBox(painter, QRectF(27, 38, 46, 36));

    QFont name(QStringLiteral("Calibri"));
    name.setPixelSize(21);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(PictureKit::DarkTeal);
    painter.drawText(QRectF(0, 77, 100, 23), Qt::AlignCenter, AppInfo::ProductName());
    return pixmap;
}

} // namespace QuorvixLogo
