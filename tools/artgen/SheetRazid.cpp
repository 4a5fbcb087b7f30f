// b4.bmp, the RAZID sheet: the board (0,0,333x333), the side panel
// (333,0,167x333), six colours x three faces of 25 x 25 enamel tokens
// (500+25v, 25r) with their mask (500,150), the same at 12 x 12
// (500+12v, 175+12r) with theirs (500,247), and ten level plaques of 40 x 41
// (levels 1-4 at 536, 150+41(l-1); levels 5-10 at 576, 41(l-5)).
#include "Paint.h"
#include "Sheets.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace artgen {

namespace {

constexpr int kSheetW = 616;
constexpr int kSheetH = 333;
constexpr int kDisc = 25;
constexpr int kSmall = 12;
const QPointF kBoardCentre(170, 167);
const QPointF kPatternCentre(400, 100);
const QRect kLevelPic(430, 270, 40, 41);   // where the program shows a level plaque

// Enamel colours picked to stay apart for red-green colour blindness too:
// they differ in lightness as much as in hue (light ivory and yellow, mid
// vermilion and sky, dark royal blue and jet), and no red sits beside a green.
const QColor kEnamel[6] = {
    QColor(215, 70, 30),    // vermilion
    QColor(240, 200, 40),   // sunflower yellow
    QColor(35, 75, 190),    // royal blue
    QColor(110, 190, 235),  // sky blue
    QColor(236, 232, 218),  // ivory
    QColor(55, 55, 62),     // jet
};
const QColor kBrass(196, 152, 72);

bool isLight(const QColor &c) { return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue() > 150; }

// An enamel token in a brass bezel. Face 0 carries a ring, face 1 is plain,
// face 2 a dot: the mark, not the shade, tells the faces apart.
void drawToken(QPainter &p, double size, const QColor &enamel, int face)
{
    const double s = size / 25.0;
    const QPointF c(size / 2.0, size / 2.0);
    const double rOuter = 12.2;
    const double bezel = 1.6;
    const double rFace = rOuter - bezel;

    p.setPen(Qt::NoPen);
    // The token's own shadow, inside its outline, heavier to the lower right.
    p.setBrush(QColor(0, 0, 0, 200));
    p.drawEllipse(c, rOuter, rOuter);
    metalRing(p, c + QPointF(-0.3 * s, -0.3 * s), rOuter - 0.5 * s, rFace, kBrass, QColor(50, 30, 8), 0.6);

    // Enamel: domed, lit from the upper left.
    QRadialGradient g(c + QPointF(-0.35 * rFace, -0.4 * rFace), 1.5 * rFace, c + QPointF(-0.4 * rFace, -0.45 * rFace));
    g.setColorAt(0.0, shade(enamel, 1.45));
    g.setColorAt(0.3, shade(enamel, 1.08));
    g.setColorAt(0.65, enamel);
    g.setColorAt(1.0, shade(enamel, 0.6));
    p.setBrush(g);
    p.drawEllipse(c + QPointF(-0.3 * s, -0.3 * s), rFace, rFace);

    // The mark, inlaid in a colour that stands off the enamel.
    const QColor ink = isLight(enamel) ? shade(enamel, 0.16) : QColor(250, 244, 226);
    const QPointF m = c + QPointF(-0.3 * s, -0.3 * s);
    if (face == 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2.3));
        p.drawEllipse(m, 5.4, 5.4);
    } else if (face == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(m, 4.4, 4.4);
        // A tiny glint on the dot, so it reads as an inlaid stud.
        p.setBrush(isLight(enamel) ? QColor(255, 255, 255, 70) : QColor(255, 255, 255, 150));
        p.drawEllipse(m + QPointF(-1.4, -1.5), 1.3, 1.0);
    }

    // Glaze: a soft window reflection on the upper left.
    QRadialGradient h(m + QPointF(-0.42 * rFace, -0.45 * rFace), 0.45 * rFace);
    h.setColorAt(0.0, QColor(255, 255, 255, 200));
    h.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(h);
    p.drawEllipse(m + QPointF(-0.42 * rFace, -0.45 * rFace), 0.45 * rFace, 0.34 * rFace);
}

