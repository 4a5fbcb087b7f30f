// b2.bmp, the ZEDUZI sheet: the playing-area background with thirteen empty
// seats and the three ring tracks (0,0,500x333), a row of thirteen platform
// tiles per level (35i, 333+35(L-1)), the thirteen balls (23(c-1), 473),
// their shared mask (299,473) and the four level pictures (500, 50(L-1)).
#include "Paint.h"
#include "Sheets.h"
#include "ZeduziBalls.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

namespace artgen {

namespace {

using namespace zeduzi;

constexpr int kCell = 35;
constexpr int kTilesY = 333;
constexpr int kBallsY = 473;
constexpr int kMaskX = 299;

// Seat corners and rings (seats clockwise from the top), as the game has them.
const std::array<QPoint, 13> kSeats{{{190, 22}, {126, 58}, {252, 58}, {126, 130}, {252, 130},
                                     {64, 167}, {190, 167}, {315, 167}, {64, 239}, {190, 239},
                                     {315, 239}, {126, 275}, {252, 275}}};
const int kRings[3][6] = {{0, 2, 4, 6, 3, 1}, {3, 6, 9, 11, 8, 5}, {4, 7, 10, 12, 9, 6}};
// The colour on each seat of the solved board, level by level.
const int kSolved[4][13] = {
    {3, 3, 3, 12, 12, 2, 12, 1, 2, 12, 1, 2, 1},
    {2, 2, 2, 4, 6, 1, 12, 3, 1, 5, 3, 1, 3},
    {1, 9, 7, 12, 12, 5, 12, 11, 3, 12, 2, 10, 6},
    {4, 10, 13, 1, 2, 6, 12, 8, 11, 3, 5, 9, 7},
};

const QColor kBrass(196, 152, 72);
const QColor kFeltDark(14, 34, 54);
const QColor kFeltLight(30, 62, 88);
const QRect kField(46, 10, 320, 313);

QPointF seatCentre(int seat) { return QPointF(kSeats[seat]) + QPointF(17.5, 17.5); }

// The tracks the balls roll along: straight runs from seat to seat, a
// sunken channel edged in brass.
void paintTracks(QPainter &p)
{
    QPainterPath tracks;
    for (const auto &ring : kRings) {
        QPolygonF hex;
        for (int j = 0; j <= 6; ++j)
            hex << seatCentre(ring[j % 6]);
        tracks.addPolygon(hex);
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    auto stroke = [&](QPointF offset, const QColor &c, qreal w) {
        QPen pen(c, w);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(tracks.translated(offset));
    };
    stroke({1.5, 2.0}, QColor(0, 0, 0, 110), 21);            // cast shadow of the rails
    stroke({0, 0}, shade(kBrass, 0.55), 20);                  // rail body
    stroke({-0.5, -0.5}, shade(kBrass, 1.15), 18.5);          // lit rail top
    stroke({0, 0}, kBrass, 17);
    stroke({0, 0}, shade(kFeltDark, 0.55), 14);               // channel
    stroke({0.8, 0.8}, shade(kFeltLight, 0.9), 12.5);         // far wall catches the light
    stroke({-0.4, -0.4}, shade(kFeltDark, 0.45), 11.5);       // channel floor
    stroke({0, 0}, QColor(255, 255, 255, 22), 2.0);           // worn centre line
    p.restore();
}

// An empty seat: a brass-rimmed square well the platform drops into.
void paintSocket(QPainter &p, int seat)
{
    const QRectF r = QRectF(kSeats[seat], QSizeF(kCell, kCell)).adjusted(0.5, 0.5, -0.5, -0.5);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(r.translated(1.2, 1.6), 8, 8);
    QLinearGradient rim(r.topLeft(), r.bottomRight());
    rim.setColorAt(0.0, shade(kBrass, 1.35));
    rim.setColorAt(0.5, kBrass);
    rim.setColorAt(1.0, shade(kBrass, 0.55));
    p.setBrush(rim);
    p.setPen(QPen(QColor(60, 38, 10), 0.8));
    p.drawRoundedRect(r, 8, 8);
    const QRectF well = r.adjusted(2.2, 2.2, -2.2, -2.2);
    QLinearGradient wall(well.topLeft(), well.bottomRight());
    wall.setColorAt(0.0, QColor(6, 12, 18));
    wall.setColorAt(1.0, QColor(28, 46, 60));
    p.setBrush(wall);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(well, 6, 6);
    p.restore();
}

// A platform in the seat's well: an enamelled plate in the colour, dished in
// the middle where the ball rests, the colour's symbol in each corner.
void paintPlatform(QPainter &p, QPointF corner, const BallColour &col)
{
    const QRectF plate = QRectF(corner, QSizeF(kCell, kCell)).adjusted(2.6, 2.6, -2.6, -2.6);
    const QPointF c = corner + QPointF(17.5, 17.5);
    p.save();
    QLinearGradient face(plate.topLeft(), plate.bottomRight());
    face.setColorAt(0.0, shade(col.base, 1.3));
    face.setColorAt(0.45, col.base);
    face.setColorAt(1.0, shade(col.base, 0.62));
    p.setBrush(face);
    p.setPen(QPen(shade(col.base, 0.35), 0.7));
    p.drawRoundedRect(plate, 5.5, 5.5);
    // Bevel: a light line along the upper left edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    p.drawRoundedRect(plate.adjusted(0.9, 0.9, -0.9, -0.9), 4.6, 4.6);
    // The dish, lit from the upper left so its far wall is bright.
    QLinearGradient dish(c + QPointF(-12, -12), c + QPointF(12, 12));
    dish.setColorAt(0.0, shade(col.base, 0.45));
    dish.setColorAt(0.6, shade(col.base, 0.8));
    dish.setColorAt(1.0, shade(col.base, 1.25));
    p.setBrush(dish);
    p.setPen(QPen(shade(col.base, 0.4), 0.6));
    p.drawEllipse(c, 12.6, 12.6);
    QRadialGradient floor(c + QPointF(1, 1), 10.5);
    floor.setColorAt(0.0, shade(col.base, 1.08));
    floor.setColorAt(0.6, col.base);
    floor.setColorAt(1.0, shade(col.base, 0.82));
    p.setBrush(floor);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(0.6, 0.6), 10.6, 10.6);
    for (const QPointF d : {QPointF(-11.3, -11.3), QPointF(11.3, -11.3), QPointF(-11.3, 11.3), QPointF(11.3, 11.3)})
        drawSymbol(p, col, c + d, 6.2);
    p.restore();
}

// A turning arrow round c: from angle a0 through `span` degrees (clockwise
// positive on screen), with its head at the end.
void turnArrow(QPainter &p, QPointF c, qreal r, qreal a0, qreal span, const QColor &ink)
{
    QPainterPath arc;
    const QRectF box(c - QPointF(r, r), QSizeF(2 * r, 2 * r));
    arc.arcMoveTo(box, -a0);
    arc.arcTo(box, -a0, -span);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    const qreal a1 = (a0 + span) * M_PI / 180.0;
    const QPointF tip = c + QPointF(std::cos(a1), std::sin(a1)) * r;
    const QPointF dir = QPointF(-std::sin(a1), std::cos(a1)) * (span > 0 ? 1.0 : -1.0);   // direction of travel
    const QPointF side(-dir.y(), dir.x());
    QPolygonF head{tip + dir * 4.5, tip + side * 3.6, tip - side * 3.6};
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(head);
    p.restore();
}

// Lines cut into brass: a dark groove with a lit lower edge.
void engrave(QPainter &p, const QPainterPath &path, qreal width, bool filled)
{
    const QColor lit(255, 238, 190, 170), groove(74, 46, 14);
    p.save();
    for (const auto &[offset, colour] : {std::pair{QPointF(0.6, 0.7), lit}, std::pair{QPointF(0, 0), groove}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(filled ? QBrush(colour) : Qt::NoBrush);
        p.drawPath(path.translated(offset));
    }
    p.restore();
}

// A ball with its star, an arrow, and the platform with a star in each corner
// and the empty dish the ball will rest in, all in line on the plate.
void paintGoalEngraving(QPainter &p, const QRectF &plate)
{
    const qreal cy = plate.center().y() + 0.5;
    const QPointF ball(plate.left() + 22, cy);
    QPainterPath outline;
    outline.addEllipse(ball, 11, 11);
    engrave(p, outline, 1.3, false);
    QPainterPath shine;   // a hatch of light on the ball's upper left
    shine.arcMoveTo(QRectF(ball - QPointF(7.5, 7.5), QSizeF(15, 15)), 110);
    shine.arcTo(QRectF(ball - QPointF(7.5, 7.5), QSizeF(15, 15)), 110, 60);
    engrave(p, shine, 1.0, false);
    engrave(p, symbolPath(Symbol::Star, ball + QPointF(0.5, 1), 9), 0.4, true);

    const QPointF tile(plate.right() - 27, cy);
    QPainterPath square;
    square.addRoundedRect(QRectF(tile - QPointF(15, 15), QSizeF(30, 30)), 5, 5);
    engrave(p, square, 1.3, false);
    QPainterPath dish;
    dish.addEllipse(tile, 9.5, 9.5);
    engrave(p, dish, 1.1, false);
    for (const QPointF d : {QPointF(-10.6, -10.6), QPointF(10.6, -10.6), QPointF(-10.6, 10.6), QPointF(10.6, 10.6)})
        engrave(p, symbolPath(Symbol::Star, tile + d, 5.2), 0.3, true);

    QPainterPath arrow;
    const qreal x0 = ball.x() + 15, x1 = tile.x() - 19;
    arrow.moveTo(x0, cy);
    arrow.lineTo(x1, cy);
    arrow.moveTo(x1 - 4.5, cy - 4);
    arrow.lineTo(x1, cy);
    arrow.lineTo(x1 - 4.5, cy + 4);
    engrave(p, arrow, 1.6, false);
}

void paintBackground(QImage &sheet)
{
    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 500; ++x)
            sheet.setPixel(x, y, (kField.contains(x, y) ? felt(x, y, 41, kFeltDark, kFeltLight) : walnut(x, y, 31)).rgb());

    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    bevelFrame(p, QRectF(0, 0, 500, 333), 4, true, QColor(170, 118, 72, 200), QColor(30, 14, 6, 220));
    bevelFrame(p, QRectF(kField).adjusted(-6, -6, 6, 6), 6, false, QColor(176, 124, 78, 210), QColor(28, 14, 6, 230));
    p.setPen(QPen(QColor(190, 150, 80), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(kField).adjusted(5.5, 5.5, -5.5, -5.5));
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    p.drawRect(QRectF(kField).adjusted(6.5, 6.5, -4.5, -4.5));

    // A soft pool of light on the felt under the rings.
    QRadialGradient pool(QPointF(207, 165), 170);
    pool.setColorAt(0.0, QColor(120, 170, 210, 34));
    pool.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(pool);
    p.drawRect(QRectF(kField).adjusted(6, 6, -6, -6));

    paintTracks(p);
    // Hubs in the middle of each ring, where a click turns it.
    for (const auto &ring : kRings) {
        QPointF m;
        for (const int s : ring)
            m += seatCentre(s) / 6.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 100));
        p.drawEllipse(m + QPointF(1.2, 1.8), 9, 9);
        metalRing(p, m, 9, 5.5, kBrass, QColor(60, 36, 10), 0.8);
        recess(p, m, 5.5, 1.5, kFeltLight);
        // The two ways a ring rolls, in the colours of the mouse plate:
        // anticlockwise (left button) above, clockwise (right button) below.
        turnArrow(p, m, 22, 340, -70, mix(kBrass, QColor(60, 110, 230), 0.55));
        turnArrow(p, m, 22, 20, 70, mix(kBrass, QColor(230, 60, 50), 0.55));
    }
    for (int s = 0; s < 13; ++s)
        paintSocket(p, s);
    for (QPointF s : {QPointF(kField.left() + 14, kField.top() + 14), QPointF(kField.right() - 13, kField.top() + 14),
                      QPointF(kField.left() + 14, kField.bottom() - 13), QPointF(kField.right() - 13, kField.bottom() - 13)})
        screwHead(p, s, 3.6, 30 + s.x() * 0.7 + s.y(), QColor(196, 156, 80));

