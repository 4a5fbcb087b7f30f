// b3.bmp, the RODE sheet: the playing-area background (0,0,500x333), the
// plate in four frames (500,75b) with their masks (575,75b), the keep and cut
// masks (500,300) and (575,300), 42 button kinds in two columns (650,0) and
// (666,0), their shared mask (0,333), four level pictures (16,333) and five
// colour-setting pictures (136,333).
#include "Paint.h"
#include "Sheets.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <set>

namespace artgen {

namespace {

constexpr int kSquare = 75;
constexpr int kButton = 16;
constexpr qreal kPlateR = 34.8;      // corner radius of a plate; it sweeps a circle this big
constexpr qreal kCellR = 41.57;      // corner radius of a honeycomb cell (72 / sqrt 3)
const QPointF kPlateCentre(37.0, 37.0);   // button offsets are symmetric about this point
constexpr QRgb kBlack = 0xff000000u, kWhite = 0xffffffffu;

// Top-left corners of the 22 plates' squares, plates 1..22.
constexpr std::array<std::array<int, 2>, 22> kCorners{{{211, 20}, {211, 92}, {211, 164}, {211, 236}, {149, 56},
                                                       {149, 128}, {149, 200}, {273, 56}, {273, 128}, {273, 200},
                                                       {87, 92}, {87, 164}, {335, 92}, {335, 164}, {25, 200},
                                                       {87, 236}, {335, 20}, {397, 56}, {87, 20}, {25, 56},
                                                       {25, 128}, {397, 128}}};

QPointF plateCentre(int i) { return QPointF(kCorners[i][0], kCorners[i][1]) + kPlateCentre; }

// A flat-topped hexagon (corners left and right) turned `turnDeg` counter-clockwise.
QPolygonF hexagon(QPointF c, qreal r, qreal turnDeg = 0)
{
    QPolygonF h;
    for (int k = 0; k < 6; ++k) {
        const qreal a = (60.0 * k - turnDeg) * M_PI / 180.0;
        h << c + QPointF(std::cos(a), std::sin(a)) * r;
    }
    return h;
}

// Seven colours that stay apart for red-green colour blindness too: they
// differ in lightness and along blue-yellow, and no green sits beside red;
// art_rode_test checks them as a protanope and a deuteranope would see them.
struct Enamel {
    QColor body;
    bool darkMark;   // mark in dark ink on light bodies, light ink on dark ones
};
const std::array<Enamel, 7> kEnamels{{
    {QColor(244, 238, 222), true},   // ivory
    {QColor(246, 204, 40), true},    // yellow
    {QColor(236, 128, 28), true},    // orange
    {QColor(178, 28, 30), false},    // vermilion
    {QColor(96, 184, 238), true},    // sky blue
    {QColor(26, 62, 178), false},    // royal blue
    {QColor(204, 112, 176), true},   // orchid
}};
constexpr int kMarks = 6;

// The floor of the honeycomb: dark blue-grey slate.
QColor slate(int x, int y)
{
    const double n = fractalNoise(x * 0.3, y * 0.3, 41, 2) * 0.5 + fractalNoise(x * 0.04, y * 0.04, 42, 3) * 0.5;
    return mix(QColor(22, 28, 38), QColor(44, 54, 68), n);
}

// ---------------------------------------------------------------- plates

// One plate, without buttons, turned `turnDeg` counter-clockwise. Light
// always falls from the upper left, whatever the turn.
void drawPlate(QPainter &p, qreal turnDeg)
{
    const QPointF c = kPlateCentre;
    const QPolygonF outer = hexagon(c, kPlateR, turnDeg);
    const QPolygonF inner = hexagon(c, kPlateR - 3.2, turnDeg);
    const QPointF light(-0.6, -0.8);

    p.setPen(Qt::NoPen);
    // Bevel: each side lit by how much it faces the light.
    for (int k = 0; k < 6; ++k) {
        const QPointF mid = (outer[k] + outer[(k + 1) % 6]) / 2 - c;
        const qreal len = std::hypot(mid.x(), mid.y());
        const qreal facing = (mid.x() * light.x() + mid.y() * light.y()) / len;   // -1..1
        const QColor base(150, 156, 168);
        const QColor side = facing >= 0 ? mix(base, QColor(236, 240, 246), facing) : mix(base, QColor(46, 50, 60), -facing);
        QPolygonF quad;
        quad << outer[k] << outer[(k + 1) % 6] << inner[(k + 1) % 6] << inner[k];
        p.setBrush(side);
        p.drawPolygon(quad);
    }
    // The face: brushed steel, rings round the hub (they look the same at any turn).
    QLinearGradient face(c + QPointF(-26, -26), c + QPointF(26, 26));
    face.setColorAt(0.0, QColor(204, 208, 216));
    face.setColorAt(0.5, QColor(162, 168, 180));
    face.setColorAt(1.0, QColor(118, 124, 138));
    p.setBrush(face);
    p.drawPolygon(inner);
    p.save();
    p.setClipRegion(QRegion(inner.toPolygon()));
    p.setBrush(Qt::NoBrush);
    for (qreal r = 3.0; r < 32; r += 1.3) {
        const double n = latticeNoise(int(r * 10), 7, 51);
        p.setPen(QPen(n > 0.5 ? QColor(255, 255, 255, int(18 + 30 * (n - 0.5))) : QColor(0, 0, 0, int(14 + 30 * n)), 0.6));
        p.drawEllipse(c, r, r);
    }
    p.restore();
    // Engraved spokes towards the corners show the turn.
    for (int k = 0; k < 6; ++k) {
        const qreal a = (60.0 * k - turnDeg) * M_PI / 180.0;
        const QPointF dir(std::cos(a), std::sin(a));
        p.setPen(QPen(QColor(70, 74, 86, 170), 0.9));
        p.drawLine(c + dir * 9.5, c + dir * 25.5);
        p.setPen(QPen(QColor(255, 255, 255, 90), 0.7));
        p.drawLine(c + dir * 9.5 + QPointF(0.6, 0.7), c + dir * 25.5 + QPointF(0.6, 0.7));
    }
    // Seats for the buttons: shallow rings between the spokes.
    for (int k = 0; k < 6; ++k) {
        const qreal a = (60.0 * k - 90.0 - turnDeg) * M_PI / 180.0;
        const QPointF s = c + QPointF(std::cos(a), std::sin(a)) * 20.0;
        QRadialGradient seat(s, 8.9, s + QPointF(-2, -2));
        seat.setColorAt(0.0, QColor(60, 64, 76));
        seat.setColorAt(0.8, QColor(96, 102, 116));
        seat.setColorAt(1.0, QColor(200, 206, 216));
        p.setPen(Qt::NoPen);
        p.setBrush(seat);
        p.drawEllipse(s, 8.9, 8.9);
    }
    // Hub: a domed brass boss with a slot that turns with the plate.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(0.8, 1.0), 6.4, 6.4);
    screwHead(p, c, 6.0, 30.0 - turnDeg, QColor(200, 160, 86));
    // A crisp dark edge, so the hard mask meets the dark socket cleanly.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(16, 18, 24), 1.1));
    p.drawPolygon(hexagon(c, kPlateR - 0.55, turnDeg));
}

// Splits a drawing premultiplied over black into its hard mask (pixels at
// least half covered) and a picture that is black outside that mask.
void splitMasked(const QImage &art, QImage &picture, QImage &mask)
{
    picture = QImage(art.size(), QImage::Format_RGB32);
    mask = QImage(art.size(), QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const QRgb v = art.pixel(x, y);
            const bool inside = qAlpha(v) >= 128;
            mask.setPixel(x, y, inside ? kBlack : kWhite);
            picture.setPixel(x, y, inside ? qRgb(qRed(v), qGreen(v), qBlue(v)) : kBlack);
        }
}

// ---------------------------------------------------------------- buttons

bool inButtonMask(int x, int y)
{
    const double dx = x + 0.5 - 8.0, dy = y + 0.5 - 8.0;
    return dx * dx + dy * dy <= 7.55 * 7.55;
}

// The six marks, in kind order within a colour. Where colour cannot tell two
// kinds apart (two kinds of one colour in play, or a colour-blind player), the
// mark must: each is a bold inlay over much of the cap, they claim different
// parts of it (centre, middle ring, top and bottom, top half, three swept blades),
// and no two are one shape turned.
enum class Mark { Plain, Dot, Ring, TwoDots, Half, Pinwheel };
constexpr qreal kCapR = 7.1;

// The marks sit on whole pixels round the button's centre (a pixel corner),
// so they come out crisp at 16 pixels.
QPainterPath markPath(Mark mark)
{
    const QPointF c(8.0, 8.0);
    QPainterPath path;
    QPainterPath face;
    face.addEllipse(c, kCapR - 1.2, kCapR - 1.2);
    switch (mark) {
    case Mark::Plain:
        break;
    case Mark::Dot:
        path.addEllipse(c, 3.9, 3.9);
        break;
    case Mark::Ring:
        path.addEllipse(c, 5.2, 5.2);
        path.addEllipse(c, 3.1, 3.1);
        break;
    case Mark::TwoDots:
        path.addEllipse(c + QPointF(0, -3.5), 2.8, 2.8);
        path.addEllipse(c + QPointF(0, 3.5), 2.8, 2.8);
        break;
    case Mark::Half: {
        QPainterPath top;
        top.addRect(QRectF(c.x() - 8, c.y() - 8, 16, 7.6));
        QPainterPath wide;
        wide.addEllipse(c, kCapR - 0.8, kCapR - 0.8);
        path = top.intersected(wide);
        break;
    }
    case Mark::Pinwheel: {
        // Three swept blades round a clear hub, one leading upwards: no turn
        // of it looks like the two dots, the half or the ring.
        QPainterPath blades;
        const qreal r = 7.0;
        const QRectF outer(c - QPointF(r, r), QSizeF(2 * r, 2 * r));
        auto at = [&](qreal deg, qreal radius) {   // screen angle, clockwise from up
            const qreal t = deg * M_PI / 180.0;
            return c + QPointF(std::sin(t), -std::cos(t)) * radius;
        };
        for (int k = 0; k < 3; ++k) {
            const qreal lead = 120.0 * k + 30.0, trail = lead - 75.0;
            blades.moveTo(c);
            blades.quadTo(at(lead - 35.0, 4.2), at(lead, r));
            blades.arcTo(outer, 90.0 - lead, lead - trail);   // Qt's angles run anticlockwise from three o'clock
            blades.lineTo(c);
            blades.closeSubpath();
        }
        QPainterPath hub;
        hub.addEllipse(c, 1.5, 1.5);
        path = blades.intersected(face).subtracted(hub);
        break;
    }
    }
    return path;
}

// Kind k: enamel k / 6, mark k % 6.
QImage makeButton(int kind)
{
    const Enamel &e = kEnamels[kind / kMarks];
    const Mark mark = Mark(kind % kMarks);
    const QImage art = supersample(QSize(kButton, kButton), 8, [&](QPainter &p) {
        const QPointF c(8.0, 8.0);
        // Dark bezel, then a domed enamel cap lit from the upper left.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(18, 18, 22));
        p.drawEllipse(c, 7.9, 7.9);
        QRadialGradient dome(c + QPointF(-1.6, -1.9), 7.8);
        dome.setColorAt(0.0, shade(e.body, 1.15));
        dome.setColorAt(0.6, e.body);
        dome.setColorAt(1.0, shade(e.body, 0.84));
        p.setBrush(dome);
        p.drawEllipse(c, kCapR, kCapR);
        // Gloss under the inlay, so the mark keeps its full contrast.
        QRadialGradient gloss(c + QPointF(-3.3, -3.5), 1.8);
        gloss.setColorAt(0.0, QColor(255, 255, 255, 170));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawEllipse(c + QPointF(-3.3, -3.5), 1.8, 1.8);
        // Ink tinted with the enamel, so a marked cap still reads as its colour.
        const QColor ink = e.darkMark ? shade(e.body, 0.12) : mix(e.body, QColor(255, 253, 246), 0.9);
        p.setBrush(ink);
        p.drawPath(markPath(mark));
    });
    QImage out(kButton, kButton, QImage::Format_RGB32);
    for (int y = 0; y < kButton; ++y)
        for (int x = 0; x < kButton; ++x) {
            const QRgb v = art.pixel(x, y);
            out.setPixel(x, y, inButtonMask(x, y) ? qRgb(qRed(v), qGreen(v), qBlue(v)) : kBlack);
        }
    return out;
}

// ---------------------------------------------------------------- background

void paintBackground(QImage &sheet)
{
    // Which pixels lie in the honeycomb field: the union of the 22 cells.
    QPainterPath field;
    for (int i = 0; i < 22; ++i)
        field.addPolygon(hexagon(plateCentre(i), kCellR + 0.5));
    field = field.simplified();

    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 500; ++x)
            sheet.setPixel(x, y, walnut(x, y, 31).rgb());
    {
        QImage floor(500, 333, QImage::Format_RGB32);
        for (int y = 0; y < 333; ++y)
            for (int x = 0; x < 500; ++x)
                floor.setPixel(x, y, slate(x, y).rgb());
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        // The field's outline sits a step below the walnut: shadow, then floor.
        p.setPen(QPen(QColor(0, 0, 0, 150), 4.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(field.translated(1.2, 1.6));
        p.setClipPath(field);
        p.drawImage(0, 0, floor);
    }

    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Each cell: a hexagonal socket with a soft inner shadow from the upper left.
    for (int i = 0; i < 22; ++i) {
        const QPointF c = plateCentre(i);
        p.save();
        p.setClipRegion(QRegion(hexagon(c, kCellR).toPolygon()));
        QRadialGradient well(c, kCellR + 2, c + QPointF(3, 4));
        well.setColorAt(0.0, QColor(0, 0, 0, 40));
        well.setColorAt(0.72, QColor(0, 0, 0, 70));
        well.setColorAt(1.0, QColor(0, 0, 0, 170));
        p.setPen(Qt::NoPen);
        p.setBrush(well);
        p.drawEllipse(c, kCellR + 2, kCellR + 2);
        // The turntable ring the plate runs on, just inside its swept circle.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 120), 2.0));
        p.drawEllipse(c + QPointF(0.6, 0.8), kPlateR + 0.9, kPlateR + 0.9);
        p.setPen(QPen(QColor(120, 136, 156, 110), 0.8));
        p.drawEllipse(c, kPlateR + 1.6, kPlateR + 1.6);
        p.restore();
    }
    // The honeycomb's ridges: brass strips with a light upper and a dark lower edge.
    for (int i = 0; i < 22; ++i) {
        const QPolygonF cell = hexagon(plateCentre(i), kCellR);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 26, 8), 3.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPolygon(cell);
        p.setPen(QPen(QColor(196, 152, 72), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPolygon(cell);
        p.setPen(QPen(QColor(250, 226, 160, 160), 0.7, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPolygon(cell.translated(-0.5, -0.5));
    }
    // Brass studs where ridges meet.
    std::set<std::pair<int, int>> studs;
    for (int i = 0; i < 22; ++i)
        for (const QPointF &v : hexagon(plateCentre(i), kCellR)) {
            const auto key = std::make_pair(int(std::lround(v.x())), int(std::lround(v.y())));
            if (!studs.insert(key).second)
                continue;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 110));
            p.drawEllipse(v + QPointF(0.6, 0.8), 2.6, 2.6);
            screwHead(p, v, 2.4, 20.0 + key.first * 7 + key.second * 3, QColor(206, 166, 90));
        }

    // The board's raised walnut edge and corner screws.
    bevelFrame(p, QRectF(0, 0, 500, 333), 4, true, QColor(170, 118, 72, 200), QColor(30, 14, 6, 220));
    for (QPointF s : {QPointF(12, 12), QPointF(488, 12), QPointF(12, 321)})
        screwHead(p, s, 3.4, 45 + s.x() + s.y(), QColor(196, 156, 80));

    // Title plate in the free corner at the lower right.
    const QRectF title(356, 243, 138, 38);
    brassPlate(p, title, 5, 120);
    for (QPointF s : {title.topLeft() + QPointF(8, 19), title.topRight() + QPointF(-8, 19)})
        screwHead(p, s, 2.8, 45 + s.x(), QColor(200, 160, 86));
    engravedText(p, title.adjusted(0, 1, 0, 0), Qt::AlignCenter, QStringLiteral("RODE"),
                 pixelFont(QStringLiteral("P052"), 28, true), QColor(196, 152, 72));

    // The settings plaque behind the level and colour pictures (440..490 x 295..325).
    const QRectF settings(434, 289, 61, 42);
    brassPlate(p, settings, 5, 120);

    // The goal, small, beside it: two plates whose facing buttons match.
    const QRectF goal(358, 289, 70, 42);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(goal.translated(2, 3), 6, 6);
    p.setBrush(QColor(30, 38, 50));
    p.setPen(QPen(QColor(190, 150, 80), 1.2));
    p.drawRoundedRect(goal, 6, 6);
    const QPointF a(378, 310), b(408, 310);
    for (const QPointF &c : {a, b}) {
        QLinearGradient steel(c - QPointF(14, 14), c + QPointF(14, 14));
        steel.setColorAt(0.0, QColor(224, 228, 236));
        steel.setColorAt(1.0, QColor(108, 114, 128));
        p.setBrush(steel);
        p.setPen(QPen(QColor(16, 18, 24), 0.8));
        p.drawPolygon(hexagon(c, 15.5, 30));   // pointy top here: the shared edge is upright
    }
    glossyBall(p, a + QPointF(8.5, 0), 3.2, kEnamels[4].body, QColor(10, 10, 20), 0.6);
    glossyBall(p, b - QPointF(8.5, 0), 3.2, kEnamels[4].body, QColor(10, 10, 20), 0.6);
    glossyBall(p, a + QPointF(-4.2, -7.4), 2.6, kEnamels[1].body, QColor(10, 10, 20), 0.5);
    glossyBall(p, a + QPointF(-4.2, 7.4), 2.6, kEnamels[3].body, QColor(10, 10, 20), 0.5);
    glossyBall(p, b + QPointF(4.2, -7.4), 2.6, kEnamels[0].body, QColor(10, 10, 20), 0.5);
    glossyBall(p, b + QPointF(4.2, 7.4), 2.6, kEnamels[5].body, QColor(10, 10, 20), 0.5);
}

// Level l: a brass coin with the numeral, on the plaque's own ground.
QImage makeLevelPicture(const QImage &background, int level)
{
    const QImage ground = background.copy(440, 295, 30, 30);
    const QImage art = supersample(QSize(30, 30), 4, [&](QPainter &p) {
        p.drawImage(QRectF(0, 0, 30, 30), ground);
        const QPointF c(15, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawEllipse(c + QPointF(1, 1.3), 12.5, 12.5);
        metalRing(p, c, 12.5, 9.5, QColor(196, 152, 72), QColor(60, 36, 10), 0.8);
        QRadialGradient ivory(c, 9.5, c + QPointF(-3, -3.5));
        ivory.setColorAt(0.0, QColor(255, 252, 240));
        ivory.setColorAt(0.8, QColor(238, 228, 204));
        ivory.setColorAt(1.0, QColor(170, 150, 115));
        p.setBrush(ivory);
        p.drawEllipse(c, 9.5, 9.5);
        QFont f = pixelFont(QStringLiteral("P052"), 15, true);
        p.setFont(f);
        p.setPen(QColor(40, 26, 12));
        p.drawText(QRectF(0, 0.5, 30, 30), Qt::AlignCenter, QString::number(level));
    });
    return art.convertToFormat(QImage::Format_RGB32);
}

// Colour setting m: m + 1 lit enamel studs in a 2 x 3 dark window.
QImage makeColourPicture(const QImage &background, int m)
{
    const QImage ground = background.copy(470, 295, 20, 30);
    static const int order[6] = {4, 1, 3, 0, 5, 2};
    const QImage art = supersample(QSize(20, 30), 4, [&](QPainter &p) {
        p.drawImage(QRectF(0, 0, 20, 30), ground);
        const QRectF win(2.5, 2.5, 15, 25);
        p.setPen(QPen(QColor(70, 44, 14), 0.8));
        p.setBrush(QColor(24, 30, 40));
        p.drawRoundedRect(win, 3, 3);
        for (int i = 0; i < 6; ++i) {
            const QPointF c(6.5 + 7.0 * (i % 2), 7.0 + 8.0 * (i / 2));
            if (i <= m)
                glossyBall(p, c, 2.9, kEnamels[order[i]].body, QColor(8, 8, 12), 0.5);
            else
                recess(p, c, 2.4, 1.0, QColor(40, 46, 58));
        }
    });
    return art.convertToFormat(QImage::Format_RGB32);
}

void writePreview(const Targets &t, const QImage &sheet)
{
    // Level 4 with six colours, the plates at rest and a few mid-turn.
    QImage board = sheet.copy(0, 0, 500, 333);
    Rng rng(11);
    auto blit = [&](int dx, int dy, int w, int h, int sx, int sy, int op) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb s = sheet.pixel(sx + x, sy + y);
                const QRgb d = board.pixel(dx + x, dy + y);
                board.setPixel(dx + x, dy + y, op == 0 ? s : op == 1 ? (d & s) : (d | s));
            }
    };
    static const int offsets[4][6][2] = {
        {{0, -20}, {17, -10}, {17, 10}, {0, 20}, {-17, 10}, {-17, -10}},
        {{-5, -19}, {14, -14}, {19, 5}, {5, 19}, {-14, 14}, {-19, -5}},
        {{-10, -17}, {10, -17}, {20, 0}, {10, 17}, {-10, 17}, {-20, 0}},
        {{-14, -14}, {5, -19}, {19, -5}, {14, 14}, {-5, 19}, {-19, 5}}};
    for (int i = 0; i < 22; ++i) {
        const int x = kCorners[i][0], y = kCorners[i][1], f = i % 5 == 3 ? 2 : 0;
        // As the game composes a plate: the screen outside the swept area,
        // the ground inside it, the plate on top.
        for (int v = 0; v < 75; ++v)
            for (int u = 0; u < 75; ++u) {
                const QRgb scratch = (sheet.pixel(x + u, y + v) & sheet.pixel(500 + u, 300 + v) &
                                      sheet.pixel(575 + u, 75 * f + v)) | sheet.pixel(500 + u, 75 * f + v);
                board.setPixel(x + u, y + v, (board.pixel(x + u, y + v) & sheet.pixel(575 + u, 300 + v)) | scratch);
            }
        for (int j = 0; j < 6; ++j) {
            const int k = int(rng.next() % 42);
            const int bx = x + 29 + offsets[f][j][0], by = y + 29 + offsets[f][j][1];
            blit(bx, by, 16, 16, 0, 333, 1);
            blit(bx, by, 16, 16, 650 + 16 * (k / 21), 16 * (k % 21), 2);
        }
    }
    blit(440, 295, 30, 30, 16 + 30 * 3, 333, 0);
    blit(470, 295, 20, 30, 136 + 20 * 4, 333, 0);
    saveImage(board.scaled(1000, 666, Qt::IgnoreAspectRatio, Qt::FastTransformation),
              t.previewDir + QStringLiteral("/rode-board.png"), "PNG");
    const QImage buttons = sheet.copy(650, 0, 32, 336).scaled(128, 1344, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    saveImage(buttons, t.previewDir + QStringLiteral("/rode-buttons.png"), "PNG");
}

} // namespace

void makeRodeSheet(const Targets &t)
{
    QImage sheet(682, 375, QImage::Format_RGB32);
    sheet.fill(kBlack);
    paintBackground(sheet);
    const QImage background = sheet.copy(0, 0, 500, 333);

    QPainter p(&sheet);
    // Plates in four frames with their masks; the keep mask is their union.
    QImage keep(kSquare, kSquare, QImage::Format_RGB32);
    keep.fill(kBlack);
    for (int b = 0; b < 4; ++b) {
        const QImage art = supersample(QSize(kSquare, kSquare), 4, [&](QPainter &q) { drawPlate(q, 15.0 * b); });
        QImage picture, mask;
        splitMasked(art, picture, mask);
        p.drawImage(500, 75 * b, picture);
        p.drawImage(575, 75 * b, mask);
        for (int y = 0; y < kSquare; ++y)
            for (int x = 0; x < kSquare; ++x)
                if (mask.pixel(x, y) == kBlack)
                    keep.setPixel(x, y, kWhite);
    }
    QImage cut = keep;
    cut.invertPixels();
    p.drawImage(500, 300, keep);
    p.drawImage(575, 300, cut);

    for (int k = 0; k < 42; ++k)
        p.drawImage(650 + 16 * (k / 21), 16 * (k % 21), makeButton(k));
    QImage buttonMask(kButton, kButton, QImage::Format_RGB32);
    for (int y = 0; y < kButton; ++y)
        for (int x = 0; x < kButton; ++x)
            buttonMask.setPixel(x, y, inButtonMask(x, y) ? kBlack : kWhite);
    p.drawImage(0, 333, buttonMask);

    for (int l = 1; l <= 4; ++l)
        p.drawImage(16 + 30 * (l - 1), 333, makeLevelPicture(background, l));
    for (int m = 1; m <= 5; ++m)
        p.drawImage(136 + 20 * (m - 1), 333, makeColourPicture(background, m));
    p.end();

    saveImage(sheet.convertToFormat(QImage::Format_RGB888), t.dataDir + QStringLiteral("/b3.bmp"), "BMP");
    if (!t.previewDir.isEmpty())
        writePreview(t, sheet);
}

} // namespace artgen