// The same token at 12 pixels, for the pattern picture, drawn to be read
// rather than admired: a hairline rim instead of the brass bezel leaves room
// for a broad ring and a large dot in full-contrast ink, centred on the
// cell's middle pixel corner so they come out crisp.
void drawSmallToken(QPainter &p, const QColor &enamel, int face)
{
    const QPointF c(kSmall / 2.0, kSmall / 2.0);
    const double rFace = 5.35;
    p.setPen(Qt::NoPen);
    p.setBrush(shade(kBrass, 0.45));
    p.drawEllipse(c, 6.0, 6.0);
    QRadialGradient g(c + QPointF(-1.8, -2.0), 7.5, c + QPointF(-2.0, -2.2));
    g.setColorAt(0.0, shade(enamel, 1.3));
    g.setColorAt(0.6, enamel);
    g.setColorAt(1.0, shade(enamel, 0.75));
    p.setBrush(g);
    p.drawEllipse(c, rFace, rFace);
    // Glaze under the inlay, so the mark keeps its full contrast.
    QRadialGradient h(c + QPointF(-2.4, -2.6), 1.5);
    h.setColorAt(0.0, QColor(255, 255, 255, 150));
    h.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(h);
    p.drawEllipse(c + QPointF(-2.4, -2.6), 1.5, 1.5);

    const QColor ink = isLight(enamel) ? shade(enamel, 0.14) : QColor(252, 248, 236);
    p.setBrush(ink);
    QPainterPath mark;
    if (face == 0) {
        mark.addEllipse(c, 4.1, 4.1);
        mark.addEllipse(c, 2.2, 2.2);
    } else if (face == 2) {
        mark.addEllipse(c, 3.05, 3.05);
    }
    p.drawPath(mark);
}

// Draws a token supersampled and keeps only what its mask covers: the rest
// must stay black, since the program ORs the cell onto the masked ground.
QImage makeToken(int size, const QImage &mask, const QColor &enamel, int face)
{
    const QImage art = supersample(QSize(size, size), 6, [&](QPainter &p) {
        if (size == kSmall)
            drawSmallToken(p, enamel, face);
        else
            drawToken(p, size, enamel, face);
    });
    return keepMasked(art, mask);
}

void paintWood(QImage &sheet)
{
    const double feltR = 146.0;
    for (int y = 0; y < kSheetH; ++y)
        for (int x = 0; x < 500; ++x) {
            const double bx = x + 0.5 - kBoardCentre.x(), by = y + 0.5 - kBoardCentre.y();
            const double px = x + 0.5 - kPatternCentre.x(), py = y + 0.5 - kPatternCentre.y();
            const bool onBaize = (x < 333 && bx * bx + by * by < feltR * feltR) || (x >= 333 && px * px + py * py < 66 * 66);
            sheet.setPixel(x, y, (onBaize ? felt(x, y, 51, QColor(12, 52, 36), QColor(30, 84, 58))
                                          : walnut(x, y, 41)).rgb());
        }
}

