// buttons/*.png: the toolbar pictures. Opaque RGB; the bottom-left pixel
// holds a key colour used nowhere else, which the shell makes transparent.
#include "Motifs.h"
#include "Paint.h"
#include "Sheets.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace artgen {

namespace {

// Written into every pixel whose alpha is under 100 and into the bottom-left pixel; flatten
// re-marks those pixels after avoidColour, so the key ends up at each of them.
constexpr QRgb kKey = qRgb(255, 0, 255);
// Edge pixels that are partly covered are blended onto a light button face,
// the colour they will mostly be seen on.
const QColor kFace(224, 224, 224);

using Draw = std::function<void(QPainter &)>;

// Turns supersampled art into opaque RGB32: pixels with alpha under 100 become the key, the rest
// are composited over kFace as c + (255 - a) * face / 255, capped at 255. Example: red 150 at a =
// 200 over face red 224 gives 150 + 55 * 224 / 255 = 150 + 48 = 198.
QImage flatten(const QImage &art)
{
    QImage out(art.size(), QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const QRgb v = art.pixel(x, y);   // premultiplied
            const int a = qAlpha(v);
            if (a < 100) {
                out.setPixel(x, y, kKey);
                continue;
            }
            auto over = [a](int c, int g) { return std::min(255, c + (255 - a) * g / 255); };
            out.setPixel(x, y, qRgb(over(qRed(v), kFace.red()), over(qGreen(v), kFace.green()),
                                    over(qBlue(v), kFace.blue())));
        }
    // Whatever avoidColour does to the key pixels just written, the loop below writes kKey again
    // at each pixel whose alpha is under 100, so only those pixels and the corner are sure to
    // carry the key.
    avoidColour(out, kKey, qRgb(250, 6, 250));   // the first pass only wrote keys
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            if (qAlpha(art.pixel(x, y)) < 100)
                out.setPixel(x, y, kKey);
    // Forced to the key even when the art covers that corner; the preview in makeButtons reads the
    // key back from this pixel.
    out.setPixel(0, out.height() - 1, kKey);
    return out;
}

// The drawers work in final pixel units (an 18 x 18 picture centres on 9, 9); draw is handed to
// supersample with the final size and 6, and its result is flattened.
QImage picture(QSize size, const Draw &draw) { return flatten(supersample(size, 6, draw)); }

// The disabled state: the same shape in light greys.
QImage greyed(const QImage &img)
{
    // Key pixels are skipped so the transparent areas stay transparent. Others get luminance
    // weighted 30/59/11 and mapped into 118..232: black gives 118, white gives 118 + 255 * 45 /
    // 100 = 232. The result has equal channels, so it cannot equal the key.
    QImage out = img;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb v = out.pixel(x, y);
            if (v == kKey)
                continue;
            const int lum = (qRed(v) * 30 + qGreen(v) * 59 + qBlue(v) * 11) / 100;
            const int g = 118 + lum * 45 / 100;
            out.setPixel(x, y, qRgb(g, g, g));
        }
    return out;
}

// Puts the normal picture on the left and its greyed copy on the right of a strip twice as wide;
// the two draws cover every pixel, and the strip's bottom-left pixel is the key from the left
// half.
QImage withDisabled(const QImage &img)
{
    QImage both(img.width() * 2, img.height(), QImage::Format_RGB32);
    QPainter p(&both);
    p.drawImage(0, 0, img);
    p.drawImage(img.width(), 0, greyed(img));
    return both;
}

void strokeOutlined(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width,
                    const QColor &outline, qreal outlineWidth, Qt::PenCapStyle cap = Qt::FlatCap)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, width + 2 * outlineWidth, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawPath(path);
}

