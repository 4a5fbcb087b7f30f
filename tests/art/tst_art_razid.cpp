// The RAZID sheet honours what the program relies on: its regions, masks of
// pure black and white that fit their tokens, faces and colours a player can
// tell apart (colour-blind players included), readable level plaques.
#include <QFile>
#include <QImage>
#include <QtTest>
#include <cmath>

namespace {

constexpr QRgb kBlack = 0xff000000, kWhite = 0xffffffff;

// Each call reads b4.bmp from QUIRLO_DATA_DIR afresh and converts it to RGB32, so pixel() values
// compare exactly with kBlack and kWhite.
QImage sheet()
{
    const QString path = QString::fromLocal8Bit(qgetenv("QUIRLO_DATA_DIR")) + QStringLiteral("/b4.bmp");
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Large tokens are 25 pixels square, one row per colour and one column per face from x 500: row 2,
// face 1 sits at (525, 50).
QPoint discCell(int row, int face) { return {500 + 25 * face, 25 * row}; }
// Small tokens are 12 pixels square from (500, 175): row 2, face 1 sits at (512, 199).
QPoint smallCell(int row, int face) { return {500 + 12 * face, 175 + 12 * row}; }
// Levels 1 to 4 stack down from (536, 150) in steps of 41, and later ones from (576, 0). Level 4
// is at (536, 273) and level 7 at (576, 82).
QPoint levelPicture(int level) { return level <= 4 ? QPoint(536, 150 + 41 * (level - 1)) : QPoint(576, 41 * (level - 5)); }

// sRGB -> CIELAB, optionally through a simulated colour vision deficiency
// (full deuteranopia or protanopia, after Machado, Oliveira and Fernandes 2009).
struct Lab {
    double l, a, b;
};
// Undoes the sRGB transfer curve: a 0..255 channel becomes linear light in 0..1, with 255 giving 1
// and small values on a straight segment.
double toLinear(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// A null m means normal vision. Otherwise each simulated linear channel is a row of m applied to
// the input, clamped to 0..1 because negative coefficients can push it out.
Lab lab(const double rgb[3], const double (*m)[3])
{
    double lin[3] = {toLinear(rgb[0]), toLinear(rgb[1]), toLinear(rgb[2])};
    if (m) {
        double s[3];
        for (int i = 0; i < 3; ++i)
            s[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
        std::copy(s, s + 3, lin);
    }
    // Linear sRGB to CIE XYZ, with X and Z divided by the D65 white so that white gives 1 in all
    // three.
    const double x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047;
    const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    const double z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883;
    // The CIELAB curve is a cube root above 0.008856, with a straight line below it so the slope
    // stays finite near black.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    // White comes out as L 100 with a and b 0, and black as L 0.
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
constexpr double kDeuteranopia[3][3] = {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double kProtanopia[3][3] = {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};

} // namespace

class ArtRazidTest : public QObject {
    Q_OBJECT
private slots:
    void fileAndSize();
    void masks_data();
    void masks();
    void tokensStayInsideTheirMask_data();
    void tokensStayInsideTheirMask();
    void facesDifferByAMark();
    void smallMarksReadAtOneToOne();
    void coloursStayApartForColourBlindPlayers();
    void levelPictures();
};

void ArtRazidTest::fileAndSize()
{
    QFile f(QString::fromLocal8Bit(qgetenv("QUIRLO_DATA_DIR")) + QStringLiteral("/b4.bmp"));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray head = f.read(30);
    QCOMPARE(head.left(2), QByteArray("BM"));
    QCOMPARE(int(uchar(head[28])), 24);
    const QImage s = sheet();
    // The widest region is the level pictures at x 576, 40 wide, ending at 616.
    QVERIFY(s.width() >= 616 && s.height() >= 333);
}

void ArtRazidTest::masks_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::newRow("disc mask") << QRect(500, 150, 25, 25);
    QTest::newRow("small disc mask") << QRect(500, 247, 12, 12);
}

void ArtRazidTest::masks()
{
    QFETCH(QRect, rect);
    const QImage mask = sheet().copy(rect);
    int black = 0;
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x) {
            const QRgb v = mask.pixel(x, y);
            QVERIFY2(v == kBlack || v == kWhite, qPrintable(QStringLiteral("mask pixel %1,%2").arg(x).arg(y)));
            black += v == kBlack;
        }
    QCOMPARE(mask.pixel(rect.width() / 2, rect.height() / 2), kBlack);
    QCOMPARE(mask.pixel(0, 0), kWhite);
    QCOMPARE(mask.pixel(rect.width() - 1, rect.height() - 1), kWhite);
    const int area = rect.width() * rect.height();
    // For 625 pixels, black must lie between 376 and 561; for 144 pixels, between 87 and 128. A
    // round disc covers about 79% of its square.
    QVERIFY(black > area * 6 / 10 && black < area * 9 / 10);   // round, about pi/4 of the square
}

void ArtRazidTest::tokensStayInsideTheirMask_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("25 x 25") << 25;
    QTest::newRow("12 x 12") << 12;
}

void ArtRazidTest::tokensStayInsideTheirMask()
{
    QFETCH(int, size);
    const QImage s = sheet();
    // The mask matching the token size, at the same places masks_data checks.
    const QImage mask = size == 25 ? s.copy(500, 150, 25, 25) : s.copy(500, 247, 12, 12);
    for (int row = 0; row < 6; ++row)
        for (int face = 0; face < 3; ++face) {
            const QPoint at = size == 25 ? discCell(row, face) : smallCell(row, face);
            int drawn = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const QRgb v = s.pixel(at.x() + x, at.y() + y);
                    // Outside the mask every token pixel must be pure black. Inside, more than
                    // half the square must be drawn: over 312 pixels at 25, over 72 at 12.
                    if (mask.pixel(x, y) == kWhite)
                        QVERIFY2(v == kBlack, qPrintable(QStringLiteral("row %1 face %2 at %3,%4").arg(row).arg(face).arg(x).arg(y)));
                    else
                        drawn += v != kBlack;
                }
            QVERIFY(drawn > size * size / 2);
        }
}

// The three faces of one colour differ in the middle (the mark), not just in shade.
void ArtRazidTest::facesDifferByAMark()
{
    const QImage s = sheet();
    for (int size : {25, 12}) {
        const int c = size / 2;
        // The compared square around the centre is 15 x 15 for large tokens and 7 x 7 for small
        // ones.
        const int reach = size == 25 ? 7 : 3;
        for (int row = 0; row < 6; ++row)
            for (int a = 0; a < 3; ++a)
                for (int b = a + 1; b < 3; ++b) {
                    const QPoint pa = size == 25 ? discCell(row, a) : smallCell(row, a);
                    const QPoint pb = size == 25 ? discCell(row, b) : smallCell(row, b);
                    int strong = 0;   // pixels near the centre that differ clearly
                    for (int y = c - reach; y <= c + reach; ++y)
                        for (int x = c - reach; x <= c + reach; ++x) {
                            const QRgb u = s.pixel(pa.x() + x, pa.y() + y), v = s.pixel(pb.x() + x, pb.y() + y);
                            // The summed channel difference runs 0..765, and only above 150 does a
                            // pixel count as clearly different.
                            const int d = std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v));
                            strong += d > 150;
                        }
                    // Each of a row's three face pairs needs at least 12 such pixels of 225 when
                    // large, or 4 of 49 when small.
                    QVERIFY2(strong >= (size == 25 ? 12 : 4),
                             qPrintable(QStringLiteral("size %1 row %2: faces %3 and %4 differ in %5 pixels").arg(size).arg(row).arg(a).arg(b).arg(strong)));
                }
    }
}

