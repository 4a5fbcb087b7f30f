#pragma once
// Drawing helpers shared by every picture of quirlo-artgen.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdint>
#include <functional>

namespace artgen {

// Deterministic noise: the pictures must come out byte for byte the same on
// every run, so nothing here touches a clock-seeded generator.
double latticeNoise(int x, int y, uint32_t seed);                 // 0..1
double valueNoise(double x, double y, uint32_t seed);             // smooth, 0..1
double fractalNoise(double x, double y, uint32_t seed, int octaves);

class Rng {
public:
    explicit Rng(uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next();
    double unit() { return (next() >> 8) / double(1u << 24); }   // 0 <= u < 1
private:
    uint32_t m_state;
};

QColor mix(const QColor &a, const QColor &b, double t);
QColor shade(const QColor &c, double factor);   // < 1 darker, > 1 lighter

// Paints into a canvas `factor` times larger and scales it down smoothly;
// the drawing code works in the small picture's coordinates.
QImage supersample(QSize size, int factor, const std::function<void(QPainter &)> &draw);

QFont pixelFont(const QString &family, qreal pixelSize, bool bold = true);

// A sphere lit from the upper left, with an outline.
void glossyBall(QPainter &p, QPointF c, qreal r, const QColor &base,
                const QColor &outline = QColor(20, 20, 20), qreal outlineWidth = 1.0);
// A flat disc, slightly domed by a radial gradient.
void shadedDisc(QPainter &p, QPointF c, qreal r, const QColor &base,
                const QColor &outline = QColor(20, 20, 20), qreal outlineWidth = 1.0);
// A ring with a polished metal look (conical gradient), inner and outer edges outlined.
void metalRing(QPainter &p, QPointF c, qreal rOuter, qreal rInner, const QColor &base,
               const QColor &outline = QColor(20, 20, 20), qreal outlineWidth = 1.0);
// A raised (or sunken) frame `width` wide inside `r`.
void bevelFrame(QPainter &p, const QRectF &r, qreal width, bool raised,
                const QColor &light, const QColor &dark);
// A round hole with a soft inner shadow from the upper left.
void recess(QPainter &p, QPointF c, qreal r, qreal depth, const QColor &ground);
// Text cut into a surface: dark upper-left edge, light lower-right edge.
void engravedText(QPainter &p, const QRectF &r, int flags, const QString &text,
                  const QFont &font, const QColor &surface);
// Text raised above its ground with an outline and a drop shadow.
void embossedText(QPainter &p, QPointF baseline, const QString &text, const QFont &font,
                  const QBrush &fill, const QColor &outline, qreal outlineWidth,
                  QPointF shadowOffset, const QColor &shadow);
void screwHead(QPainter &p, QPointF c, qreal r, qreal slotAngleDeg, const QColor &metal);

// The dial of DUREV, reused by the toolbar button, the icon and the splash.
struct DialStyle {
    QColor rim{30, 22, 14};
    QColor bezel{196, 152, 72};
    QColor face{246, 238, 218};
    QColor ticks{40, 34, 30};
    QColor marker{200, 30, 24};
    QColor pointer{206, 28, 22};
    QColor hub{210, 170, 90};
    bool ticksShown = true;
    bool pointerShadow = true;
    bool pointerShown = true;
};
// r is the outermost radius (dark rim); angle is clockwise from straight up.
void drawDial(QPainter &p, QPointF c, qreal r, qreal angleDeg, const DialStyle &s);

// Table textures, one colour per pixel. Each sheet passes a seed of its own so
// its grain does not repeat another's; the three octave layers use seed, seed + 1, seed + 2.
QColor walnut(int x, int y, uint32_t seed);
// Baize or felt: fine fuzz over broad mottling, between `dark` and `light`; uses seed and seed + 1.
QColor felt(int x, int y, uint32_t seed, const QColor &dark, const QColor &light);

// A brass plate with rounded corners and a drop shadow of `shadowAlpha`.
void brassPlate(QPainter &p, const QRectF &r, qreal radius, int shadowAlpha = 110);

// A mask cell: black where the pixel centre lies within `radius` of the cell's centre, white elsewhere.
QImage roundMask(int size, double radius);
// Keeps `art` (premultiplied over black) where `mask` is black and black
// elsewhere: the program ORs the cell onto the masked ground, so the rest must stay 0.
QImage keepMasked(const QImage &art, const QImage &mask);

// Swaps every pixel of colour `from` for `to` (to keep a key colour unique).
void avoidColour(QImage &img, QRgb from, QRgb to);

void saveImage(const QImage &img, const QString &path, const char *format);

} // namespace artgen
