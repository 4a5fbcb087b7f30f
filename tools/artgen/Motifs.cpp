// Small pictures of the puzzles, shared by the splash and the toolbar.
#include "Motifs.h"
#include "Paint.h"

#include <QLineF>
#include <QLinearGradient>
#include <QList>
#include <cmath>

namespace artgen {

// ZEDUZI: three interlocking rings of balls.
void zeduziHint(QPainter &p, QPointF c, qreal r)
{
    // All pen widths scale with u: at r = 42 the dark ring stroke is 2.6 * 2 = 5.2.
    const qreal u = r / 21.0;   // line widths were tuned at r = 21
    const QColor colours[] = {QColor(220, 40, 30), QColor(40, 170, 60), QColor(40, 90, 220),
                              QColor(240, 200, 30), QColor(160, 60, 200), QColor(240, 130, 20)};
    // Centres on a triangle whose side is the ring radius: neighbouring rings
    // then cross exactly at seats.
    const qreal rr = r / (1.0 + 1.0 / std::sqrt(3.0));
    // Centres sit rr / sqrt(3) from c, the circumradius of a triangle of side rr; at r = 21, rr =
    // 13.32 and the offset is 7.69, so each ring reaches 7.69 + 13.32 = 21 = r.
    QPointF centres[3];
    for (int k = 0; k < 3; ++k) {
        const qreal a = (-90 + 120 * k) * M_PI / 180.0;
        centres[k] = c + QPointF(std::cos(a), std::sin(a)) * rr / std::sqrt(3.0);
    }
    p.setBrush(Qt::NoBrush);
    // A wide dark stroke under a thin light one gives each ring an outlined track, drawn before
    // the balls so they cover it.
    for (const QPointF &rc : centres) {
        p.setPen(QPen(QColor(20, 20, 30), 2.6 * u));
        p.drawEllipse(rc, rr, rr);
        p.setPen(QPen(QColor(200, 200, 215), 1.3 * u));
        p.drawEllipse(rc, rr, rr);
    }
    // Seats shared by two rings carry one ball.
    QList<QPointF> seats;
    // Crossing rings yield the same seat twice; a candidate within r * 0.2 of a kept seat is
    // dropped, so each crossing gets one ball.
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 6; ++s) {
            const qreal a = (60 * s) * M_PI / 180.0;
            const QPointF at = centres[k] + QPointF(std::cos(a), std::sin(a)) * rr;
            bool taken = false;
            for (const QPointF &q : seats)
                taken = taken || QLineF(q, at).length() < r * 0.2;
            if (!taken)
                seats << at;
        }
    // Below r = 12 balls grow from 0.14r to 0.2r so they stay visible; colours cycle every six
    // seats.
    for (int n = 0; n < seats.size(); ++n)
        glossyBall(p, seats[n], r * (r < 12 ? 0.2 : 0.14), colours[n % 6], QColor(10, 10, 20), 0.6 * u);
}

// RODE: a hexagonal plate with coloured buttons on its edges.
void rodeHint(QPainter &p, QPointF c, qreal r)
{
    const qreal u = r / 21.0;
    QPolygonF hex;
    for (int k = 0; k < 6; ++k) {
        const qreal a = (60 * k) * M_PI / 180.0;
        // Vertex 0 lies at angle 0, so the hexagon points left and right with flat top and bottom
        // edges.
        hex << c + QPointF(std::cos(a), std::sin(a)) * r;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The dark copy offset down-right is painted first and the plate over it, leaving a drop
    // shadow.
    p.drawPolygon(hex.translated(1.5 * u, 2 * u));
    QLinearGradient steel(c - QPointF(r, r), c + QPointF(r, r));
    steel.setColorAt(0.0, QColor(230, 232, 240));
    steel.setColorAt(0.5, QColor(150, 156, 172));
    steel.setColorAt(1.0, QColor(80, 84, 100));
    p.setBrush(steel);
    p.setPen(QPen(QColor(20, 22, 30), 1.0 * u));
    p.drawPolygon(hex);
    QPolygonF inner;
    for (const QPointF &v : hex)
        inner << c + (v - c) * 0.62;
    QLinearGradient face(c - QPointF(r, r), c + QPointF(r, r));
    face.setColorAt(0.0, QColor(110, 116, 134));
    face.setColorAt(1.0, QColor(190, 194, 208));
    p.setBrush(face);
    p.setPen(QPen(QColor(40, 44, 56), 0.8 * u));
    p.drawPolygon(inner);
    const QColor colours[] = {QColor(220, 40, 30), QColor(40, 170, 60), QColor(40, 90, 220),
                              QColor(240, 200, 30), QColor(220, 40, 30), QColor(40, 90, 220)};
    for (int k = 0; k < 6; ++k) {
        // Edge midpoints are 0.866r out; scaling by 0.8 puts buttons at 0.69r, and with radius
        // 0.17r they span 0.52r to 0.86r, over the inner face's edge at 0.54r.
        const QPointF mid = (hex[k] + hex[(k + 1) % 6]) / 2;
        glossyBall(p, c + (mid - c) * 0.8, r * 0.17, colours[k], QColor(10, 10, 20), 0.6 * u);
    }
}

// RAZID: flat discs on concentric rings.
void razidHint(QPainter &p, QPointF c, qreal r)
{
    const qreal u = r / 21.0;
    p.setBrush(Qt::NoBrush);
    for (qreal rr : {r * 0.86, r * 0.5}) {
        p.setPen(QPen(QColor(0, 0, 0, 160), 2.2 * u));
        p.drawEllipse(c, rr, rr);
        p.setPen(QPen(QColor(190, 170, 120), 0.9 * u));
        p.drawEllipse(c, rr, rr);
    }
    const QColor colours[] = {QColor(230, 50, 40), QColor(250, 210, 40), QColor(50, 170, 70),
                              QColor(50, 110, 230)};
    // Outer discs sit at 15 + 30k degrees, never on an inner disc's 60k angle; their 0.445r chord
    // spacing exceeds the 0.3r diameter, so none touch.
    for (int k = 0; k < 12; ++k) {
        const qreal a = (k * 30 + 15) * M_PI / 180.0;
        shadedDisc(p, c + QPointF(std::cos(a), std::sin(a)) * r * 0.86, r * 0.15, colours[k % 4],
                   QColor(15, 15, 20), 0.7 * u);
    }
    for (int k = 0; k < 6; ++k) {
        const qreal a = (k * 60) * M_PI / 180.0;
        shadedDisc(p, c + QPointF(std::cos(a), std::sin(a)) * r * 0.5, r * 0.15, colours[(k + 1) % 4],
                   QColor(15, 15, 20), 0.7 * u);
    }
    shadedDisc(p, c, r * 0.15, colours[0], QColor(15, 15, 20), 0.7 * u);
}


} // namespace artgen