    // Right column: the title plate.
    const QRectF title(374, 24, 114, 48);
    brassPlate(p, title, 6);
    for (QPointF s : {title.topLeft() + QPointF(8, 8), title.topRight() + QPointF(-8, 8),
                      title.bottomLeft() + QPointF(8, -8), title.bottomRight() + QPointF(-8, -8)})
        screwHead(p, s, 2.6, 45 + s.x() + s.y(), QColor(200, 160, 86));
    engravedText(p, title.adjusted(0, 1, 0, 0), Qt::AlignCenter, QStringLiteral("ZEDUZI"),
                 pixelFont(QStringLiteral("Liberation Serif"), 24, true), kBrass);

    // The goal, engraved in brass: a ball goes onto the platform that carries
    // its symbol. It names no colour, so it holds at every level; the level
    // picture below shows the colours in play.
    const QRectF goal(378, 82, 106, 54);
    brassPlate(p, goal, 7);
    paintGoalEngraving(p, goal);

    // Which button rolls which way, on a plate below the level picture.
    const QRectF mouse(382, 226, 98, 86);
    brassPlate(p, mouse, 7);
    const QPointF mc = mouse.center() + QPointF(0, 3);
    QPainterPath body;
    body.addRoundedRect(QRectF(mc - QPointF(13, 19), QSizeF(26, 38)), 12, 12);
    p.setPen(QPen(QColor(60, 38, 12), 1.2));
    p.setBrush(QColor(246, 238, 218));
    p.drawPath(body);
    p.setPen(QPen(QColor(60, 38, 12), 1.0));
    p.drawLine(mc + QPointF(0, -19), mc + QPointF(0, -5));
    p.drawLine(mc + QPointF(-13, -5), mc + QPointF(13, -5));
    // The buttons in the colours of their arrows.
    QPainterPath left, right;
    left.addRect(QRectF(mc + QPointF(-13, -19), QSizeF(13, 14)));
    right.addRect(QRectF(mc + QPointF(0, -19), QSizeF(13, 14)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(34, 86, 216, 170));
    p.drawPath(body.intersected(left).translated(0.5, 0.5).intersected(body));
    p.setBrush(QColor(214, 38, 30, 170));
    p.drawPath(body.intersected(right).translated(-0.5, 0.5).intersected(body));
    turnArrow(p, mc + QPointF(-30, -6), 11, 20, -260, QColor(34, 70, 170));
    turnArrow(p, mc + QPointF(30, -6), 11, 160, 260, QColor(170, 30, 24));
}

// The level picture: an enamel plaque in a brass bezel with the number and,
// below it, one small dot per colour of the level's goal.
QImage makeLevelPicture(const QImage &background, int level)
{
    QImage pic = background.copy(400, 160, 45, 50).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage art = supersample(QSize(45, 50), 4, [&](QPainter &p) {
        const QRectF r(2.5, 2.5, 40, 45);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 120));
        p.drawRoundedRect(r.translated(1.5, 2), 7, 7);
        QLinearGradient bezel(r.topLeft(), r.bottomRight());
        bezel.setColorAt(0.0, QColor(236, 204, 132));
        bezel.setColorAt(0.5, kBrass);
        bezel.setColorAt(1.0, QColor(140, 100, 40));
        p.setBrush(bezel);
        p.setPen(QPen(QColor(60, 36, 10), 1.0));
        p.drawRoundedRect(r, 7, 7);
        const QRectF face = r.adjusted(4, 4, -4, -4);
        QRadialGradient ivory(face.center(), 26, face.center() + QPointF(-6, -8));
        ivory.setColorAt(0.0, QColor(255, 252, 240));
        ivory.setColorAt(0.7, QColor(240, 230, 205));
        ivory.setColorAt(1.0, QColor(180, 160, 125));
        p.setBrush(ivory);
        p.setPen(QPen(QColor(90, 60, 20, 200), 0.8));
        p.drawRoundedRect(face, 4, 4);
        QFont f = pixelFont(QStringLiteral("Liberation Serif"), 24, true);
        p.setFont(f);
        p.setPen(QColor(40, 30, 24));
        p.drawText(QRectF(face.left(), face.top() - 1, face.width(), 28), Qt::AlignCenter, QString::number(level));
        // The colours this level's goal uses, in colour order.
        std::array<bool, 14> used{};
        for (const int c : kSolved[level - 1])
            used[c] = true;
        QList<int> colours;
        for (int c = 1; c <= 13; ++c)
            if (used[c])
                colours << c;
        const int perRow = colours.size() > 7 ? (colours.size() + 1) / 2 : colours.size();
        const qreal d = 3.9;
        for (int k = 0; k < colours.size(); ++k) {
            const int row = k / perRow, col = k % perRow;
            const int inRow = std::min<int>(perRow, colours.size() - row * perRow);
            const QPointF c(face.center().x() + (col - (inRow - 1) / 2.0) * d,
                            face.bottom() - (colours.size() > perRow ? 8.2 : 5.6) + row * 4.2);
            p.setPen(QPen(QColor(30, 20, 10, 160), 0.4));
            p.setBrush(kColours[colours[k] - 1].base);
            p.drawEllipse(c, 1.6, 1.6);
        }
    });
    QPainter p(&pic);
    p.drawImage(0, 0, art);
    p.end();
    return pic.convertToFormat(QImage::Format_RGB32);
}

