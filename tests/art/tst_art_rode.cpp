// The RODE sheet "b3.bmp" honours what the drawing code relies on: its size
// and depth, masks of pure black and white, plates and buttons black outside
// their masks, a keep mask that is the union of the plate's frames and stays
// clear of every neighbour, and 42 button kinds that stay apart for red-green
// colour blindness too, and by their marks alone within one colour.
#include <QFile>
#include <QImage>
#include <QtTest>
#include <cmath>

namespace {

constexpr QRgb kBlack = 0xff000000, kWhite = 0xffffffff;

QImage loadSheet()
{
    const QString path = QString::fromLocal8Bit(qgetenv("QUIRLO_DATA_DIR")) + QStringLiteral("/b3.bmp");
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QString at(int x, int y) { return QStringLiteral("%1,%2").arg(x).arg(y); }

// Colours as a deuteranope or protanope sees them (Viénot, Brettel and
// Mollon 1999, in linear RGB), back in 0..255.
std::array<double, 3> simulate(QRgb c, bool protan)
{
    auto lin = [](int v) { const double s = v / 255.0; return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    const double r = lin(qRed(c)), g = lin(qGreen(c)), b = lin(qBlue(c));
    double rr, gg, bb;
    if (protan) {
        rr = 0.11238 * r + 0.88762 * g;
        gg = rr;
        bb = 0.00401 * r - 0.00401 * g + b;
    } else {
        rr = 0.29275 * r + 0.70725 * g;
        gg = rr;
        bb = -0.02234 * r + 0.02234 * g + b;
    }
    auto gam = [](double v) { v = std::clamp(v, 0.0, 1.0); return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055); };
    return {gam(rr), gam(gg), gam(bb)};
}

} // namespace

class ArtRodeTest : public QObject {
    Q_OBJECT
    QImage sheet;

private slots:
    void initTestCase();
    void masksAreBlackAndWhite_data();
    void masksAreBlackAndWhite();
    void picturesBlackOutsideTheirMasks();
    void keepMaskIsTheSweptArea();
    void buttonKindsStayApart_data();
    void buttonKindsStayApart();
    void marksTellOneColourApart_data();
    void marksTellOneColourApart();
    void noMarkIsAnotherTurned();
    void settingPicturesDiffer();
};

void ArtRodeTest::initTestCase()
{
    QFile f(QString::fromLocal8Bit(qgetenv("QUIRLO_DATA_DIR")) + QStringLiteral("/b3.bmp"));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray head = f.read(30);
    QCOMPARE(head.left(2), QByteArray("BM"));
    QCOMPARE(int(uchar(head[28])), 24);
    sheet = loadSheet();
    QVERIFY(sheet.width() >= 682 && sheet.height() >= 375);
}

void ArtRodeTest::masksAreBlackAndWhite_data()
{
    QTest::addColumn<QRect>("region");
    for (int b = 0; b < 4; ++b)
        QTest::addRow("frame %d", b) << QRect(575, 75 * b, 75, 75);
    QTest::newRow("keep") << QRect(500, 300, 75, 75);
    QTest::newRow("cut") << QRect(575, 300, 75, 75);
    QTest::newRow("button") << QRect(0, 333, 16, 16);
}

void ArtRodeTest::masksAreBlackAndWhite()
{
    QFETCH(QRect, region);
    int black = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb v = sheet.pixel(x, y);
            QVERIFY2(v == kBlack || v == kWhite, qPrintable(at(x, y)));
            black += v == kBlack;
        }
    // Neither empty nor full.
    QVERIFY(black > 0 && black < region.width() * region.height());
}