void paintBoard(QPainter &p)
{
    // The board's raised edge, and the seam between board and panel.
    bevelFrame(p, QRectF(0, 0, 500, 333), 4, true, QColor(170, 118, 72, 200), QColor(30, 14, 6, 220));
    p.setPen(QPen(QColor(25, 12, 5, 200), 1.0));
    p.drawLine(QPointF(332.5, 6), QPointF(332.5, 327));
    p.setPen(QPen(QColor(170, 118, 72, 120), 1.0));
    p.drawLine(QPointF(333.5, 6), QPointF(333.5, 327));

    // A round well of baize, sunk into the wood, in a brass ring.
    const QPointF c = kBoardCentre;
    QRadialGradient rim(c, 156);
    rim.setColorAt(0.90, QColor(0, 0, 0, 0));
    rim.setColorAt(0.94, QColor(0, 0, 0, 150));
    rim.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(c + QPointF(2, 3), 156, 156);
    metalRing(p, c, 152, 146, kBrass, QColor(60, 36, 10), 1.0);
    // Inner shadow of the well: the light comes from the upper left.
    QLinearGradient wall(c + QPointF(-146, -146), c + QPointF(146, 146));
    wall.setColorAt(0.0, QColor(0, 0, 0, 120));
    wall.setColorAt(0.45, QColor(0, 0, 0, 0));
    wall.setColorAt(1.0, QColor(255, 255, 255, 18));
    QPainterPath well;
    well.addEllipse(c, 146, 146);
    QPainterPath inner;
    inner.addEllipse(c + QPointF(2.5, 2.5), 142, 142);
    p.setBrush(wall);
    p.drawPath(well.subtracted(inner));
    // A dark vignette so the tokens and the white lines stand out.
    QRadialGradient vignette(c, 146);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.setBrush(vignette);
    p.drawEllipse(c, 146, 146);

    // Faint tooled circles through the three rings of places.
    p.setBrush(Qt::NoBrush);
    for (double r : {39.5, 76.5, 115.0}) {
        p.setPen(QPen(QColor(0, 0, 0, 60), 2.0));
        p.drawEllipse(c + QPointF(0.6, 0.8), r, r);
        p.setPen(QPen(QColor(150, 200, 160, 40), 1.0));
        p.drawEllipse(c, r, r);
    }
    // Brass studs in the four corners of the wood.
    for (const QPointF s : {QPointF(22, 22), QPointF(318, 22), QPointF(22, 312), QPointF(318, 312)})
        screwHead(p, s, 4.2, 40 + s.x() * 0.3 + s.y() * 0.2, kBrass.lighter(105));
}

void paintPanel(QPainter &p)
{
    // The pattern window: baize in a brass ring, for the pattern at half scale.
    const QPointF c = kPatternCentre;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(c + QPointF(2, 3), 70, 70);
    metalRing(p, c, 70, 66, kBrass, QColor(60, 36, 10), 1.0);
    QLinearGradient wall(c + QPointF(-66, -66), c + QPointF(66, 66));
    wall.setColorAt(0.0, QColor(0, 0, 0, 110));
    wall.setColorAt(0.45, QColor(0, 0, 0, 0));
    QPainterPath well;
    well.addEllipse(c, 66, 66);
    QPainterPath inner;
    inner.addEllipse(c + QPointF(1.8, 1.8), 63, 63);
    p.setBrush(wall);
    p.drawPath(well.subtracted(inner));

    // Title plate.
    const QRectF plate(348, 200, 136, 46);   // in the rules-hint field, above the plaque
    brassPlate(p, plate, 6);
    for (QPointF s : {plate.topLeft() + QPointF(9, 9), plate.topRight() + QPointF(-9, 9),
                      plate.bottomLeft() + QPointF(9, -9), plate.bottomRight() + QPointF(-9, -9)})
        screwHead(p, s, 2.8, 45 + s.x() + s.y(), QColor(200, 160, 86));
    engravedText(p, plate.adjusted(0, 1, 0, 0), Qt::AlignCenter, QStringLiteral("RAZID"),
                 pixelFont(QStringLiteral("Liberation Serif"), 30, true), QColor(196, 152, 72));
}

