/*
 * Supplies the shared painting toolkit. Hashed lattice values are smoothed and layered by
 * fractalNoise, which walnut and felt turn into per-pixel table colours, while mix and shade
 * derive the gradient colours. supersample renders a drawing callback at a multiple of the target
 * size and box-filters it down. The painter helpers layer gradients, outlines and highlights, most
 * of them inside save/restore so the caller's painter state survives. roundMask marks a circle in
 * black, keepMasked keeps art only inside it and black elsewhere, and saveImage writes each file
 * or ends the run.
 */
#include "Paint.h"

#include <QConicalGradient>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace artgen {

// Multiplies each input by its own constant, then alternates xor-shifts and multiplies; unsigned
// overflow wraps by definition, so the result depends only on x, y and seed.
static uint32_t hash3(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

double latticeNoise(int x, int y, uint32_t seed)
{
    // Keeps the top 24 bits and divides by 2^24, giving 0 <= v < 1.
    return (hash3(uint32_t(x), uint32_t(y), seed) >> 8) / double(1u << 24);
}

double valueNoise(double x, double y, uint32_t seed)
{
    // floor, not truncation, so negative coordinates pick the cell to the left: x = -0.3 gives ix
    // = -1 and tx = 0.7.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep 3t^2 - 2t^3 flattens the slope at cell edges so cells join without creases; tx =
    // 0.25 becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = latticeNoise(ix, iy, seed), b = latticeNoise(ix + 1, iy, seed);
    const double c = latticeNoise(ix, iy + 1, seed), d = latticeNoise(ix + 1, iy + 1, seed);
    // Bilinear blend along x on rows iy and iy + 1, then between them by ty; it never leaves the
    // range of the four corners.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractalNoise(double x, double y, uint32_t seed, int octaves)
{
    // Each octave adds noise at half the amplitude and 2.03 times the frequency, from seed + 101 *
    // o; dividing by the amplitude sum (1.75 for three octaves) keeps 0..1.
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, seed + uint32_t(o) * 101u);
        norm += amp;
        amp *= 0.5;
        // A ratio just off 2 keeps one octave's lattice points from landing on the next octave's.
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// Xorshift step; a zero state would stay zero forever, which is why Rng's constructor replaces a
// zero seed.
uint32_t Rng::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    auto lerp = [t](int u, int v) { return int(std::lround(u + (v - u) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor shade(const QColor &c, double factor)
{
    // Below 1 the colour is blended up from black with its own alpha, so 0.55 turns 200 into 110;
    // above 1 it moves toward white by factor - 1, capped, so 1.25 turns 200 into 214 and 2 or
    // more gives white.
    if (factor <= 1.0)
        return mix(QColor(0, 0, 0, c.alpha()), c, factor);
    return mix(c, QColor(255, 255, 255, c.alpha()), std::min(1.0, factor - 1.0));
}

QImage supersample(QSize size, int factor, const std::function<void(QPainter &)> &draw)
{
    QImage big(size * factor, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        // The painter lives in its own block so it ends, finishing all painting, before big is
        // read.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(factor, factor);
        draw(p);
    }
    // Box filter: every small pixel is the mean of its factor x factor block.
    QImage small(size, QImage::Format_ARGB32_Premultiplied);
    const int n = factor * factor;
    for (int y = 0; y < size.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(small.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < factor; ++j) {
                const auto *in = reinterpret_cast<const QRgb *>(big.constScanLine(y * factor + j));
                for (int i = 0; i < factor; ++i) {
                    const QRgb v = in[x * factor + i];
                    a += qAlpha(v); r += qRed(v); g += qGreen(v); b += qBlue(v);
                }
            }
            // Adding n / 2 rounds to nearest: with factor 4, four opaque white samples among 16
            // give alpha (1020 + 8) / 16 = 64; colour channels are averaged alike, so they stay no
            // larger than alpha.
            out[x] = qRgba((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n, (a + n / 2) / n);
        }
    }
    return small;
}

QFont pixelFont(const QString &family, qreal pixelSize, bool bold)
{
    QFont f(family);
    // Rounded to whole pixels and never below 1, so 0.3 still yields a 1-pixel font.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void glossyBall(QPainter &p, QPointF c, qreal r, const QColor &base, const QColor &outline,
                qreal outlineWidth)
{
    p.save();
    // The focal point sits up-left of centre and the radius is 1.45r, so the light stops gather at
    // the upper left and the dark ones fall toward the lower-right edge.
    QRadialGradient g(c + QPointF(-0.35 * r, -0.4 * r), 1.45 * r, c + QPointF(-0.4 * r, -0.45 * r));
    g.setColorAt(0.0, shade(base, 1.75));
    g.setColorAt(0.18, shade(base, 1.2));
    g.setColorAt(0.55, base);
    g.setColorAt(0.85, shade(base, 0.55));
    g.setColorAt(1.0, shade(base, 0.35));
    p.setBrush(g);
    p.setPen(outlineWidth > 0 ? QPen(outline, outlineWidth) : Qt::NoPen);
    p.drawEllipse(c, r, r);
    // A small bright window reflection.
    QRadialGradient h(c + QPointF(-0.38 * r, -0.42 * r), 0.32 * r);
    h.setColorAt(0.0, QColor(255, 255, 255, 230));
    h.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(h);
    p.drawEllipse(c + QPointF(-0.38 * r, -0.42 * r), 0.32 * r, 0.26 * r);
    p.restore();
}

void shadedDisc(QPainter &p, QPointF c, qreal r, const QColor &base, const QColor &outline,
                qreal outlineWidth)
{
    p.save();
    QRadialGradient g(c, r, c + QPointF(-0.3 * r, -0.35 * r));
    g.setColorAt(0.0, shade(base, 1.35));
    g.setColorAt(0.7, base);
    g.setColorAt(1.0, shade(base, 0.7));
    p.setBrush(g);
    p.setPen(outlineWidth > 0 ? QPen(outline, outlineWidth) : Qt::NoPen);
    p.drawEllipse(c, r, r);
    p.restore();
}

void metalRing(QPainter &p, QPointF c, qreal rOuter, qreal rInner, const QColor &base,
               const QColor &outline, qreal outlineWidth)
{
    p.save();
    QPainterPath ring;
    ring.addEllipse(c, rOuter, rOuter);
    ring.addEllipse(c, rInner, rInner);
    // Odd-even fill makes the inner circle a hole, so only the annulus is painted.
    ring.setFillRule(Qt::OddEvenFill);
    // Polished metal: bright where the light from the upper left strikes,
    // a second softer glint opposite.
    QConicalGradient g(c, 135);
    // Stops 0.0 and 1.0 share one shade so the conical gradient shows no seam where it wraps
    // round.
    g.setColorAt(0.0, shade(base, 1.7));
    g.setColorAt(0.12, shade(base, 1.15));
    g.setColorAt(0.3, shade(base, 0.75));
    g.setColorAt(0.5, shade(base, 0.55));
    g.setColorAt(0.62, shade(base, 1.25));
    g.setColorAt(0.75, shade(base, 0.7));
    g.setColorAt(0.88, shade(base, 1.0));
    g.setColorAt(1.0, shade(base, 1.7));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(ring);
    if (outlineWidth > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outline, outlineWidth));
        // The outer stroke is pulled in by half its width so it stays within rOuter; the inner one
        // is centred on rInner.
        p.drawEllipse(c, rOuter - outlineWidth / 2, rOuter - outlineWidth / 2);
        p.drawEllipse(c, rInner, rInner);
    }
    p.restore();
}

void bevelFrame(QPainter &p, const QRectF &r, qreal width, bool raised, const QColor &light,
                const QColor &dark)
{
    p.save();
    p.setPen(Qt::NoPen);
    const QColor tl = raised ? light : dark;
    const QColor br = raised ? dark : light;
    const QRectF in = r.adjusted(width, width, -width, -width);
    QPolygonF top{r.topLeft(), r.topRight(), in.topRight(), in.topLeft()};
    QPolygonF left{r.topLeft(), in.topLeft(), in.bottomLeft(), r.bottomLeft()};
    QPolygonF bottom{r.bottomLeft(), in.bottomLeft(), in.bottomRight(), r.bottomRight()};
    QPolygonF right{r.topRight(), r.bottomRight(), in.bottomRight(), in.topRight()};
    p.setBrush(tl);
    p.drawPolygon(top);
    // Left is 30% and right 70% of the way from the top colour to the bottom colour, so each side
    // leans toward its nearer horizontal edge.
    p.setBrush(mix(tl, br, 0.3));
    p.drawPolygon(left);
    p.setBrush(br);
    p.drawPolygon(bottom);
    p.setBrush(mix(tl, br, 0.7));
    p.drawPolygon(right);
    p.restore();
}

void recess(QPainter &p, QPointF c, qreal r, qreal depth, const QColor &ground)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(shade(ground, 0.55));
    p.drawEllipse(c, r, r);
    // The wall lit on the lower right, in shadow on the upper left.
    QLinearGradient wall(c + QPointF(-r, -r), c + QPointF(r, r));
    wall.setColorAt(0.0, shade(ground, 0.25));
    wall.setColorAt(0.5, shade(ground, 0.5));
    wall.setColorAt(1.0, shade(ground, 1.25));
    p.setBrush(wall);
    p.drawEllipse(c, r, r);
    QRadialGradient floor(c + QPointF(depth * 0.5, depth * 0.5), r - depth);
    floor.setColorAt(0.0, shade(ground, 0.45));
    floor.setColorAt(0.85, shade(ground, 0.35));
    floor.setColorAt(1.0, shade(ground, 0.2));
    p.setBrush(floor);
    // The floor is shifted down-right by 0.4 * depth, widening the wall on the upper left: with r
    // = 41.5 and depth 3 the floor radius is 38.5, leaving 4.2 of wall on the left and 1.8 on the
    // right.
    p.drawEllipse(c + QPointF(depth * 0.4, depth * 0.4), r - depth, r - depth);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    p.drawEllipse(c, r, r);
    p.restore();
}

void engravedText(QPainter &p, const QRectF &r, int flags, const QString &text, const QFont &font,
                  const QColor &surface)
{
    p.save();
    p.setFont(font);
    p.setPen(shade(surface, 1.45));
    // Three passes at fixed offsets: a light copy down-right, a dark copy up-left, then the body
    // drawn over both.
    p.drawText(r.translated(0.8, 0.9), flags, text);
    p.setPen(shade(surface, 0.3));
    p.drawText(r.translated(-0.5, -0.5), flags, text);
    p.setPen(shade(surface, 0.55));
    p.drawText(r, flags, text);
    p.restore();
}

void embossedText(QPainter &p, QPointF baseline, const QString &text, const QFont &font,
                  const QBrush &fill, const QColor &outline, qreal outlineWidth,
                  QPointF shadowOffset, const QColor &shadow)
{
    p.save();
    QPainterPath path;
    // Text becomes a path so one outline can be shadowed, stroked and filled; the fill after the
    // stroke covers its inner half, so about outlineWidth / 2 of outline shows.
    path.addText(baseline, font, text);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawPath(path.translated(shadowOffset));
    p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

void screwHead(QPainter &p, QPointF c, qreal r, qreal slotAngleDeg, const QColor &metal)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(0.5, 0.6), r, r);
    shadedDisc(p, c, r, metal, shade(metal, 0.35), 0.6);
    p.translate(c);
    p.rotate(slotAngleDeg);
    p.setPen(QPen(shade(metal, 0.3), r * 0.35, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(-r * 0.75, 0), QPointF(r * 0.75, 0));
    p.setPen(QPen(shade(metal, 1.4), r * 0.15, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(-r * 0.7, r * 0.22), QPointF(r * 0.7, r * 0.22));
    p.restore();
}

// Layers, back to front: rim disc, metal bezel, domed face, the bezel's shadow, ticks, pointer
// shadow, pointer and hub.
void drawDial(QPainter &p, QPointF c, qreal r, qreal angleDeg, const DialStyle &s)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Dark rim: the outermost ring doubles as the dial's outline.
    p.setBrush(s.rim);
    p.drawEllipse(c, r, r);
    // For r = 38.4 the bezel spans 36.48 to 29.95 and the face radius is 29.38, leaving 1.92 of
    // dark rim outside the bezel.
    const qreal bezelOut = r * 0.95, bezelIn = r * 0.78;
    metalRing(p, c, bezelOut, bezelIn, s.bezel, shade(s.bezel, 0.3), std::max(0.5, r * 0.025));

    // Enamel face: slightly domed, lit from the upper left, darker at the lip.
    const qreal faceR = bezelIn - r * 0.015;
    QRadialGradient face(c, faceR, c + QPointF(-0.35 * faceR, -0.4 * faceR));
    face.setColorAt(0.0, shade(s.face, 1.25));
    face.setColorAt(0.6, s.face);
    face.setColorAt(0.92, shade(s.face, 0.86));
    face.setColorAt(1.0, shade(s.face, 0.6));
    p.setBrush(face);
    p.drawEllipse(c, faceR, faceR);
    // The bezel's shadow falls onto the face's upper left.
    QPainterPath faceClip;
    faceClip.addEllipse(c, faceR, faceR);
    p.save();
    p.setClipPath(faceClip);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 70), r * 0.08));
    // The stroke circle is slightly larger than the face and shifted down-right; after clipping
    // only its inner part shows, wider on the upper left.
    p.drawEllipse(c + QPointF(r * 0.03, r * 0.03), faceR + r * 0.02, faceR + r * 0.02);
    p.restore();

    if (s.ticksShown) {
        for (int k = 0; k < 12; ++k) {
            p.save();
            p.translate(c);
            // Positive rotation turns clockwise in y-down coordinates, so tick k sits at k
            // o'clock; k = 0 gets the marker and 3, 6 and 9 get longer, thicker ticks.
            p.rotate(30.0 * k);
            if (k == 0) {
                // Twelve o'clock: the target of every pointer.
                QPolygonF tri{QPointF(0, -faceR * 0.66), QPointF(-faceR * 0.12, -faceR * 0.93),
                              QPointF(faceR * 0.12, -faceR * 0.93)};
                p.setBrush(s.marker);
                p.setPen(QPen(shade(s.marker, 0.35), std::max(0.4, r * 0.02)));
                p.drawPolygon(tri);
            } else {
                const bool major = k % 3 == 0;
                p.setPen(QPen(s.ticks, r * (major ? 0.055 : 0.03), Qt::SolidLine, Qt::FlatCap));
                p.drawLine(QPointF(0, -faceR * (major ? 0.70 : 0.76)), QPointF(0, -faceR * 0.92));
            }
            p.restore();
        }
    }

    auto pointerPath = [&]() {
        QPainterPath path;
        const qreal w = r * 0.11, tip = faceR * 0.86, tail = faceR * 0.28;
        path.moveTo(0, -tip);
        path.lineTo(w * 0.95, -tip * 0.28);
        path.lineTo(w * 0.55, tail * 0.55);
        path.quadTo(0, tail * 1.25, -w * 0.55, tail * 0.55);
        path.lineTo(-w * 0.95, -tip * 0.28);
        path.closeSubpath();
        return path;
    };
    const QPainterPath ptr = pointerPath();
    // Without a pointer only the hub is painted; the outer save must still be restored before this
    // early return.
    if (!s.pointerShown) {
        glossyBall(p, c, r * 0.13, s.hub, shade(s.hub, 0.3), std::max(0.4, r * 0.025));
        p.restore();
        return;
    }
    if (s.pointerShadow) {
        p.save();
        // The shadow is the same path rotated about an offset point, so it lies parallel to the
        // blade and is covered by it.
        p.translate(c + QPointF(r * 0.045, r * 0.06));
        p.rotate(angleDeg);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 80));
        p.drawPath(ptr);
        p.restore();
    }
    p.save();
    p.translate(c);
    // The path points to -y and rotation is clockwise, so angleDeg 90 points the blade right.
    p.rotate(angleDeg);
    // Two-tone blade: the lit half lighter, like a folded metal pointer.
    QLinearGradient blade(QPointF(-r * 0.11, 0), QPointF(r * 0.11, 0));
    blade.setColorAt(0.0, shade(s.pointer, 1.3));
    blade.setColorAt(0.49, shade(s.pointer, 1.1));
    blade.setColorAt(0.51, shade(s.pointer, 0.8));
    blade.setColorAt(1.0, shade(s.pointer, 0.65));
    p.setBrush(blade);
    p.setPen(QPen(shade(s.pointer, 0.25), std::max(0.5, r * 0.03), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(ptr);
    p.restore();
    // Hub cap.
    glossyBall(p, c, r * 0.13, s.hub, shade(s.hub, 0.3), std::max(0.4, r * 0.025));
    p.restore();
}

QColor walnut(int x, int y, uint32_t seed)
{
    // Grain runs left to right; rings bend with low-frequency noise.
    const double warp = fractalNoise(x * 0.006, y * 0.03, seed, 4) * 38.0;
    const double ring = std::fmod((y + warp) * 0.55 + fractalNoise(x * 0.02, y * 0.2, seed + 1, 3) * 2.5, 1.0);
    const double streak = fractalNoise(x * 0.008, y * 0.9, seed + 2, 3);
    // sin^3 of the ring phase peaks mid-ring, adding up to 0.35; the streak adds plus or minus
    // 0.225, so ring 0.5 with streak 0.5 gives t = 0.70.
    double t = 0.35 + 0.35 * std::pow(std::abs(std::sin(ring * M_PI)), 3.0) + 0.45 * (streak - 0.5);
    t = std::clamp(t, 0.0, 1.0);
    return mix(QColor(58, 32, 17), QColor(128, 78, 42), t);
}

QColor felt(int x, int y, uint32_t seed, const QColor &dark, const QColor &light)
{
    const double n = fractalNoise(x * 0.35, y * 0.35, seed, 2) * 0.6 + fractalNoise(x * 0.05, y * 0.05, seed + 1, 3) * 0.4;
    return mix(dark, light, n);
}

void brassPlate(QPainter &p, const QRectF &r, qreal radius, int shadowAlpha)
{
    // Unlike most helpers here this does not save and restore, so it leaves the painter's pen and
    // brush changed.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, shadowAlpha));
    p.drawRoundedRect(r.translated(2, 3), radius, radius);
    QLinearGradient brass(r.topLeft(), r.bottomRight());
    brass.setColorAt(0.0, QColor(236, 204, 132));
    brass.setColorAt(0.45, QColor(196, 152, 72));
    brass.setColorAt(0.55, QColor(214, 174, 96));
    brass.setColorAt(1.0, QColor(150, 108, 44));
    p.setBrush(brass);
    p.setPen(QPen(QColor(70, 44, 14), 1.0));
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(255, 240, 200, 150), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(3, 3, -3, -3), radius - 2, radius - 2);
}

