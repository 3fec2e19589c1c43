#pragma once

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <functional>

// The drawing kit behind the program's own pictures (logo and speed buttons): the house colours
// and a few shapes, drawn on a 64 × 64 grid and scaled to any size.
namespace PictureKit {

inline const QColor Teal(0x16, 0x7D, 0x7F);
inline const QColor PaleTeal(0xCF, 0xE9, 0xE7);
inline const QColor DarkTeal(0x0E, 0x4F, 0x52);
inline const QColor Navy(0x2C, 0x3E, 0x50);
inline const QColor Orange(0xE6, 0x7E, 0x22);
inline const QColor Green(0x27, 0xAE, 0x60);
inline const QColor Red(0xC0, 0x39, 0x2B);
inline const QColor Paper(0xFD, 0xFD, 0xFB);
inline const QColor Line(0x9A, 0xA5, 0xAE);

// A transparent pixmap of size × size device pixels with `draw` run on the 64-unit grid.
QPixmap Draw(int size, const std::function<void(QPainter&)>& draw);

// Head and shoulders, the head's centre at (x, y) and its radius r.
void Person(QPainter& painter, qreal x, qreal y, qreal r, const QColor& color);
// A white tick in a filled circle.
void TickBadge(QPainter& painter, const QPointF& centre, qreal radius, const QColor& color);
// A tick drawn as a thick line.
void Tick(QPainter& painter, const QPointF& from, const QPointF& corner, const QPointF& to,
          const QColor& color, qreal width);
// A ballot box seen from the front, a paper with a tick going into its slot.
void BallotBox(QPainter& painter, const QRectF& box);

} // namespace PictureKit