// A round brass medallion with an ivory face and the level in black, on the
// same wood the panel shows at the plaque's place, so it sits there seamlessly.
QImage makeLevelPicture(const QImage &panelWood, int level)
{
    QImage pic = panelWood.copy(kLevelPic);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF c(20, 20.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(c + QPointF(1.5, 2), 18.5, 18.5);
    metalRing(p, c, 18.5, 14.0, kBrass, QColor(60, 36, 10), 0.8);
    QRadialGradient ivory(c, 14.0, c + QPointF(-4, -5));
    ivory.setColorAt(0.0, QColor(255, 252, 240));
    ivory.setColorAt(0.75, QColor(240, 230, 205));
    ivory.setColorAt(1.0, QColor(170, 150, 115));
    p.setBrush(ivory);
    p.drawEllipse(c, 14.0, 14.0);
    for (int k = 0; k < 10; ++k) {   // one notch per level, the ones reached in red
        p.save();
        p.translate(c);
        p.rotate(k * 36.0);
        p.setPen(QPen(k < level ? QColor(190, 30, 20) : QColor(80, 52, 18, 200), k < level ? 1.4 : 1.0));
        p.drawLine(QPointF(0, -17.8), QPointF(0, -15.0));
        p.restore();
    }
    const QString text = QString::number(level);
    QFont f = pixelFont(QStringLiteral("Liberation Sans"), level == 10 ? 15 : 18, true);
    p.setFont(f);
    p.setPen(QColor(20, 16, 12));
    p.drawText(QRectF(c.x() - 14, c.y() - 13, 28, 27), Qt::AlignCenter, text);
    p.end();
    return pic;
}

void writePreview(const Targets &t, const QImage &sheet)
{
    // The board as the program composes it at level 5, pattern included.
    QImage board = sheet.copy(0, 0, 500, 333);
    static const int off[37][2] = {{0, 0},     {34, 20},   {0, 40},    {-34, 20},  {-34, -20}, {0, -40},
                                   {34, -20},  {74, 20},   {54, 54},   {20, 74},   {-20, 74},  {-54, 54},
                                   {-74, 20},  {-74, -20}, {-54, -54}, {-20, -74}, {20, -74},  {54, -54},
                                   {74, -20},  {114, 20},  {94, 54},   {74, 88},   {40, 108},  {0, 108},
                                   {-40, 108}, {-74, 88},  {-94, 54},  {-114, 20}, {-114, -20}, {-94, -54},
                                   {-74, -88}, {-40, -108}, {0, -108}, {40, -108}, {74, -88},  {94, -54},
                                   {114, -20}};
    const QImage mask = sheet.copy(500, 150, kDisc, kDisc);
    Rng rng(3);
    for (int place = 1; place <= 36; ++place) {
        const int row = int(rng.next() % 6), face = int(rng.next() % 3);
        const QImage img = sheet.copy(500 + kDisc * face, kDisc * row, kDisc, kDisc);
        const int x0 = 158 + off[place][0], y0 = 155 + off[place][1];
        for (int y = 0; y < kDisc; ++y)
            for (int x = 0; x < kDisc; ++x)
                board.setPixel(x0 + x, y0 + y, (board.pixel(x0 + x, y0 + y) & mask.pixel(x, y)) | img.pixel(x, y));
    }
    QPainter p(&board);
    p.drawImage(kLevelPic.topLeft(), sheet.copy(576, 0, 40, 41));
    p.end();
    saveImage(board.scaled(1000, 666, Qt::IgnoreAspectRatio, Qt::FastTransformation),
              t.previewDir + QStringLiteral("/razid-board.png"), "PNG");
    saveImage(sheet.scaled(sheet.width() * 2, sheet.height() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
              t.previewDir + QStringLiteral("/razid-sheet.png"), "PNG");
}

} // namespace

void makeRazidSheet(const Targets &t)
{
    QImage sheet(kSheetW, kSheetH, QImage::Format_RGB32);
    sheet.fill(qRgb(0, 0, 0));
    paintWood(sheet);
    {
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setClipRect(0, 0, 500, kSheetH);
        paintBoard(p);
        paintPanel(p);
    }
    const QImage panel = sheet.copy(0, 0, 500, kSheetH);

    const QImage mask = roundMask(kDisc, 12.3);
    const QImage smallMask = roundMask(kSmall, 6.0);
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(500, 0, kSheetW - 500, kSheetH, Qt::black);
    for (int row = 0; row < 6; ++row)
        for (int face = 0; face < 3; ++face) {
            p.drawImage(500 + kDisc * face, kDisc * row, makeToken(kDisc, mask, kEnamel[row], face));
            p.drawImage(500 + kSmall * face, 175 + kSmall * row, makeToken(kSmall, smallMask, kEnamel[row], face));
        }
    p.drawImage(500, 150, mask);
    p.drawImage(500, 247, smallMask);
    for (int level = 1; level <= 10; ++level) {
        const QPoint at = level <= 4 ? QPoint(536, 150 + 41 * (level - 1)) : QPoint(576, 41 * (level - 5));
        p.drawImage(at, makeLevelPicture(panel, level));
    }
    p.end();

    saveImage(sheet.convertToFormat(QImage::Format_RGB888), t.dataDir + QStringLiteral("/b4.bmp"), "BMP");
    if (!t.previewDir.isEmpty())
        writePreview(t, sheet);
}

} // namespace artgen
