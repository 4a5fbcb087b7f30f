// The ZEDUZI balls: a glossy sphere printed with its colour's symbol, and
// the mask they share.
#include "ZeduziBalls.h"

#include "Paint.h"

#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace artgen::zeduzi {

// A symbol of size s (its bounding square) centred on c.
QPainterPath symbolPath(Symbol sym, QPointF c, qreal s)
{
    QPainterPath path;
    const qreal h = s / 2;
    // The stroke never drops below 0.9 so bars stay visible at small sizes; on a ball s is 0.86 ×
    // 10.5 = 9.03, giving max(0.9, 1.806) = 1.806.
    const qreal stroke = std::max(0.9, s * 0.2);
    // Points are offsets from c, and the first point is repeated so each polygon is closed.
    auto polygon = [&](std::initializer_list<QPointF> pts) {
        QPolygonF poly;
        for (const QPointF &q : pts)
            poly << c + q;
        poly << poly.first();
        path.addPolygon(poly);
    };
    switch (sym) {
    case Symbol::TriangleUp:
        // The base sits 0.8h below the centre, so the triangle spans 1.8h in height but the full s
        // in width.
        polygon({{0, -h}, {h, h * 0.8}, {-h, h * 0.8}});
        break;
    case Symbol::TriangleDown:
        polygon({{0, h}, {h, -h * 0.8}, {-h, -h * 0.8}});
        break;
    case Symbol::Disc:
        path.addEllipse(c, h * 0.9, h * 0.9);
        break;
    case Symbol::Square:
        path.addRect(QRectF(c - QPointF(h * 0.8, h * 0.8), QSizeF(s * 0.8, s * 0.8)));
        break;
    case Symbol::Diamond:
        polygon({{0, -h}, {h, 0}, {0, h}, {-h, 0}});
        break;
    case Symbol::Plus:
        path.addRect(QRectF(c.x() - stroke * 0.75, c.y() - h, stroke * 1.5, s));
        path.addRect(QRectF(c.x() - h, c.y() - stroke * 0.75, s, stroke * 1.5));
        // Winding fill keeps the square where the two bars cross filled; the default odd-even rule
        // would cut it out.
        path.setFillRule(Qt::WindingFill);
        break;
    case Symbol::Cross: {
        QPainterPath bar;
        // The bar is built around the origin and placed with a transform that translates first.
        // Each rotation then turns it about c: the first bar sits at 45°, the second at 135°.
        bar.addRect(QRectF(-stroke * 0.75, -h * 1.1, stroke * 1.5, s * 1.1));
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(45);
        path.addPath(t.map(bar));
        t.rotate(90);
        path.addPath(t.map(bar));
        path.setFillRule(Qt::WindingFill);
        break;
    }
    case Symbol::Star: {
        QPolygonF star;
        // Ten points, 36° apart starting straight up, alternate between an outer radius of 1.08h
        // and an inner one of 0.45h.
        for (int k = 0; k < 10; ++k) {
            const qreal r = (k % 2 ? 0.45 : 1.08) * h;
            const qreal a = (-90 + 36 * k) * M_PI / 180.0;
            star << c + QPointF(std::cos(a), std::sin(a)) * r;
        }
        star << star.first();
        path.addPolygon(star);
        break;
    }
    case Symbol::Bar:
        path.addRect(QRectF(c.x() - h, c.y() - stroke * 0.9, s, stroke * 1.8));
        break;
    case Symbol::Ring:
        path.addEllipse(c, h * 0.95, h * 0.95);
        // With the default odd-even fill the inner ellipse stays hollow, leaving a ring one stroke
        // wide.
        path.addEllipse(c, h * 0.95 - stroke, h * 0.95 - stroke);
        break;
    case Symbol::OpenSquare: {
        const qreal a = h * 0.85;
        path.addRect(QRectF(c - QPointF(a, a), QSizeF(2 * a, 2 * a)));
        // As with the ring, the smaller rect is left unfilled, so the frame is one stroke thick.
        path.addRect(QRectF(c - QPointF(a - stroke, a - stroke), QSizeF(2 * (a - stroke), 2 * (a - stroke))));
        break;
    }
    case Symbol::OpenDiamond: {
        const qreal a = h * 1.05, b = a - stroke * 1.4;
        polygon({{0, -a}, {a, 0}, {0, a}, {-a, 0}});
        polygon({{0, -b}, {b, 0}, {0, b}, {-b, 0}});
        break;
    }
    case Symbol::OpenTriangle: {
        const qreal b = h - stroke * 1.9;
        polygon({{0, -h}, {h, h * 0.8}, {-h, h * 0.8}});
        // The inner triangle is lowered by 0.2 stroke. With s = 9.03, h = 4.515 and b = 4.515 −
        // 1.9 × 1.806 ≈ 1.08, so the opening is small.
        polygon({{0, -b + stroke * 0.2}, {b, b * 0.8 + stroke * 0.2}, {-b, b * 0.8 + stroke * 0.2}});
        break;
    }
    }
    return path;
}