// The pattern picture is read at 12 pixels a disc: the ring and the dot must
// carry there by lightness alone, so every two faces of a colour differ in a
// fifth of the small mask's pixels by at least a quarter of the grey scale.
void ArtRazidTest::smallMarksReadAtOneToOne()
{
    const QImage s = sheet();
    // Pixels inside the small disc: those black in the mask at (500, 247).
    int covered = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            covered += s.pixel(500 + x, 247 + y) == kBlack;
    // Starts at covered, the most a pair can reach, so the first pair with fewer differing pixels
    // sets it.
    int fewest = covered;
    QString pair;
    for (int row = 0; row < 6; ++row)
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                const QPoint pa = smallCell(row, a), pb = smallCell(row, b);
                int differing = 0;
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 12; ++x)
                        if (s.pixel(500 + x, 247 + y) == kBlack)
                            differing += std::abs(qGray(s.pixel(pa + QPoint(x, y))) - qGray(s.pixel(pb + QPoint(x, y)))) >= 64;
                if (differing < fewest) {
                    fewest = differing;
                    pair = QStringLiteral("row %1, faces %2 and %3: %4 of %5 pixels").arg(row).arg(a).arg(b).arg(differing).arg(covered);
                }
            }
    // Printed even on success, so the margin of the closest pair stays visible.
    qInfo("closest small faces %s", qPrintable(pair));
    // With 113 covered pixels, at least 23 must differ.
    QVERIFY2(fewest * 5 >= covered, qPrintable(pair));
}

