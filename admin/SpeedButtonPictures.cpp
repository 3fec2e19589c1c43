/*
 * Draws each speed-button picture with QPainter on the 64-unit grid that PictureKit::Draw sets up.
 * Pixmap picks one Draw function by the enum value. Icon renders that picture at several sizes.
 * The small shape helpers wrap their pen and brush changes in save and restore, so the next shape
 * starts from the caller's painter state. Inside each Draw function, what is drawn later covers
 * what was drawn earlier, so the order of the calls sets which shape stands in front.
 */
#include "admin/SpeedButtonPictures.h"

#include "admin/PictureKit.h"

#include <QFont>
#include <QPainterPath>

#include <cmath>

using namespace PictureKit;

namespace {

// Outlined in the shared line colour with corners of radius 4. save and restore keep the caller's
// pen and brush.
void Card(QPainter& p, const QRectF& rect, const QColor& fill) {
    p.save();
    p.setPen(QPen(Line, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(rect, 4, 4);
    p.restore();
}

// The back card is drawn first, so the front card, drawn second, covers its lower left part.
void DrawChapas(QPainter& p) {
    // Two slate cards, the front one with a candidate and the slate's number.
    Card(p, QRectF(14, 6, 44, 32), Teal.lighter(160));
    Card(p, QRectF(5, 18, 46, 36), Paper);
    Person(p, 17, 30, 5, Teal);
    p.setPen(Navy);
    QFont number(QStringLiteral("Calibri"));
    number.setPixelSize(17);
    number.setBold(true);
    p.setFont(number);
    p.drawText(QRectF(26, 22, 23, 24), Qt::AlignCenter, QStringLiteral("12"));
}

void PlusBadge(QPainter& p, const QPointF& centre, qreal r) {
    p.save();
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Green);
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(Qt::white, r * 0.32, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-r * 0.5, 0), centre + QPointF(r * 0.5, 0));
    p.drawLine(centre + QPointF(0, -r * 0.5), centre + QPointF(0, r * 0.5));
    p.restore();
}

void DrawEleitor(QPainter& p) {
    Person(p, 27, 18, 10, Navy);
    PlusBadge(p, QPointF(47, 44), 11);
}

void Star(QPainter& p, const QPointF& centre, qreal outer, const QColor& color) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = (i % 2 == 0) ? outer : outer * 0.45;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.save();
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(color);
    p.drawPath(star);
    p.restore();
}

// The clerk is drawn first, so the larger president overlaps it. The star comes last, over both.
void DrawMesarioPresidente(QPainter& p) {
    // The clerk behind, the president in front with a star.
    Person(p, 42, 16, 8, Teal);
    Person(p, 24, 22, 10, Navy);
    Star(p, QPointF(47, 45), 12, Orange);
}