void drawSymbol(QPainter &p, const BallColour &col, QPointF c, qreal s)
{
    const QPainterPath path = symbolPath(col.symbol, c, s);
    const QColor ink = col.darkSymbol ? QColor(28, 22, 18) : QColor(252, 250, 242);
    // The thin outline takes the opposite tone to the ink, so the symbol's edge reads against the
    // ball either way.
    const QColor edge = col.darkSymbol ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 130);
    // save and restore leave the caller's pen and brush as they were.
    p.save();
    p.setPen(QPen(edge, 0.6));
    p.setBrush(ink);
    p.drawPath(path);
    p.restore();
}

namespace {

// The ball: a glossy sphere a little up and left of the square's centre,
// with its contact shadow to the lower right inside the same outline.
const QPointF kBallCentre(11.1, 11.0);
constexpr qreal kBallRadius = 10.5;
const QPointF kShadowCentre(12.0, 12.2);

// Each pixel is tested at its centre against either circle. The ball's circle is grown by 0.3 so
// that antialiased rim pixels also count as covered.
bool insideMask(int x, int y)
{
    const auto in = [&](QPointF c, qreal r) {
        const double dx = x + 0.5 - c.x(), dy = y + 0.5 - c.y();
        return dx * dx + dy * dy <= r * r;
    };
    return in(kBallCentre, kBallRadius + 0.3) || in(kShadowCentre, kBallRadius);
}

} // namespace

QImage makeMask()
{
    // Black marks covered pixels and white marks free ones.
    QImage mask(kBall, kBall, QImage::Format_RGB32);
    for (int y = 0; y < kBall; ++y)
        for (int x = 0; x < kBall; ++x)
            mask.setPixel(x, y, insideMask(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return mask;
}

namespace {

void paintBall(QPainter &p, const BallColour &col, QPointF c, qreal r)
{
    // Dark colours need a lighter rim to stand off the felt.
    const QColor outline = col.base.lightness() < 70 ? QColor(120, 120, 130) : QColor(18, 14, 12);
    // Both the centre and the focal point lie up and to the left, and the radius of 1.45r reaches
    // past the far rim, so the light falls from the upper left.
    QRadialGradient g(c + QPointF(-0.35 * r, -0.4 * r), 1.45 * r, c + QPointF(-0.4 * r, -0.45 * r));
    g.setColorAt(0.0, shade(col.base, 1.7));
    g.setColorAt(0.2, shade(col.base, 1.12));
    g.setColorAt(0.55, col.base);
    g.setColorAt(0.85, shade(col.base, 0.6));
    g.setColorAt(1.0, shade(col.base, 0.4));
    p.setBrush(g);
    p.setPen(QPen(outline, r * 0.07));
    p.drawEllipse(c, r, r);
    // The symbol's offset scales with r: at r = 10.5 it moves 0.6 right and 0.9 down, and its size
    // is 9.03.
    drawSymbol(p, col, c + QPointF(0.6 * r / 10.5, 0.9 * r / 10.5), r * 0.86);
    // Window reflection over the print, as on a lacquered ball.
    QRadialGradient h(c + QPointF(-0.4 * r, -0.45 * r), 0.34 * r);
    h.setColorAt(0.0, QColor(255, 255, 255, 235));
    h.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(h);
    // A flattened ellipse, 0.34r by 0.27r, fades from nearly opaque white to transparent. It is
    // drawn after the symbol so it lies on top of the print.
    p.drawEllipse(c + QPointF(-0.4 * r, -0.45 * r), 0.34 * r, 0.27 * r);
}

} // namespace

QImage makeBall(int colour, const QImage &mask)
{
    // colour must be 1..13; it indexes kColours from 0.
    const BallColour &col = kColours[colour - 1];
    const QImage art = supersample(QSize(kBall, kBall), 6, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        // The shadow is painted first so the ball covers all of it except the part below and to
        // the right.
        p.setBrush(QColor(8, 6, 4));
        p.drawEllipse(kShadowCentre, kBallRadius, kBallRadius);
        paintBall(p, col, kBallCentre, kBallRadius);
    });
    // Covered pixels are opaque: a ball edge pixel the art left thin
    // takes the shadow's near-black.
    return keepMasked(art, mask);
}

} // namespace artgen::zeduzi