void ArtRodeTest::picturesBlackOutsideTheirMasks()
{
    for (int b = 0; b < 4; ++b) {
        int drawn = 0;
        for (int v = 0; v < 75; ++v)
            for (int u = 0; u < 75; ++u) {
                const QRgb pic = sheet.pixel(500 + u, 75 * b + v);
                if (sheet.pixel(575 + u, 75 * b + v) == kWhite)
                    QVERIFY2(pic == kBlack, qPrintable(QStringLiteral("frame %1 at %2").arg(b).arg(at(u, v))));
                else
                    drawn += pic != kBlack;
            }
        QVERIFY(drawn > 3000);   // a plate of about 35 pixels' radius, not a blank
    }
    for (int k = 0; k < 42; ++k)
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 16; ++u)
                if (sheet.pixel(u, 333 + v) == kWhite)
                    QVERIFY2(sheet.pixel(650 + 16 * (k / 21) + u, 16 * (k % 21) + v) == kBlack,
                             qPrintable(QStringLiteral("kind %1 at %2").arg(k).arg(at(u, v))));
}

void ArtRodeTest::keepMaskIsTheSweptArea()
{
    auto keep = [&](int u, int v) {
        return u >= 0 && v >= 0 && u < 75 && v < 75 && sheet.pixel(500 + u, 300 + v) == kWhite;
    };
    for (int v = 0; v < 75; ++v)
        for (int u = 0; u < 75; ++u) {
            QCOMPARE(sheet.pixel(575 + u, 300 + v), keep(u, v) ? kBlack : kWhite);
            bool covered = false;
            for (int b = 0; b < 4; ++b)
                covered = covered || sheet.pixel(575 + u, 75 * b + v) == kBlack;
            QVERIFY2(keep(u, v) == covered, qPrintable(at(u, v)));
            // A neighbour's swept area, one edge step away, never overlaps.
            for (const QPoint d : {QPoint(0, 72), QPoint(62, 36), QPoint(62, -36)})
                QVERIFY2(!(keep(u, v) && keep(u - d.x(), v - d.y())), qPrintable(at(u, v)));
        }
}

// Any two kinds differ clearly, in full colour and as seen with either
// red-green colour blindness: enough pixels of the face differ plainly.
void ArtRodeTest::buttonKindsStayApart_data()
{
    QTest::addColumn<int>("vision");   // 0 full colour, 1 deuteranope, 2 protanope
    QTest::newRow("full colour") << 0;
    QTest::newRow("deuteranope") << 1;
    QTest::newRow("protanope") << 2;
}

void ArtRodeTest::buttonKindsStayApart()
{
    QFETCH(int, vision);
    std::vector<std::vector<std::array<double, 3>>> seen(42);
    for (int k = 0; k < 42; ++k)
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 16; ++u) {
                if (sheet.pixel(u, 333 + v) != kBlack)
                    continue;
                const QRgb c = sheet.pixel(650 + 16 * (k / 21) + u, 16 * (k % 21) + v);
                seen[k].push_back(vision == 0 ? std::array<double, 3>{double(qRed(c)), double(qGreen(c)), double(qBlue(c))}
                                              : simulate(c, vision == 2));
            }
    // Pixels that differ plainly (a mark, or the whole cap in another colour).
    int closest = 1 << 30;
    QString pair;
    for (int a = 0; a < 42; ++a)
        for (int b = a + 1; b < 42; ++b) {
            int differing = 0;
            for (std::size_t i = 0; i < seen[a].size(); ++i) {
                double d = 0;
                for (int ch = 0; ch < 3; ++ch)
                    d += std::abs(seen[a][i][ch] - seen[b][i][ch]);
                differing += d >= 90.0;
            }
            if (differing < closest) {
                closest = differing;
                pair = QStringLiteral("kinds %1 and %2: %3 pixels").arg(a).arg(b).arg(differing);
            }
        }
    qInfo("closest pair %s", qPrintable(pair));
    QVERIFY2(closest >= 8, qPrintable(pair));
}

// A shuffle often puts two kinds of one colour on the board; then the marks
// alone must part them, in lightness, so colour vision plays no part: every
// two kinds of a colour differ in a fifth of the button's pixels by at least
// a quarter of the grey scale.
void ArtRodeTest::marksTellOneColourApart_data()
{
    QTest::addColumn<int>("colour");
    for (int c = 0; c < 7; ++c)
        QTest::addRow("colour %d (kinds %d-%d)", c, 6 * c, 6 * c + 5) << c;
}