// Pen and brush are drawn in one call; the pen is centred on the path, so half the outline lies
// outside the filled shape.
void fillOutlined(QPainter &p, const QPainterPath &path, const QBrush &fill, const QColor &outline,
                  qreal outlineWidth)
{
    p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// The gradient runs along y only, so the colour depends on height from y0 to y1 and not on x.
QLinearGradient vertical(qreal y0, qreal y1, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A curved arrow round c from startDeg, sweeping clockwise by sweepDeg.
void curvedArrow(QPainter &p, QPointF c, qreal r, qreal startDeg, qreal sweepDeg, const QColor &col)
{
    const QColor dark = shade(col, 0.3);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath arc;
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, -sweepDeg);
    // Qt angles run counter-clockwise with y pointing down, so the negative sweep above goes
    // clockwise and the end point's sine is negated here.
    const qreal e = (startDeg - sweepDeg) * M_PI / 180.0;
    const QPointF end(c.x() + r * std::cos(e), c.y() - r * std::sin(e));
    // Derivative of (cos e, -sin e) as e decreases, which is the direction of travel at the arc's
    // end.
    const QPointF dir(std::sin(e), std::cos(e));   // clockwise tangent on screen
    const QPointF nrm(-dir.y(), dir.x());
    QPainterPath head;
    // Tip 4.2 ahead of the arc's end, base corners 3.4 to either side and 0.4 behind.
    head.moveTo(end + dir * 4.2);
    head.lineTo(end + nrm * 3.4 - dir * 0.4);
    head.lineTo(end - nrm * 3.4 - dir * 0.4);
    head.closeSubpath();
    // The band is stroked before the head so the head covers the band's flat end.
    strokeOutlined(p, arc, col, 2.3, dark, 0.7);
    fillOutlined(p, head, col, dark, 0.8);
    // Highlight along the outer edge of the band.
    QPainterPath shine;
    const QRectF outer = box.adjusted(-0.5, -0.5, 0.5, 0.5);
    // Starts 10 degrees past the start and spans sweepDeg - 25, so it ends at startDeg - sweepDeg
    // + 15, stopping 15 degrees short of the head.
    shine.arcMoveTo(outer, startDeg - 10);
    shine.arcTo(outer, startDeg - 10, -(sweepDeg - 25));
    p.setPen(QPen(shade(col, 1.5), 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shine);
}

void drawMix(QPainter &p)
{
    // Two 118-degree arrows on the same circle, 180 degrees apart: red runs from 175 to 57
    // degrees, blue from 355 to 237.
    curvedArrow(p, QPointF(9, 9), 5.4, 175, 118, QColor(220, 36, 28));
    curvedArrow(p, QPointF(9, 9), 5.4, 355, 118, QColor(36, 84, 220));
}

void drawKnight(QPainter &p)
{
    const QColor outline(25, 25, 35);
    // Shoulders.
    QPainterPath shoulders;
    shoulders.moveTo(1.5, 17.8);
    shoulders.cubicTo(1.5, 13.5, 5, 12.8, 9, 12.8);
    shoulders.cubicTo(13, 12.8, 16.5, 13.5, 16.5, 17.8);
    shoulders.closeSubpath();
    // Drawn back to front: shoulders, then plume, then helm, whose top at y 3.0 covers the plume's
    // base.
    fillOutlined(p, shoulders, vertical(12.5, 18, QColor(200, 205, 215), QColor(90, 95, 110)), outline, 0.8);
    // Plume.
    QPainterPath plume;
    plume.moveTo(9, 3.2);
    plume.cubicTo(9.5, 0.2, 14.5, 0.0, 16.5, 3.5);
    plume.cubicTo(14.5, 2.5, 12.5, 3.0, 11.5, 4.5);
    plume.closeSubpath();
    fillOutlined(p, plume, vertical(0, 5, QColor(255, 90, 70), QColor(170, 20, 14)), QColor(80, 6, 4), 0.7);
    // Helm.
    QPainterPath helm;
    helm.moveTo(4.5, 15);
    helm.lineTo(4.5, 8.5);
    helm.cubicTo(4.5, 4.8, 6.5, 3.0, 9, 3.0);
    helm.cubicTo(11.5, 3.0, 13.5, 4.8, 13.5, 8.5);
    helm.lineTo(13.5, 15);
    helm.quadTo(9, 16.5, 4.5, 15);
    helm.closeSubpath();
    // Horizontal across the helm's width, 4.5 to 13.5, with the brightest stop at 30 %.
    QLinearGradient steel(4.5, 0, 13.5, 0);
    steel.setColorAt(0.0, QColor(120, 126, 140));
    steel.setColorAt(0.3, QColor(245, 247, 252));
    steel.setColorAt(0.6, QColor(170, 176, 190));
    steel.setColorAt(1.0, QColor(85, 90, 105));
    fillOutlined(p, helm, steel, outline, 0.8);
    // Visor slit, nose ridge, breathing holes.
    p.setPen(QPen(QColor(20, 20, 28), 1.3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5.0, 8.6), QPointF(13.0, 8.6));
    p.setPen(QPen(QColor(90, 95, 110), 0.7));
    p.drawLine(QPointF(9, 4.0), QPointF(9, 14.8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 28));
    // Three holes on each side, mirrored about x = 9 and spaced 1.5 apart.
    for (int k = 0; k < 3; ++k) {
        p.drawEllipse(QPointF(11.2, 10.8 + 1.5 * k), 0.45, 0.45);
        p.drawEllipse(QPointF(6.8, 10.8 + 1.5 * k), 0.45, 0.45);
    }
}

void drawCoffee(QPainter &p)
{
    const QColor outline(40, 28, 20);
    // Steam.
    for (int k = 0; k < 2; ++k) {
        QPainterPath s;
        const qreal x = 6.5 + 3.2 * k;
        s.moveTo(x, 5.6);
        s.cubicTo(x - 1.4, 4.4, x + 1.4, 2.6, x, 0.8);
        p.setPen(QPen(QColor(140, 140, 150), 0.9, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(s);
    }
    // Saucer.
    QPainterPath saucer;
    saucer.addEllipse(QPointF(9, 15.4), 7.6, 1.9);
    fillOutlined(p, saucer, vertical(13.5, 17.3, QColor(255, 255, 255), QColor(170, 175, 190)), outline, 0.7);
    // Handle.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, 2.6));
    p.drawEllipse(QPointF(13.6, 10.0), 2.2, 2.0);
    p.setPen(QPen(QColor(245, 245, 250), 1.2));
    p.drawEllipse(QPointF(13.6, 10.0), 2.2, 2.0);
    // Cup.
    QPainterPath cup;
    cup.moveTo(3.2, 7);
    cup.lineTo(14.2, 7);
    cup.cubicTo(14.2, 11.5, 12.6, 14.8, 8.7, 14.8);
    cup.cubicTo(4.8, 14.8, 3.2, 11.5, 3.2, 7);
    cup.closeSubpath();
    QLinearGradient china(3, 0, 14, 0);
    china.setColorAt(0.0, QColor(200, 205, 220));
    china.setColorAt(0.35, QColor(255, 255, 255));
    china.setColorAt(1.0, QColor(150, 155, 175));
    fillOutlined(p, cup, china, outline, 0.8);
    // A red band round the cup.
    p.setPen(QPen(QColor(200, 40, 30), 0.9));
    p.drawLine(QPointF(3.6, 9.6), QPointF(13.8, 9.6));
    // Coffee.
    QPainterPath coffee;
    // Sits on the cup's top edge at y 7, so the liquid shows as the cup's open mouth.
    coffee.addEllipse(QPointF(8.7, 7.1), 5.0, 1.3);
    fillOutlined(p, coffee, QColor(110, 60, 25), outline, 0.6);
}

void drawSpeaker(QPainter &p)
{
    const QColor outline(20, 20, 28);
    QPainterPath box;
    box.addRect(QRectF(1.2, 5.6, 3.2, 4.8));
    fillOutlined(p, box, vertical(5, 11, QColor(150, 150, 165), QColor(60, 60, 75)), outline, 0.7);
    QPainterPath cone;
    cone.moveTo(4.4, 5.6);
    cone.lineTo(8.4, 2.0);
    cone.lineTo(8.4, 14.0);
    cone.lineTo(4.4, 10.4);
    cone.closeSubpath();
    fillOutlined(p, cone, vertical(2, 14, QColor(230, 232, 240), QColor(90, 92, 110)), outline, 0.7);
    const QColor wave(30, 80, 200);
    for (int k = 0; k < 3; ++k) {
        // Radii 2.6, 4.9 and 7.2, all centred on the cone's right edge at (8.4, 8).
        const qreal r = 2.6 + 2.3 * k;
        QPainterPath arc;
        const QRectF b(8.4 - r, 8 - r, 2 * r, 2 * r);
        arc.arcMoveTo(b, -42);
        // From -42 to +42 degrees: an 84-degree arc facing right.
        arc.arcTo(b, -42, 84);
        strokeOutlined(p, arc, wave, 1.0, QColor(10, 20, 70), 0.35, Qt::RoundCap);
    }
}

void drawNotes(QPainter &p)
{
    const QColor ink(20, 30, 90);
    auto head = [&](QPointF c) {
        // save and restore keep the translate and rotate local to this head, so later drawing is
        // unaffected.
        p.save();
        p.translate(c);
        p.rotate(-22);
        QRadialGradient g(QPointF(-0.8, -0.6), 2.6);
        g.setColorAt(0.0, QColor(120, 150, 255));
        g.setColorAt(1.0, ink);
        p.setBrush(g);
        p.setPen(QPen(QColor(5, 8, 30), 0.6));
        p.drawEllipse(QPointF(0, 0), 2.3, 1.65);
        p.restore();
    };
    p.setPen(QPen(QColor(5, 8, 30), 1.1, Qt::SolidLine, Qt::FlatCap));
    // Each stem stands near the right edge of its head; the heads are drawn last so they cover the
    // stems' lower ends.
    p.drawLine(QPointF(5.7, 12.2), QPointF(5.7, 3.4));
    p.drawLine(QPointF(13.2, 10.6), QPointF(13.2, 1.8));
    // A slanted band joining the two stem tops, rising 1.8 from left to right like the stems.
    QPainterPath beam;
    beam.moveTo(5.2, 3.0);
    beam.lineTo(13.7, 1.2);
    beam.lineTo(13.7, 3.8);
    beam.lineTo(5.2, 5.6);
    beam.closeSubpath();
    fillOutlined(p, beam, ink, QColor(5, 8, 30), 0.5);
    head(QPointF(3.8, 12.6));
    head(QPointF(11.3, 11.0));
}

void drawPodium(QPainter &p)
{
    // Blocks on whole pixels with 3 x 5 pixel digits: at 18 pixels a font
    // would blur, these stay sharp.
    static const char *const kGlyphs[3][5] = {
        {".#.", "##.", ".#.", ".#.", "###"},
        {"##.", "..#", ".#.", "#..", "###"},
        {"##.", "..#", ".#.", "..#", "##."},
    };
    // x0 and x1 bound the step in whole pixels, top is its upper row, and digit picks a row of
    // kGlyphs. The middle step is listed last so it is drawn in front of both neighbours it
    // overlaps.
    struct Step { int x0, x1, top, digit; QColor c; };
    const Step steps[] = {{1, 7, 8, 1, QColor(200, 205, 220)},
                          {12, 18, 10, 2, QColor(215, 125, 60)},
                          {6, 13, 5, 0, QColor(245, 195, 40)}};
    for (const Step &s : steps) {
        // The 0.5 offset puts the 1-pixel pen on pixel centres so edges stay sharp. Example: the
        // left step gives 1.5..6.5 across and 8.5..17.5 down.
        const QRectF r(s.x0 + 0.5, s.top + 0.5, s.x1 - s.x0 - 1, 17 - s.top);
        QLinearGradient g(r.left(), 0, r.right(), 0);
        g.setColorAt(0.0, shade(s.c, 1.35));
        g.setColorAt(1.0, shade(s.c, 0.7));
        p.setBrush(g);
        p.setPen(QPen(QColor(40, 28, 20), 1.0));
        p.drawRect(r);
        // Centres the 3-wide glyph with integer division, e.g. (7 - 1 - 3) / 2 = 1 puts the left
        // step's glyph at x 2; it starts two rows below the step's top.
        const int gx = s.x0 + (s.x1 - s.x0 - 3) / 2, gy = s.top + 2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 26, 8));
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kGlyphs[s.digit][row][col] == '#')
                    p.drawRect(QRectF(gx + col, gy + row, 1, 1));
    }
    // A star over the winner.
    QPainterPath star;
    // Ten points, 36 degrees apart from straight up, alternating radius 2.6 and 1.1 around (9.5,
    // 2.7); the first point starts the path and the rest extend it.
    for (int k = 0; k < 10; ++k) {
        const qreal a = (-90 + 36 * k) * M_PI / 180.0;
        const qreal rr = k % 2 ? 1.1 : 2.6;
        const QPointF v(9.5 + rr * std::cos(a), 2.7 + rr * std::sin(a));
        k ? star.lineTo(v) : star.moveTo(v);
    }
    star.closeSubpath();
    fillOutlined(p, star, QColor(255, 220, 40), QColor(120, 70, 0), 0.6);
}

void drawDoor(QPainter &p)
{
    const QColor outline(30, 18, 10);
    // The frame and the dark room beyond.
    QPainterPath frame;
    frame.addRect(QRectF(2.5, 1.0, 9.5, 16.5));
    fillOutlined(p, frame, QColor(120, 80, 40), outline, 0.7);
    QPainterPath gap;
    gap.addRect(QRectF(3.8, 2.3, 7.0, 15.2));
    // The gap's right edge, 3.8 + 7.0 = 10.8, is where the leaf below begins.
    fillOutlined(p, gap, vertical(2, 17, QColor(20, 24, 50), QColor(70, 80, 120)), outline, 0.4);
    // The leaf, swung open towards the viewer on its right-hand hinges.
    QPainterPath leaf;
    // The leaf is taller at its free edge (0.8 to 17.8) than along the frame (2.3 to 17.5).
    leaf.moveTo(10.8, 2.3);
    leaf.lineTo(16.6, 0.8);
    leaf.lineTo(16.6, 17.8);
    leaf.lineTo(10.8, 17.5);
    leaf.closeSubpath();
    QLinearGradient wood(10.8, 0, 16.6, 0);
    wood.setColorAt(0.0, QColor(150, 95, 45));
    wood.setColorAt(1.0, QColor(215, 150, 80));
    fillOutlined(p, leaf, wood, outline, 0.8);
    p.setPen(QPen(QColor(110, 66, 30), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(12.0, 4.5), QPointF(15.4, 3.7));
    p.drawLine(QPointF(12.0, 15.6), QPointF(15.4, 15.8));
    glossyBall(p, QPointF(12.6, 9.8), 0.9, QColor(240, 200, 60), QColor(80, 50, 0), 0.4);
}

void drawDurevButton(QPainter &p)
{
    DialStyle s;
    s.rim = QColor(60, 6, 4);
    s.bezel = QColor(215, 35, 28);
    s.face = QColor(60, 110, 225);
    s.ticks = QColor(230, 236, 255);
    s.marker = QColor(255, 255, 255);
    s.pointer = QColor(40, 200, 60);
    s.hub = QColor(230, 230, 240);
    s.ticksShown = false;
    drawDial(p, QPointF(10, 10), 9.6, 45, s);
}

void drawRodeButton(QPainter &p)
{
    metalRing(p, QPointF(10, 10), 9.4, 5.6, QColor(40, 170, 60), QColor(5, 40, 10), 0.8);
    glossyBall(p, QPointF(10, 10), 4.6, QColor(220, 30, 24), QColor(60, 4, 2), 0.7);
}

void drawRazidButton(QPainter &p)
{
    // Centres sit about 9.4 to 9.6 apart, just over two radii of 4.6, so the balls sit side by
    // side with hairline gaps; red is drawn last.
    glossyBall(p, QPointF(5.3, 14.0), 4.6, QColor(40, 180, 50), QColor(5, 40, 8), 0.7);
    glossyBall(p, QPointF(14.7, 14.0), 4.6, QColor(40, 90, 230), QColor(5, 12, 60), 0.7);
    glossyBall(p, QPointF(10.0, 5.6), 4.6, QColor(225, 35, 28), QColor(60, 4, 2), 0.7);
}

void drawLips(QPainter &p)
{
    const QColor outline(70, 4, 10);
    QPainterPath upper;
    upper.moveTo(0.8, 7.6);
    upper.cubicTo(3.0, 4.6, 5.0, 2.9, 6.4, 3.6);
    upper.quadTo(7.5, 4.3, 8.6, 3.6);
    upper.cubicTo(10.0, 2.9, 12.0, 4.6, 14.2, 7.6);
    // The upper lip's lower edge bows up to y 7.1 and the lower lip's upper edge bows down to y
    // 8.1, leaving a thin gap between them that flatten can turn into key pixels.
    upper.quadTo(7.5, 6.6, 0.8, 7.6);
    upper.closeSubpath();
    fillOutlined(p, upper, vertical(3, 8, QColor(240, 60, 70), QColor(170, 10, 30)), outline, 0.7);
    QPainterPath lower;
    lower.moveTo(0.8, 7.6);
    lower.quadTo(7.5, 8.6, 14.2, 7.6);
    lower.cubicTo(12.0, 11.6, 10.0, 12.6, 7.5, 12.6);
    lower.cubicTo(5.0, 12.6, 3.0, 11.6, 0.8, 7.6);
    lower.closeSubpath();
    // Darker at the top and lighter at the bottom, the reverse of the upper lip.
    fillOutlined(p, lower, vertical(7.6, 12.6, QColor(200, 20, 40), QColor(240, 70, 80)), outline, 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 215, 200));
    p.drawEllipse(QPointF(9.0, 10.3), 1.8, 0.7);
}

void letterDisc(QPainter &p, const QColor &base, const QString &letter, const QFont &font)
{
    glossyBall(p, QPointF(9, 9), 8.3, base, shade(base, 0.25), 0.8);
    QPainterPath t;
    t.addText(0, 0, font, letter);
    const QRectF b = t.boundingRect();
    // Centres the glyph's bounding box on (9, 9.2), whatever the font's metrics.
    t.translate(9 - b.center().x(), 9.2 - b.center().y());
    // Dark 1.6 stroke first, white fill over it, leaving a 0.8 dark rim around the letter.
    p.setPen(QPen(shade(base, 0.2), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(t);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(t);
}

void drawZintar(QPainter &p)
{
    // The maker's badge: a gold "Z" with a swirl on an enamel shield.
    QPainterPath badge;
    // Leaves a 0.8 margin inside the 26 x 20 picture.
    badge.addRoundedRect(QRectF(0.8, 0.8, 24.4, 18.4), 4, 4);
    QLinearGradient enamel(0, 0, 0, 20);
    enamel.setColorAt(0, QColor(70, 90, 170));
    enamel.setColorAt(1, QColor(14, 20, 70));
    fillOutlined(p, badge, enamel, QColor(10, 10, 30), 0.8);
    p.setPen(QPen(QColor(235, 190, 70), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.0, 2.0, 22.0, 16.0), 3, 3);
    // Swirl behind the letter.
    QPainterPath swirl;
    swirl.moveTo(19.5, 10);
    // 40 steps of 0.2 radians make 8 radians, about 1.27 turns, with the radius shrinking from 6.8
    // to 1.6 and the height squashed to 0.8 around (13, 10).
    for (int k = 1; k <= 40; ++k) {
        const qreal a = k * 0.2;
        const qreal r = 6.8 - k * 0.13;
        swirl.lineTo(13 + r * std::cos(a), 10 + r * std::sin(a) * 0.8);
    }
    p.setPen(QPen(QColor(120, 150, 255, 170), 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(swirl);
    QPainterPath z;
    z.addText(0, 0, pixelFont(QStringLiteral("P052"), 16, true), QStringLiteral("Z"));
    const QRectF b = z.boundingRect();
    // Same bounding-box centring as letterDisc, here on (13, 10), followed by the same
    // dark-stroke-then-fill order.
    z.translate(13 - b.center().x(), 10 - b.center().y());
    QLinearGradient gold(0, 3, 0, 17);
    gold.setColorAt(0.0, QColor(255, 245, 190));
    gold.setColorAt(0.5, QColor(230, 170, 40));
    gold.setColorAt(1.0, QColor(255, 210, 100));
    p.setPen(QPen(QColor(50, 24, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(z);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(z);
}

} // namespace

void makeButtons(const Targets &t)
{
    // disabledToo adds the greyed copy beside the picture; only mix, sound and music set it.
    struct Button { const char *name; QSize size; Draw draw; bool disabledToo; };
    const Button buttons[] = {
        {"mix", {18, 18}, drawMix, true},
        {"option", {18, 18}, drawKnight, false},
        {"pause", {18, 18}, drawCoffee, false},
        {"sound", {16, 16}, drawSpeaker, true},
        {"music", {16, 16}, drawNotes, true},
        {"best", {18, 18}, drawPodium, false},
        {"exit", {18, 18}, drawDoor, false},
        {"durev", {20, 20}, drawDurevButton, false},
        {"zeduzi", {20, 20}, [](QPainter &p) { zeduziHint(p, QPointF(10, 10), 9.4); }, false},
        {"rode", {20, 20}, drawRodeButton, false},
        {"razid", {20, 20}, drawRazidButton, false},
        {"tongue", {15, 15}, drawLips, false},
        {"help", {18, 18}, [](QPainter &p) {
             letterDisc(p, QColor(40, 170, 50), QStringLiteral("?"),
                        pixelFont(QStringLiteral("Liberation Sans"), 13, true));
         }, false},
        {"info", {18, 18}, [](QPainter &p) {
             letterDisc(p, QColor(40, 80, 210), QStringLiteral("i"),
                        pixelFont(QStringLiteral("P052"), 14, true));
         }, false},
        {"zintar", {26, 20}, drawZintar, false},
    };
    // Preview: each picture at its size, then enlarged six times, on a button face.
    QImage sheet(3 * 230, 130 * 5, QImage::Format_RGB32);
    // Three columns of 230 and five rows of 130 give a slot for each of the 15 buttons.
    sheet.fill(QColor(212, 208, 200));
    int row = 0;
    for (const Button &b : buttons) {
        // The file name is built from the table name under buttons/.
        QImage img = picture(b.size, b.draw);
        if (b.disabledToo)
            img = withDisabled(img);
        saveImage(img.convertToFormat(QImage::Format_RGB888),
                  t.imagesDir + QStringLiteral("/buttons/%1.png").arg(QLatin1String(b.name)), "PNG");
        if (!t.previewDir.isEmpty()) {
            // As the toolbar shows them: key colour see-through on a button face.
            QImage shown = img.convertToFormat(QImage::Format_ARGB32);
            // Read back from the corner flatten set; for a strip this is the left half's corner.
            const QRgb key = img.pixel(0, img.height() - 1);
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (img.pixel(x, y) == key)
                        shown.setPixel(x, y, qRgba(0, 0, 0, 0));
            QPainter p(&sheet);
            // Slot by order: column row % 3, row row / 3. Example: durev, the eighth entry (row
            // 7), lands at (234, 264).
            const QPoint at((row % 3) * 230 + 4, (row / 3) * 130 + 4);
            p.drawImage(at, shown);
            p.drawImage(QRect(at + QPoint(0, 26), shown.size() * 6), shown);
        }
        // Advanced for every button, whether or not a preview is made.
        ++row;
    }
    if (!t.previewDir.isEmpty())
        saveImage(sheet, t.previewDir + QStringLiteral("/buttons.png"), "PNG");
}

} // namespace artgen
