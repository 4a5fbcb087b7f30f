// b1.bmp, the DUREV sheet: the playing-area background (0,0,500x333), the
// twelve dial pictures (500+78c, 78r) and their shared mask (734,0).
#include "Paint.h"
#include "Sheets.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace artgen {

namespace {

constexpr int kDial = 78;
constexpr double kMaskRadius = 37.6;   // pixel centres within this radius belong to the dial
const QPointF kDialCentre(39.0, 39.0);

QPointF dialCorner(int i) { return QPointF(40 + 90 * (i % 3), 40 + 90 * (i / 3)); }

DialStyle durevDial()
{
    return DialStyle{};   // brass bezel, ivory enamel, red pointer
}

// Pointer position d points (d + 1) * 30 degrees clockwise from up, so 11 is up.
QImage makeDialImage(int position, const QImage &mask)
{
    const QImage art = supersample(QSize(kDial, kDial), 4, [&](QPainter &p) {
        drawDial(p, kDialCentre, 38.4, (position + 1) * 30.0, durevDial());
    });
    return keepMasked(art, mask);
}

void paintBackground(QImage &sheet)
{
    // Walnut everywhere, a sunken baize field for the dials.
    const QRect field(22, 22, 294, 294);
    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 500; ++x)
            sheet.setPixel(x, y, (field.contains(x, y) ? felt(x, y, 21, QColor(14, 58, 38), QColor(34, 92, 62))
                                                       : walnut(x, y, 11)).rgb());

    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Light falls from the upper left: the board's edge is raised, the field sunken.
    bevelFrame(p, QRectF(0, 0, 500, 333), 4, true, QColor(170, 118, 72, 200), QColor(30, 14, 6, 220));
    bevelFrame(p, QRectF(16, 16, 306, 306), 6, false, QColor(176, 124, 78, 210), QColor(28, 14, 6, 230));
    // A thin brass inlay round the field.
    p.setPen(QPen(QColor(190, 150, 80), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(27.5, 27.5, 283, 283));
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    p.drawRect(QRectF(28.5, 28.5, 283, 283));

    // Sockets: a dark ring and a shadow to the lower right of each dial.
    for (int i = 0; i < 9; ++i) {
        const QPointF c = dialCorner(i) + kDialCentre;
        QRadialGradient sh(c + QPointF(2.5, 3.5), 44);
        sh.setColorAt(0.80, QColor(0, 0, 0, 170));
        sh.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(sh);
        p.drawEllipse(c + QPointF(2.5, 3.5), 44, 44);
        recess(p, c, 41.5, 3.0, QColor(40, 110, 74));
    }
    // Brass studs where the gaps between the dials cross.
    for (int gy = 0; gy < 2; ++gy)
        for (int gx = 0; gx < 2; ++gx)
            screwHead(p, QPointF(124 + 90 * gx, 124 + 90 * gy), 3.6, 30 + 50 * gx + 20 * gy,
                      QColor(196, 156, 80));

    // Right column: title plate.
    const QRectF plate(340, 24, 144, 64);
    brassPlate(p, plate, 6);
    for (QPointF s : {plate.topLeft() + QPointF(9, 9), plate.topRight() + QPointF(-9, 9),
                      plate.bottomLeft() + QPointF(9, -9), plate.bottomRight() + QPointF(-9, -9)})
        screwHead(p, s, 3.2, 45 + s.x() + s.y(), QColor(200, 160, 86));
    engravedText(p, plate.adjusted(0, 1, 0, 0), Qt::AlignCenter, QStringLiteral("DUREV"),
                 pixelFont(QStringLiteral("P052"), 34, true), QColor(196, 152, 72));

    // Level counter: an ivory window in a brass bezel, centred in the level zone
    // (431..479 x 126..174), clear in the middle for the black level number.
    const QPointF lc(455, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(lc + QPointF(2, 3), 26, 26);
    metalRing(p, lc, 26, 19.5, QColor(196, 152, 72), QColor(60, 36, 10), 1.0);
    QRadialGradient ivory(lc, 19.5, lc + QPointF(-6, -7));
    ivory.setColorAt(0.0, QColor(255, 252, 240));
    ivory.setColorAt(0.75, QColor(240, 230, 205));
    ivory.setColorAt(1.0, QColor(170, 150, 115));
    p.setBrush(ivory);
    p.setPen(Qt::NoPen);
    p.drawEllipse(lc, 19.5, 19.5);
    // Notches on the bezel: the counter is a knob that clicks round.
    for (int k = 0; k < 16; ++k) {
        p.save();
        p.translate(lc);
        p.rotate(k * 22.5);
        p.setPen(QPen(QColor(80, 52, 18, 200), 1.0));
        p.drawLine(QPointF(0, -25.5), QPointF(0, -22.5));
        p.restore();
    }

    // The goal, shown small in the rules hint area (353..479 x 187..313):
    // nine little dials all pointing up.
    const QRectF goal(356, 190, 120, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(goal.translated(2, 3), 8, 8);
    p.setBrush(QColor(22, 74, 48));
    p.setPen(QPen(QColor(190, 150, 80), 1.5));
    p.drawRoundedRect(goal, 8, 8);
    bevelFrame(p, goal.adjusted(3, 3, -3, -3), 2, false, QColor(90, 160, 120, 160), QColor(0, 0, 0, 160));
    DialStyle mini = durevDial();
    mini.ticksShown = false;
    mini.pointerShown = false;
    for (int i = 0; i < 9; ++i) {
        const QPointF c = goal.center() + QPointF(36 * (i % 3 - 1), 36 * (i / 3 - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawEllipse(c + QPointF(1, 1.5), 14.5, 14.5);
        drawDial(p, c, 14.5, 0, mini);
        // A bolder pointer than the big dials' so it reads at this size.
        QPainterPath ptr;
        ptr.moveTo(c + QPointF(0, -10.5));
        ptr.lineTo(c + QPointF(2.4, 0));
        ptr.lineTo(c + QPointF(-2.4, 0));
        ptr.closeSubpath();
        p.setPen(QPen(QColor(70, 8, 6), 0.8));
        p.setBrush(QColor(210, 30, 24));
        p.drawPath(ptr);
        glossyBall(p, c, 2.2, mini.hub, QColor(70, 44, 10), 0.5);
    }
}

void writePreview(const Targets &t, const QImage &sheet)
{
    QImage board = sheet.copy(0, 0, 500, 333);
    const QImage mask = sheet.copy(734, 0, kDial, kDial);
    Rng rng(7);
    for (int i = 0; i < 9; ++i) {
        const int d = int(rng.next() % 12);
        const QPoint at = dialCorner(i).toPoint();
        const QImage img = sheet.copy(500 + 78 * (d / 4), 78 * (d % 4), kDial, kDial);
        for (int y = 0; y < kDial; ++y)
            for (int x = 0; x < kDial; ++x) {
                const QRgb v = (board.pixel(at.x() + x, at.y() + y) & mask.pixel(x, y)) | img.pixel(x, y);
                board.setPixel(at.x() + x, at.y() + y, v);
            }
    }
    QPainter p(&board);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(19);
    p.setFont(f);
    p.setPen(Qt::black);
    const QString level = QStringLiteral("7");
    const int w = p.fontMetrics().horizontalAdvance(level);
    p.drawText(QPoint(454 - w / 2, 139 + p.fontMetrics().ascent()), level);
    p.end();
    saveImage(board.scaled(1000, 666, Qt::IgnoreAspectRatio, Qt::FastTransformation),
              t.previewDir + QStringLiteral("/durev-board.png"), "PNG");
}

} // namespace

void makeDurevSheet(const Targets &t)
{
    QImage sheet(812, 333, QImage::Format_RGB32);
    sheet.fill(qRgb(0, 0, 0));
    paintBackground(sheet);

    const QImage mask = roundMask(kDial, kMaskRadius);
    for (int d = 0; d < 12; ++d) {
        const QImage img = makeDialImage(d, mask);
        QPainter p(&sheet);
        p.drawImage(500 + 78 * (d / 4), 78 * (d % 4), img);
    }
    {
        QPainter p(&sheet);
        p.drawImage(734, 0, mask);
    }
    saveImage(sheet.convertToFormat(QImage::Format_RGB888), t.dataDir + QStringLiteral("/b1.bmp"), "BMP");
    if (!t.previewDir.isEmpty())
        writePreview(t, sheet);
}

} // namespace artgen
