// The drawn pictures honour what the program relies on: the DUREV sheet's
// layout and mask, the clock's dot matrix, the toolbar picture sizes.
#include <QFile>
#include <QImage>
#include <QtMath>
#include <QtTest>

namespace {

// Sheets such as b1.bmp come from the QUIRLO_DATA_DIR environment variable at run time; imageFile
// joins onto the QUIRLO_IMAGES_DIR path fixed at build time.
QString dataFile(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("QUIRLO_DATA_DIR")) + QLatin1Char('/') + name;
}

QString imageFile(const QString &name) { return QStringLiteral(QUIRLO_IMAGES_DIR "/") + name; }

// Converting to RGB32 makes pixel() return 0xffRRGGBB whatever the file's format, so exact
// comparisons with kBlack and kWhite hold. A failed load only warns and comes back null, and
// callers then fail on its size or isNull check.
QImage load(const QString &path)
{
    QImage img(path);
    if (img.isNull())
        qWarning("cannot load %s", qPrintable(path));
    return img.convertToFormat(QImage::Format_RGB32);
}

// Opaque alpha, to match what pixel() gives for an RGB32 image.
constexpr QRgb kBlack = 0xff000000, kWhite = 0xffffffff;

} // namespace

class ArtTest : public QObject {
    Q_OBJECT
private slots:
    void durevSheetLayout();
    void durevDialsStayInsideMask();
    void durevPointerAngles();
    void digitStrip_data();
    void digitStrip();
    void pictureSizes_data();
    void pictureSizes();
};

void ArtTest::durevSheetLayout()
{
    QFile f(dataFile(QStringLiteral("b1.bmp")));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    // Thirty bytes reach the 14-byte file header and the info header up to its bit-count field at
    // offset 28, which must say 24.
    const QByteArray head = f.read(30);
    QCOMPARE(head.left(2), QByteArray("BM"));
    QCOMPARE(int(uchar(head[28])), 24);   // bits per pixel
    const QImage sheet = load(f.fileName());
    // The mask square ends at 734 + 78 = 812, so the width must reach that.
    QVERIFY(sheet.width() >= 812 && sheet.height() >= 333);

    // The mask: only black and white, a filled round outline.
    const QImage mask = sheet.copy(734, 0, 78, 78);
    int black = 0;
    for (int y = 0; y < 78; ++y)
        for (int x = 0; x < 78; ++x) {
            const QRgb v = mask.pixel(x, y);
            QVERIFY2(v == kBlack || v == kWhite, qPrintable(QStringLiteral("mask pixel %1,%2").arg(x).arg(y)));
            black += v == kBlack;
        }
    // Inside is black and outside white: the centre (39, 39) must be black and the corner white.
    QCOMPARE(mask.pixel(39, 39), kBlack);
    QCOMPARE(mask.pixel(0, 0), kWhite);
    // Of 6084 pixels, between 3651 and 4866 must be black; a full disc would be about 4778.
    QVERIFY(black > 78 * 78 * 3 / 5 && black < 78 * 78 * 4 / 5);   // about pi/4 of the square
}

void ArtTest::durevDialsStayInsideMask()
{
    const QImage sheet = load(dataFile(QStringLiteral("b1.bmp")));
    QVERIFY(!sheet.isNull());
    const QImage mask = sheet.copy(734, 0, 78, 78);
    for (int d = 0; d < 12; ++d) {
        // Twelve dials lie in three columns of four: d / 4 picks the column and d % 4 the row, so
        // dial 6 sits at (578, 156).
        const QImage img = sheet.copy(500 + 78 * (d / 4), 78 * (d % 4), 78, 78);
        int drawn = 0;
        for (int y = 0; y < 78; ++y)
            for (int x = 0; x < 78; ++x) {
                // Wherever the mask is white the dial must be pure black, and inside it more than
                // 3000 pixels must carry something.
                if (mask.pixel(x, y) == kWhite)
                    QVERIFY2(img.pixel(x, y) == kBlack,
                             qPrintable(QStringLiteral("dial %1 at %2,%3").arg(d).arg(x).arg(y)));
                else
                    drawn += img.pixel(x, y) != kBlack;
            }
        QVERIFY(drawn > 3000);
    }
}

// Position d points (d + 1) * 30 degrees clockwise from up: the red pointer's
// pixels between hub and marker ring lie in that direction.
void ArtTest::durevPointerAngles()
{
    const QImage sheet = load(dataFile(QStringLiteral("b1.bmp")));
    QVERIFY(!sheet.isNull());
    for (int d = 0; d < 12; ++d) {
        const QImage img = sheet.copy(500 + 78 * (d / 4), 78 * (d % 4), 78, 78);
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < 78; ++y)
            for (int x = 0; x < 78; ++x) {
                // Offsets from the centre (39, 39), taken at pixel centres; y grows downward.
                const double dx = x + 0.5 - 39, dy = y + 0.5 - 39;
                const double r = std::hypot(dx, dy);
                const QRgb v = img.pixel(x, y);
                // Only clearly red pixels in the ring between radius 7 and 17 count, and their
                // offsets are summed into one direction.
                if (r > 7 && r < 17 && qRed(v) > 140 && qGreen(v) < 90 && qBlue(v) < 90) {
                    sx += dx;
                    sy += dy;
                    ++n;
                }
            }
        QVERIFY2(n > 10, qPrintable(QStringLiteral("no pointer on dial %1").arg(d)));
        // With y pointing down, atan2(sx, -sy) measures clockwise from up: a pointer straight up
        // gives sx 0 and sy negative, so angle 0; one to the right gives 90.
        double angle = qRadiansToDegrees(std::atan2(sx, -sy));   // clockwise from up
        if (angle < 0)
            angle += 360;
        // The modulo turns dial 11 into 0 degrees rather than 360.
        const double want = ((d + 1) % 12) * 30.0;
        double diff = std::fabs(angle - want);
        // Differences wrap round the circle: 355 against 0 counts as 5.
        diff = std::min(diff, 360 - diff);
        QVERIFY2(diff < 8, qPrintable(QStringLiteral("dial %1 points at %2").arg(d).arg(angle)));
    }
}