QImage roundMask(int size, double radius)
{
    QImage mask(size, size, QImage::Format_RGB32);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            // Measured from pixel centres: with size 78 and radius 37.6 the centre is 39, so
            // column 0 (dx = -38.5) is white and column 1 (dx = -37.5) black.
            mask.setPixel(x, y, dx * dx + dy * dy <= radius * radius ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return mask;
}

QImage keepMasked(const QImage &art, const QImage &mask)
{
    QImage out(mask.size(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // pixel() on an RGB32 mask and qRgb both carry alpha 255, so the test is exact; any
            // pixel not pure black yields black.
            if (mask.pixel(x, y) != qRgb(0, 0, 0)) {
                out.setPixel(x, y, qRgb(0, 0, 0));
                continue;
            }
            const QRgb v = art.pixel(x, y);
            // Dropping alpha from premultiplied channels equals compositing over black; art must
            // be at least the mask's size.
            out.setPixel(x, y, qRgb(qRed(v), qGreen(v), qBlue(v)));
        }
    return out;
}

void avoidColour(QImage &img, QRgb from, QRgb to)
{
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        // Only fully opaque pixels whose RGB matches from are replaced, and to is written whole,
        // alpha included.
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xffffff) == (from & 0xffffff) && qAlpha(line[x]) == 255)
                line[x] = to;
    }
}

void saveImage(const QImage &img, const QString &path, const char *format)
{
    // Parent directories are created first; a failed save prints the path and ends the run with
    // status 1, so later images are never written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, format)) {
        std::fprintf(stderr, "quirlo-artgen: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(path), img.width(), img.height());
}

} // namespace artgen