void ArtRazidTest::coloursStayApartForColourBlindPlayers()
{
    const QImage s = sheet();
    // The mean colour of each plain face, as a player sees the token.
    double mean[6][3] = {};
    for (int row = 0; row < 6; ++row) {
        const QPoint at = discCell(row, 1);
        int n = 0;
        // The mean covers the middle 13 x 13 pixels of the disc, x and y 6 to 18, 169 in all.
        for (int y = 6; y < 19; ++y)
            for (int x = 6; x < 19; ++x, ++n) {
                const QRgb v = s.pixel(at.x() + x, at.y() + y);
                mean[row][0] += qRed(v);
                mean[row][1] += qGreen(v);
                mean[row][2] += qBlue(v);
            }
        for (double &c : mean[row])
            c /= n;
    }
    // Each vision pairs a name with the matrix handed to lab(); normal vision passes none.
    const struct {
        const char *name;
        const double (*m)[3];
    } visions[] = {{"normal", nullptr}, {"deuteranopia", kDeuteranopia}, {"protanopia", kProtanopia}};
    for (const auto &vision : visions)
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b) {
                const Lab la = lab(mean[a], vision.m), lb = lab(mean[b], vision.m);
                // The straight distance in CIELAB: each of the 15 row pairs must exceed 25 under
                // all three visions.
                const double d = std::hypot(la.l - lb.l, la.a - lb.a, la.b - lb.b);
                QVERIFY2(d > 25, qPrintable(QStringLiteral("%1: rows %2 and %3 only %4 apart").arg(QLatin1String(vision.name)).arg(a).arg(b).arg(d)));
            }
}

void ArtRazidTest::levelPictures()
{
    const QImage s = sheet();
    std::vector<QImage> pics;
    for (int level = 1; level <= 10; ++level) {
        // Plaque corner (39, 40) is checked against sheet pixel (469, 310), the same corner offset
        // by (430, 270).
        const QImage pic = s.copy(QRect(levelPicture(level), QSize(40, 41)));
        // The plaque sits on the panel's own wood: its corners match the panel there.
        for (const QPoint c : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 40), QPoint(39, 40)})
            QCOMPARE(pic.pixel(c), s.pixel(c + QPoint(430, 270)));
        // Dark ink of the number in the middle of a light face.
        int ink = 0;
        // The ink box is x 8..31, y 12..28, 408 pixels, of which more than 15 must be darker than
        // grey 60.
        for (int y = 12; y < 29; ++y)
            for (int x = 8; x < 32; ++x)
                ink += qGray(pic.pixel(x, y)) < 60;
        QVERIFY2(ink > 15, qPrintable(QStringLiteral("level %1: %2 dark pixels").arg(level).arg(ink)));
        QVERIFY(qGray(pic.pixel(20, 10)) > 180);   // the light face above the number
        // Each plaque must differ from every earlier one: 45 comparisons over ten levels.
        for (const QImage &other : pics)
            QVERIFY(other != pic);
        pics.push_back(pic);
    }
}

QTEST_MAIN(ArtRazidTest)
#include "tst_art_razid.moc"