void ArtTest::digitStrip_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("dots");
    const char *const rows[11] = {
        ".##. #..# #..# #..# #..# #..# .##.", "..#. .##. #.#. ..#. ..#. ..#. ..#.",
        ".##. #..# ...# ..#. .#.. #... ####", ".##. #..# ...# ..#. ...# #..# .##.",
        "#... #... #... #.#. #### ..#. ..#.", "#### #... ###. ...# ...# #..# .##.",
        ".##. #..# #... ###. #..# #..# .##.", "#### ...# ...# ..#. ..#. .#.. .#..",
        ".##. #..# #..# .##. #..# #..# .##.", ".##. #..# #..# .### ...# #..# .##.",
        ".... .... .... .... .... .... ....",
    };
    // Each row string has seven groups of four, one per dot row. Without spaces it is 28
    // characters, read row by row, four dots wide. Cell 10 is named blank and the others by their
    // number.
    for (int c = 0; c < 11; ++c)
        QTest::addRow("%s", c == 10 ? "blank" : qPrintable(QString::number(c)))
            << c << QString::fromLatin1(rows[c]).remove(QLatin1Char(' '));
}

void ArtTest::digitStrip()
{
    QFETCH(int, cell);
    QFETCH(QString, dots);
    const QImage strip = load(imageFile(QStringLiteral("digits.png")));
    // Eleven cells of 11 x 20 pixels make the 121-pixel width.
    QCOMPARE(strip.size(), QSize(121, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 11; ++x) {
            QRgb want = kBlack;   // the lines between the dots
            // Each dot is 2 x 2 pixels followed by a one-pixel line, so a pixel belongs to a dot
            // unless x % 3 or y % 3 is 2. Example: x 4, y 7 is dot column 1, dot row 2, character
            // 2 * 4 + 1 = 9; '#' means bright green, anything else dim green.
            if (x % 3 != 2 && y % 3 != 2)
                want = dots[(y / 3) * 4 + x / 3] == QLatin1Char('#') ? qRgb(0, 255, 0) : qRgb(0, 64, 0);
            QVERIFY2(strip.pixel(11 * cell + x, y) == want,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(11 * cell + x).arg(y)));
        }
}

void ArtTest::pictureSizes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    // Expected sizes, as paths under the images directory: backdrop, splash, six square icons and
    // fifteen button pictures.
    QTest::newRow("backdrop") << "backdrop.png" << QSize(320, 200);
    QTest::newRow("splash") << "splash.png" << QSize(200, 150);
    for (int s : {16, 32, 48, 64, 128, 256})
        QTest::addRow("icon%d", s) << QStringLiteral("icon%1.png").arg(s) << QSize(s, s);
    const struct { const char *name; int w, h; } buttons[] = {
        {"mix", 36, 18}, {"option", 18, 18}, {"pause", 18, 18}, {"sound", 32, 16},
        {"music", 32, 16}, {"best", 18, 18}, {"exit", 18, 18}, {"durev", 20, 20},
        {"zeduzi", 20, 20}, {"rode", 20, 20}, {"razid", 20, 20}, {"tongue", 15, 15},
        {"help", 18, 18}, {"info", 18, 18}, {"zintar", 26, 20},
    };
    for (const auto &b : buttons)
        QTest::addRow("%s", b.name) << QStringLiteral("buttons/%1.png").arg(QLatin1String(b.name))
                                    << QSize(b.w, b.h);
}

void ArtTest::pictureSizes()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    // Loaded without load(), so the file's own format and alpha survive for the icon check.
    const QImage img(imageFile(file));
    QVERIFY2(!img.isNull(), qPrintable(file));
    QCOMPARE(img.size(), size);
    // Icons need an alpha channel and a fully transparent top-right pixel.
    if (file.startsWith(QLatin1String("icon"))) {
        QVERIFY(img.hasAlphaChannel());
        QCOMPARE(qAlpha(img.pixel(size.width() - 1, 0)), 0);
    }
    if (file.startsWith(QLatin1String("buttons/"))) {
        // The bottom-left pixel is the see-through key: the picture must leave
        // some of its ground in that colour and must not be all key.
        const QRgb key = img.pixel(0, size.height() - 1);
        int keys = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                keys += img.pixel(x, y) == key;
        // For an 18 x 18 button, between 2 and 242 of its 324 pixels may be the key colour.
        QVERIFY(keys > 1 && keys < size.width() * size.height() * 3 / 4);
    }
}

// The tests run under a QCoreApplication: images are read, but no window is made.
QTEST_GUILESS_MAIN(ArtTest)
#include "tst_art.moc"
