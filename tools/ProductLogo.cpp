/*
 * Paints the logo into a transparent 190×60 pixmap. An antialiased ballot-box drawing fills the
 * left part, and the product name in bold 34-pixel Calibri sits in the 128×60 rectangle starting
 * at x 62, left-aligned and vertically centred.
 */
#include "tools/ProductLogo.h"

#include "core/AppInfo.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBoxColor(0x2E, 0x6B, 0x3A);
const QColor kBallotColor(0xFF, 0xFF, 0xFF);
const QColor kMarkColor(0xD3, 0x2F, 0x2F);

// The order matters: the ballot and its check mark are painted first, then the box over them. The
// ballot spans y 4 to 32 and the box starts at y 24, so the box hides the ballot's lowest 8
// pixels. The darker strip at y 24 to 28 forms the slot.
void DrawBallotBox(QPainter& painter) {
    // The ballot, half inside the slot.
    painter.setPen(QPen(kBoxColor, 2));
    painter.setBrush(kBallotColor);
    painter.drawRoundedRect(QRectF(17, 4, 24, 28), 2, 2);
    QPainterPath check;
    check.moveTo(22, 16);
    check.lineTo(27, 22);
    check.lineTo(36, 10);
    painter.setPen(QPen(kMarkColor, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
    // The box, drawn over the lower half of the ballot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBoxColor);
    painter.drawRoundedRect(QRectF(4, 24, 50, 32), 4, 4);
    painter.setBrush(kBoxColor.darker(140));
    painter.drawRect(QRectF(14, 24, 30, 4));
}

} // namespace

namespace Trelvane::ProductLogo {

QPixmap Pixmap() {
    QPixmap pixmap(190, 60);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawBallotBox(painter);
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kBoxColor);
    painter.drawText(QRect(62, 0, 128, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     AppInfo::ProductName());
    return pixmap;
}

} // namespace Trelvane::ProductLogo