// The handle is drawn before the lens, so the lens's translucent fill covers its inner end. The
// handle runs along the diagonal from 0.72·r to 1.55·r. With r = 10 and centre (38, 38), that is
// (45.2, 45.2) to (53.5, 53.5).
void Magnifier(QPainter& p, const QPointF& centre, qreal r) {
    p.save();
    p.setPen(QPen(Navy, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(r * 0.72, r * 0.72), centre + QPointF(r * 1.55, r * 1.55));
    p.setPen(QPen(Navy, 3.5));
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(centre, r, r);
    p.restore();
}

void DrawEleitores(QPainter& p) {
    // The two outer people are paler and smaller and are drawn before the centre one, which
    // overlaps them.
    Person(p, 14, 17, 6.5, Teal.lighter(130));
    Person(p, 44, 17, 6.5, Teal.lighter(130));
    Person(p, 29, 22, 8.5, Teal);
    Magnifier(p, QPointF(38, 38), 10);
}

void DrawComprovante(QPainter& p) {
    // A slip with a torn lower edge.
    QPainterPath slip;
    slip.moveTo(14, 4);
    slip.lineTo(50, 4);
    slip.lineTo(50, 54);
    // Each of the six teeth drops to y = 59 halfway along and rises back to 54. For i = 0 the
    // points are (47, 59) then (44, 54). For i = 5 they are (17, 59) then (14, 54), the left edge,
    // where closeSubpath rejoins (14, 4).
    for (int i = 0; i < 6; ++i) {
        const qreal x = 50 - i * 6;
        slip.lineTo(x - 3, 59);
        slip.lineTo(x - 6, 54);
    }
    slip.closeSubpath();
    p.setPen(QPen(Line, 1.5));
    p.setBrush(Paper);
    p.drawPath(slip);
    p.setPen(Qt::NoPen);
    p.setBrush(Teal);
    // The header band is inset by 0.75, half the 1.5 outline, so it sits inside the border.
    p.drawRect(QRectF(14.75, 4.75, 34.5, 8));
    p.setPen(QPen(Line, 2, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {20.0, 27.0, 34.0})
        p.drawLine(QPointF(19, y), QPointF(45, y));
    TickBadge(p, QPointF(42, 44), 8, Green);
}

void DrawLiberar(QPainter& p) {
    // An open padlock: the voter may go to the booth.
    p.setBrush(Qt::NoBrush);
    // FlatCap keeps the shackle's legs from reaching past their end points.
    p.setPen(QPen(Navy, 5.5, Qt::SolidLine, Qt::FlatCap));
    QPainterPath shackle;
    shackle.moveTo(18, 30);
    shackle.lineTo(18, 18);
    shackle.arcTo(QRectF(18, 5, 24, 26), 180, -180);
    shackle.lineTo(42, 13);
    // The shift moves only the shackle, 9 right and 2 up. It is undone before the body is drawn.
    p.translate(9, -2);
    p.drawPath(shackle);
    p.translate(-9, 2);
    p.setPen(Qt::NoPen);
    // The gradient runs top to bottom across the body's height, lighter at the top.
    QLinearGradient body(QPointF(0, 28), QPointF(0, 60));
    body.setColorAt(0, Green.lighter(115));
    body.setColorAt(1, Green.darker(110));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 28, 40, 30), 5, 5);
    p.setBrush(Paper);
    // The keyhole is a disc with a narrow bar under it, in the paper colour.
    p.drawEllipse(QPointF(28, 40), 4, 4);
    p.drawRect(QRectF(26.5, 41, 3, 9));
}

void DrawTolvek(QPainter& p) {
    BallotBox(p, QRectF(10, 26, 44, 34));
}

// Each tool has its own save and restore with the origin moved to the centre (32, 32) and turned
// ±45°. Both are drawn about the same point, so they cross there. The screwdriver is drawn first
// and the wrench lies over it.
void DrawFerramentas(QPainter& p) {
    // A wrench across a screwdriver.
    p.save();
    p.translate(32, 32);
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    p.drawRoundedRect(QRectF(-5, 4, 10, 22), 3, 3);
    p.setBrush(Line.darker(120));
    p.drawRect(QRectF(-1.8, -24, 3.6, 29));
    p.drawRect(QRectF(-3, -27, 6, 4));
    p.restore();

    p.save();
    p.translate(32, 32);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRoundedRect(QRectF(-3.5, -16, 7, 38), 3, 3);
    QPainterPath head;
    head.addEllipse(QPointF(0, -20), 10, 10);
    QPainterPath jaw;
    jaw.addRect(QRectF(-4, -32, 8, 13));
    // The wrench head is a disc of radius 10 with a rectangle cut from its top, which leaves the
    // open jaw.
    p.drawPath(head.subtracted(jaw));
    p.restore();
}

} // namespace

namespace SpeedButtonPictures {

// Each enum value has its own case. A value outside the enum matches none and leaves the pixmap
// transparent.
QPixmap Pixmap(TSpeedPicture picture, int size) {
    return PictureKit::Draw(size, [picture](QPainter& p) {
        switch (picture) {
        case TSpeedPicture::CadastroChapas:
            DrawChapas(p);
            break;
        case TSpeedPicture::CadastroEleitor:
            DrawEleitor(p);
            break;
        case TSpeedPicture::CadastroMesarioPresidente:
            DrawMesarioPresidente(p);
            break;
        case TSpeedPicture::Eleitores:
            DrawEleitores(p);
            break;
        case TSpeedPicture::Comprovante:
            DrawComprovante(p);
            break;
        case TSpeedPicture::Liberar:
            DrawLiberar(p);
            break;
        case TSpeedPicture::Tolvek:
            DrawTolvek(p);
            break;
        case TSpeedPicture::Ferramentas:
            DrawFerramentas(p);
            break;
        }
    });
}

QIcon Icon(TSpeedPicture picture) {
    QIcon icon;
    // Four sizes are added, so QIcon can pick the nearest one for the button size and the screen's
    // pixel density.
    for (int size : {48, 64, 96, 128})
        icon.addPixmap(Pixmap(picture, size));
    return icon;
}

} // namespace SpeedButtonPictures