void ArtRodeTest::marksTellOneColourApart()
{
    QFETCH(int, colour);
    auto grey = [&](int kind, int u, int v) { return qGray(sheet.pixel(650 + 16 * (kind / 21) + u, 16 * (kind % 21) + v)); };
    int covered = 0;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u)
            covered += sheet.pixel(u, 333 + v) == kBlack;
    int fewest = covered;
    QString pair;
    for (int a = 6 * colour; a < 6 * colour + 6; ++a)
        for (int b = a + 1; b < 6 * colour + 6; ++b) {
            int differing = 0;
            for (int v = 0; v < 16; ++v)
                for (int u = 0; u < 16; ++u)
                    if (sheet.pixel(u, 333 + v) == kBlack)
                        differing += std::abs(grey(a, u, v) - grey(b, u, v)) >= 64;
            if (differing < fewest) {
                fewest = differing;
                pair = QStringLiteral("kinds %1 and %2: %3 of %4 pixels (%5 %)")
                           .arg(a).arg(b).arg(differing).arg(covered).arg(100.0 * differing / covered, 0, 'f', 1);
            }
        }
    qInfo("closest pair %s", qPrintable(pair));
    QVERIFY2(fewest * 5 >= covered, qPrintable(pair));
}

// A plate turns in steps of 60 degrees and the eye turns a shape more
// freely, so a mark that is another one turned (a plus and a cross) reads as
// the same: each mark, turned in 15 degree steps about the button's centre,
// still differs from every other in a fifth of the button's pixels. A mark
// is where a kind's grey differs from the plain kind of its colour by 64.
void ArtRodeTest::noMarkIsAnotherTurned()
{
    auto grey = [&](int kind, int u, int v) { return qGray(sheet.pixel(650 + 16 * (kind / 21) + u, 16 * (kind % 21) + v)); };
    auto inMask = [&](int u, int v) { return u >= 0 && v >= 0 && u < 16 && v < 16 && sheet.pixel(u, 333 + v) == kBlack; };
    int covered = 0;
    for (int v = 0; v < 16; ++v)
        for (int u = 0; u < 16; ++u)
            covered += inMask(u, v);
    int fewest = covered;
    QString pair;
    for (int colour = 0; colour < 7; ++colour) {
        const int plain = 6 * colour;
        auto marked = [&](int kind, int u, int v) { return inMask(u, v) && std::abs(grey(kind, u, v) - grey(plain, u, v)) >= 64; };
        for (int a = plain + 1; a < plain + 6; ++a)
            for (int b = plain + 1; b < plain + 6; ++b) {
                if (a == b)
                    continue;
                for (int turn = 15; turn < 360; turn += 15) {
                    const double r = turn * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
                    int differing = 0;
                    for (int v = 0; v < 16; ++v)
                        for (int u = 0; u < 16; ++u) {
                            if (!inMask(u, v))
                                continue;
                            const double x = u + 0.5 - 8.0, y = v + 0.5 - 8.0;
                            const int su = int(std::floor(cs * x + sn * y + 8.0)), sv = int(std::floor(-sn * x + cs * y + 8.0));
                            differing += marked(a, u, v) != marked(b, su, sv);
                        }
                    if (differing < fewest) {
                        fewest = differing;
                        pair = QStringLiteral("kind %1 and kind %2 turned %3 degrees: %4 of %5 pixels")
                                   .arg(a).arg(b).arg(turn).arg(differing).arg(covered);
                    }
                }
            }
    }
    qInfo("closest turned pair %s", qPrintable(pair));
    QVERIFY2(fewest * 5 >= covered, qPrintable(pair));
}

void ArtRodeTest::settingPicturesDiffer()
{
    QSet<QByteArray> seen;
    auto bytes = [&](QRect r) {
        const QImage img = sheet.copy(r);
        return QByteArray(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes());
    };
    for (int l = 0; l < 4; ++l)
        seen.insert(bytes(QRect(16 + 30 * l, 333, 30, 30)));
    for (int m = 0; m < 5; ++m)
        seen.insert(bytes(QRect(136 + 20 * m, 333, 20, 30)));
    QCOMPARE(seen.size(), 9);
}

QTEST_MAIN(ArtRodeTest)
#include "tst_art_rode.moc"
