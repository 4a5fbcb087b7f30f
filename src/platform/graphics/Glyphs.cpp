/*
 * Draws the chosen glyph with an antialiased painter into a transparent 16 x 16 pixmap and wraps
 * it in an icon; Glyph::None returns an empty icon before the painter is ended.
 */
#include "platform/graphics/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quirlo {

QIcon glyphIcon(Glyph glyph)
{
    constexpr int s = 16;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::Check: {
        QPen pen(QColor(0, 140, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // Coordinates on half pixels put the pen's centre on pixel centres, so the strokes keep
        // sharper edges.
        const QPointF pts[] = {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
        p.drawPolyline(pts, 3);
        break;
    }
    case Glyph::Cross: {
        QPen pen(QColor(200, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    }
    case Glyph::Play: {
        QPainterPath path;
        path.moveTo(4, 2.5);
        path.lineTo(13.5, 8);
        path.lineTo(4, 13.5);
        path.closeSubpath();
        p.setPen(QPen(QColor(0, 90, 0), 1));
        p.setBrush(QColor(40, 170, 40));
        p.drawPath(path);
        break;
    }
    case Glyph::None:
        return {};
    }
    // Painting must end before the pixmap becomes the icon.
    p.end();
    return QIcon(pm);
}

} // namespace quirlo
