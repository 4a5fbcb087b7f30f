// The ZEDUZI sheet honours what the game relies on: its size and depth, a
// black-and-white mask, balls black outside it, and platform tiles in the
// colours of each level's goal that fit the board they are stamped into.
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

constexpr QRgb kBlack = 0xff000000, kWhite = 0xffffffff;
constexpr int kCell = 35, kBall = 23;

const QPoint kSeats[13] = {{190, 22}, {126, 58}, {252, 58}, {126, 130}, {252, 130}, {64, 167}, {190, 167},
                           {315, 167}, {64, 239}, {190, 239}, {315, 239}, {126, 275}, {252, 275}};
const int kSolved[4][13] = {
    {3, 3, 3, 12, 12, 2, 12, 1, 2, 12, 1, 2, 1},
    {2, 2, 2, 4, 6, 1, 12, 3, 1, 5, 3, 1, 3},
    {1, 9, 7, 12, 12, 5, 12, 11, 3, 12, 2, 10, 6},
    {4, 10, 13, 1, 2, 6, 12, 8, 11, 3, 5, 9, 7},
};

QString sheetPath()
{
    return QString::fromLocal8Bit(qgetenv("QUIRLO_DATA_DIR")) + QStringLiteral("/b2.bmp");
}

struct Mean {
    double r = 0, g = 0, b = 0;
    double distance(const Mean &o) const { return (r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b); }
};

// The mean colour of the pixels of `img` between `inner` and `radius` from (cx, cy).
Mean meanInRing(const QImage &img, double cx, double cy, double inner, double radius)
{
    Mean m;
    int n = 0;
    for (int y = int(cy - radius); y <= int(cy + radius); ++y)
        for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
            const double d2 = (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy);
            if (d2 < inner * inner || d2 > radius * radius)
                continue;
            const QRgb v = img.pixel(x, y);
            m.r += qRed(v);
            m.g += qGreen(v);
            m.b += qBlue(v);
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

} // namespace

class ArtZeduziTest : public QObject {
    Q_OBJECT
    QImage sheet;

private slots:
    void initTestCase();
    void maskIsBlackAndWhite();
    void ballsAreBlackOutsideTheMask();
    void tilesShowTheLevelsColours_data();
    void tilesShowTheLevelsColours();
    void tilesFitTheBoard();
    void levelPicturesDiffer();
};

void ArtZeduziTest::initTestCase()
{
    QFile f(sheetPath());
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray head = f.read(30);
    QCOMPARE(head.left(2), QByteArray("BM"));
    QCOMPARE(int(uchar(head[28])), 24);   // bits per pixel
    sheet = QImage(sheetPath()).convertToFormat(QImage::Format_RGB32);
    QVERIFY(sheet.width() >= 545 && sheet.height() >= 496);
}

void ArtZeduziTest::maskIsBlackAndWhite()
{
    int black = 0;
    for (int y = 0; y < kBall; ++y)
        for (int x = 0; x < kBall; ++x) {
            const QRgb v = sheet.pixel(299 + x, 473 + y);
            QVERIFY2(v == kBlack || v == kWhite, qPrintable(QStringLiteral("mask pixel %1,%2").arg(x).arg(y)));
            black += v == kBlack;
        }
    // A round ball: the middle covered, the corners not.
    QCOMPARE(sheet.pixel(299 + 11, 473 + 11), kBlack);
    for (const QPoint c : {QPoint(0, 0), QPoint(22, 0), QPoint(0, 22), QPoint(22, 22)})
        QCOMPARE(sheet.pixel(299 + c.x(), 473 + c.y()), kWhite);
    QVERIFY2(black > 300 && black < 480, qPrintable(QString::number(black)));
}

void ArtZeduziTest::ballsAreBlackOutsideTheMask()
{
    for (int c = 0; c < 13; ++c) {
        int lit = 0;
        for (int y = 0; y < kBall; ++y)
            for (int x = 0; x < kBall; ++x) {
                const QRgb v = sheet.pixel(kBall * c + x, 473 + y);
                if (sheet.pixel(299 + x, 473 + y) == kWhite)
                    QVERIFY2(v == kBlack, qPrintable(QStringLiteral("ball %1 at %2,%3").arg(c + 1).arg(x).arg(y)));
                else
                    lit += v != kBlack;
            }
        QVERIFY2(lit > 250, qPrintable(QStringLiteral("ball %1 is mostly black").arg(c + 1)));
    }
}

void ArtZeduziTest::tilesShowTheLevelsColours_data()
{
    QTest::addColumn<int>("level");
    for (int level = 1; level <= 4; ++level)
        QTest::addRow("level %d", level) << level;
}

// The middle of each tile, where the ball rests, must be nearer to the ball
// of the goal's colour than to any other ball (its body round the printed
// symbol).
void ArtZeduziTest::tilesShowTheLevelsColours()
{
    QFETCH(int, level);
    Mean balls[13];
    for (int c = 0; c < 13; ++c)
        balls[c] = meanInRing(sheet, kBall * c + 11.0, 473 + 11.0, 5.5, 9.0);
    for (int i = 0; i < 13; ++i) {
        const Mean tile = meanInRing(sheet, kCell * i + 17.5, 333 + kCell * (level - 1) + 17.5, 0, 9.0);
        int nearest = 0;
        for (int c = 1; c < 13; ++c)
            if (tile.distance(balls[c]) < tile.distance(balls[nearest]))
                nearest = c;
        QVERIFY2(nearest + 1 == kSolved[level - 1][i],
                 qPrintable(QStringLiteral("seat %1 looks like colour %2, not %3").arg(i).arg(nearest + 1).arg(kSolved[level - 1][i])));
    }
}

// A tile's edge is the board it replaces, so stamping leaves no seam.
void ArtZeduziTest::tilesFitTheBoard()
{
    for (int level = 1; level <= 4; ++level)
        for (int i = 0; i < 13; ++i)
            for (int k = 0; k < kCell; ++k)
                for (const QPoint e : {QPoint(k, 0), QPoint(0, k), QPoint(k, kCell - 1), QPoint(kCell - 1, k)}) {
                    const QRgb tile = sheet.pixel(kCell * i + e.x(), 333 + kCell * (level - 1) + e.y());
                    const QRgb board = sheet.pixel(kSeats[i] + e);
                    QVERIFY2(tile == board, qPrintable(QStringLiteral("level %1 seat %2 edge %3,%4").arg(level).arg(i).arg(e.x()).arg(e.y())));
                }
}

void ArtZeduziTest::levelPicturesDiffer()
{
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            QVERIFY(sheet.copy(500, 50 * a, 45, 50) != sheet.copy(500, 50 * b, 45, 50));
}

QTEST_MAIN(ArtZeduziTest)
#include "tst_art_zeduzi.moc"
