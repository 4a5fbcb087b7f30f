// icon16.png .. icon256.png: the window icon, a dial whose pointer runs out
// through the rim like the tail of a "Q".
#include "Paint.h"
#include "Sheets.h"

#include <QRadialGradient>
#include <cmath>

namespace artgen {

namespace {

QImage drawIcon(int size)
{
    const bool tiny = size <= 24;
    const bool small = size <= 48;
    return supersample(QSize(size, size), 8, [&](QPainter &p) {
        p.scale(size / 64.0, size / 64.0);   // draw on a 64-unit grid
        const QPointF c(30, 30);
        const qreal r = 27;
        // Soft shadow under the dial.
        QRadialGradient sh(c + QPointF(2.5, 3.5), r + 3);
        sh.setColorAt(0.85, QColor(0, 0, 0, 110));
        sh.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(sh);
        p.drawEllipse(c + QPointF(2.5, 3.5), r + 3, r + 3);

        DialStyle s;
        s.ticksShown = !tiny;
        s.pointerShadow = !tiny;
        s.face = QColor(246, 238, 218);
        // A blank dial; the pointer is drawn below so it can leave the rim.
        s.pointerShown = false;
        if (tiny) {
            // Few pixels: a bold dark rim and a plain face read better than a bezel.
            p.setBrush(QColor(150, 110, 40));
            p.setPen(QPen(QColor(40, 26, 8), 4.5));
            p.drawEllipse(c, r - 2, r - 2);
            shadedDisc(p, c, r - 9, s.face, QColor(90, 64, 24), 2.0);
        } else {
            drawDial(p, c, r, 0, s);
        }

        // The Q tail: a red pointer from the hub out through the lower right.
        p.save();
        p.translate(c);
        p.rotate(135);
        const qreal w = tiny ? 5.5 : (small ? 4.8 : 4.2);
        QPainterPath blade;
        blade.moveTo(0, -37);
        blade.lineTo(w, -14);
        blade.lineTo(w * 0.7, 6);
        blade.quadTo(0, 10, -w * 0.7, 6);
        blade.lineTo(-w, -14);
        blade.closeSubpath();
        p.setPen(QPen(QColor(60, 6, 4), tiny ? 2.2 : 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QLinearGradient g(QPointF(-w, 0), QPointF(w, 0));
        g.setColorAt(0.0, QColor(250, 90, 70));
        g.setColorAt(0.49, QColor(226, 40, 28));
        g.setColorAt(0.51, QColor(170, 20, 14));
        g.setColorAt(1.0, QColor(130, 14, 10));
        p.setBrush(g);
        p.drawPath(blade);
        p.restore();
        glossyBall(p, c, tiny ? 5.5 : 4.2, QColor(210, 170, 90), QColor(70, 44, 10), 1.0);
    });
}

} // namespace

void makeIcons(const Targets &t)
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon = drawIcon(size).convertToFormat(QImage::Format_ARGB32);
        saveImage(icon, t.imagesDir + QStringLiteral("/icon%1.png").arg(size), "PNG");
        if (!t.previewDir.isEmpty() && size <= 64) {
            QImage shown(icon.size(), QImage::Format_ARGB32);
            shown.fill(QColor(200, 200, 200));
            QPainter(&shown).drawImage(0, 0, icon);
            saveImage(shown.scaled(icon.size() * (256 / size)),
                      t.previewDir + QStringLiteral("/icon%1.png").arg(size), "PNG");
        }
    }
}

} // namespace artgen