void writePreview(const Targets &t, const QImage &sheet, int level)
{
    QImage board = sheet.copy(0, 0, 500, 333);
    const QImage mask = sheet.copy(kMaskX, kBallsY, kBall, kBall);
    Rng rng(11 + level);
    std::array<int, 13> colours;
    for (int i = 0; i < 13; ++i)
        colours[i] = kSolved[level - 1][i];
    for (int i = 12; i > 0; --i)
        std::swap(colours[i], colours[rng.next() % (i + 1)]);
    {
        QPainter p(&board);
        for (int i = 0; i < 13; ++i)
            p.drawImage(kSeats[i], sheet.copy(kCell * i, kTilesY + kCell * (level - 1), kCell, kCell));
        p.drawImage(400, 160, sheet.copy(500, 50 * (level - 1), 45, 50));
    }
    for (int i = 0; i < 13; ++i) {
        const QPoint at = kSeats[i] + QPoint(6, 6);
        const QImage img = sheet.copy(kBall * (colours[i] - 1), kBallsY, kBall, kBall);
        for (int y = 0; y < kBall; ++y)
            for (int x = 0; x < kBall; ++x)
                board.setPixel(at.x() + x, at.y() + y,
                               (board.pixel(at.x() + x, at.y() + y) & mask.pixel(x, y)) | img.pixel(x, y));
    }
    saveImage(board.scaled(1000, 666, Qt::IgnoreAspectRatio, Qt::FastTransformation),
              t.previewDir + QStringLiteral("/zeduzi-board-%1.png").arg(level), "PNG");
}

} // namespace

void makeZeduziSheet(const Targets &t)
{
    QImage sheet(545, 496, QImage::Format_RGB32);
    sheet.fill(qRgb(0, 0, 0));
    paintBackground(sheet);
    const QImage background = sheet.copy(0, 0, 500, 333);

    {
        QPainter p(&sheet);
        // Platform tiles: the seat's own piece of board with the platform set in.
        for (int level = 1; level <= 4; ++level)
            for (int i = 0; i < 13; ++i) {
                QImage tile = background.copy(QRect(kSeats[i], QSize(kCell, kCell)));
                const QImage plate = supersample(QSize(kCell, kCell), 4, [&](QPainter &q) {
                    paintPlatform(q, QPointF(0, 0), kColours[kSolved[level - 1][i] - 1]);
                });
                QPainter tp(&tile);
                tp.drawImage(0, 0, plate);
                tp.end();
                p.drawImage(kCell * i, kTilesY + kCell * (level - 1), tile);
            }
        const QImage mask = makeMask();
        for (int c = 1; c <= 13; ++c)
            p.drawImage(kBall * (c - 1), kBallsY, makeBall(c, mask));
        p.drawImage(kMaskX, kBallsY, mask);
        for (int level = 1; level <= 4; ++level)
            p.drawImage(500, 50 * (level - 1), makeLevelPicture(background, level));
    }
    saveImage(sheet.convertToFormat(QImage::Format_RGB888), t.dataDir + QStringLiteral("/b2.bmp"), "BMP");
    if (!t.previewDir.isEmpty()) {
        for (int level = 1; level <= 4; ++level)
            writePreview(t, sheet, level);
        saveImage(sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                  t.previewDir + QStringLiteral("/zeduzi-sheet.png"), "PNG");
    }
}

} // namespace artgen
