/*
 * Tests for Bitmap: raster transfers with Copy, And and Or, lines, fills, text, change reporting
 * and the BMP loader. Transfers are checked pixel by pixel against a reference computed from a
 * copy taken before the call. They run on four-byte bitmaps and on three-byte ones made by saving
 * and reloading through loadBmp. BMP files are built in memory by makeBmp from a BmpShape whose
 * colour for each pixel is known in advance, so every depth, packing and row order can be loaded
 * and compared. Several tests install the change hook to check that one rectangle, or none, is
 * reported per operation.
 */
#include "platform/graphics/Bitmap.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace quirlo;

// Registered so Rop can be a column in transfer_data.
Q_DECLARE_METATYPE(quirlo::Rop)

namespace {

// Every pixel different, so a shifted or mirrored copy shows.
Bitmap patterned(int w, int h, QRgb base)
{
    // Each pixel is base XOR (x in the red byte, y in the green byte, x*7+y*13 in the blue); e.g.
    // (2,1) on 0xff3c96a5 gives 0xff3e97be.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, base ^ (QRgb(x) << 16 | QRgb(y) << 8 | QRgb(x * 7 + y * 13)));
    return b;
}

// The same picture as a loaded one, which keeps three bytes a pixel.
Bitmap packed(const Bitmap &b)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    Bitmap p;
    // Saved as RGB888 and reloaded with loadBmp so the result has the loader's three-byte format;
    // if either step fails, the whole test run is aborted.
    if (!b.image().convertToFormat(QImage::Format_RGB888).save(path, "BMP") || !p.loadBmp(path))
        qFatal("cannot make a loaded copy");
    return p;
}

QRgb combine(Rop rop, QRgb d, QRgb s)
{
    switch (rop) {
    // Every expected result is opaque: the alpha byte is forced on whatever the inputs hold, as
    // spriteCompose shows with its alpha-zero background reading back as 0xff.
    case Rop::Copy: return s | 0xff000000;
    case Rop::And: return (d & s) | 0xff000000;
    case Rop::Or: return d | s | 0xff000000;
    }
    return 0;
}

// Lists the pixels equal to ink as "x,y" joined by spaces, in row-major order, which is the form
// line_data's expectations take.
QString pixelsOf(const Bitmap &b, QRgb ink)
{
    QStringList out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == ink)
                out << QStringLiteral("%1,%2").arg(x).arg(y);
    return out.join(u' ');
}

// Bounding box of every pixel that differs from ground; stays an empty rect when the picture holds
// no ink.
QRect inkBox(const Bitmap &b, QRgb ground)
{
    QRect box;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != ground)
                box |= QRect(x, y, 1, 1);
    return box;
}


// A small BMP written byte by byte, so every depth and packing can be tried
// without committed picture files. Pixel (x, y) gets colour(x, y).
struct BmpShape {
    int bpp = 24;
    int compression = 0;   // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields (16-bit 5-6-5)
    bool topDown = false;
    int w = 8, h = 4;
};

// A fixed colour for each palette index, so the loaded picture can be checked without reading the
// palette back.
QRgb paletteEntry(int i) { return qRgb((i * 37 + 5) & 0xff, (i * 71 + 11) & 0xff, (i * 13 + 200) & 0xff); }
// Cycles through at most 16 indices, fewer when the depth allows fewer; e.g. 4-bit (5,3) gives
// (5+9)%16 = 14, and 1-bit gives (x+3y)%2.
int paletteIndex(const BmpShape &b, int x, int y) { return (x + 3 * y) % std::min(16, 1 << b.bpp); }

QRgb expectedColour(const BmpShape &b, int x, int y)
{
    if (b.bpp <= 8)
        return paletteEntry(paletteIndex(b, x, y));
    // Each channel is 0 or 255, so both the 5-5-5 and 5-6-5 encodings keep it exactly in their top
    // bits.
    if (b.bpp == 16)   // channels full or empty
        return qRgb((x & 1) ? 255 : 0, (y & 1) ? 255 : 0, (x + y) % 3 == 0 ? 255 : 0);
    // Red and green follow x and y; with the default 8x4 shape the largest values are 140 and 90,
    // so nothing overflows a byte.
    return qRgb(x * 20, y * 30, 99);
}

// Little-endian, as BMP stores its fields.
void put16(QByteArray &a, int v) { a.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); }
// Writes the low 32 bits little-endian; a negative height such as -4 becomes 0xfffffffc through
// the masks.
void put32(QByteArray &a, qint64 v) { put16(a, int(v & 0xffff)); put16(a, int((v >> 16) & 0xffff)); }

QByteArray pixelRow(const BmpShape &b, int y)
{
    QByteArray row;
    // Indices of 8 bits or fewer are packed most significant first; a partly filled last byte is
    // shifted up into its high bits.
    if (b.bpp <= 8) {
        int acc = 0, bits = 0;
        for (int x = 0; x < b.w; ++x) {
            acc = (acc << b.bpp) | paletteIndex(b, x, y);
            bits += b.bpp;
            // E.g. at 4 bits, every second pixel brings bits to 8 and one byte is emitted.
            if (bits == 8) { row.append(char(acc)); acc = bits = 0; }
        }
        if (bits)
            row.append(char(acc << (8 - bits)));
    } else {
        for (int x = 0; x < b.w; ++x) {
            const QRgb c = expectedColour(b, x, y);
            if (b.bpp == 16) {
                // Field-coded 16-bit uses 5-6-5 channels and plain 16-bit uses 5-5-5; both keep
                // the top bits of each channel.
                const int v = b.compression == 3
                    ? (qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3
                    : (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3;
                put16(row, v);
            } else {
                // Channels go in blue, green, red order; 32-bit adds a fourth zero byte.
                row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
                if (b.bpp == 32)
                    row.append(char(0));
            }
        }
    }
    // Every row is padded to a multiple of four bytes; e.g. 5 pixels at 24 bits is 15 bytes,
    // padded to 16, and 8 pixels at 1 bit is one byte, padded to 4.
    while (row.size() % 4)
        row.append(char(0));
    return row;
}

// RLE rows: three pixels in absolute mode, the rest as runs of one.
QByteArray rleRow(const BmpShape &b, int y)
{
    QByteArray r;
    const bool four = b.compression == 2;
    // A zero followed by a count starts an absolute run of that many pixels, here 3.
    r.append(char(0)).append(char(3));
    if (four) {
        // RLE4 packs two indices per byte, so three pixels take two bytes with the last nibble
        // zero.
        r.append(char(paletteIndex(b, 0, y) << 4 | paletteIndex(b, 1, y)));
        r.append(char(paletteIndex(b, 2, y) << 4));
    } else {
        for (int x = 0; x < 3; ++x)
            r.append(char(paletteIndex(b, x, y)));
        // RLE8 absolute runs must fill an even number of bytes, so the three indices get one zero
        // byte of padding.
        r.append(char(0));
    }
    // Each remaining pixel is a run of count 1 followed by its index; in RLE4 the index sits in
    // the high nibble.
    for (int x = 3; x < b.w; ++x)
        r.append(char(1)).append(char(four ? paletteIndex(b, x, y) << 4 : paletteIndex(b, x, y)));
    // Zero, zero ends the row.
    r.append(char(0)).append(char(0));
    return r;
}

QByteArray makeBmp(const BmpShape &b)
{
    QByteArray pixels;
    for (int i = 0; i < b.h; ++i) {
        // Rows go in bottom-up order unless topDown, in which case the header carries a negative
        // height.
        const int y = b.topDown ? i : b.h - 1 - i;
        pixels += b.compression == 1 || b.compression == 2 ? rleRow(b, y) : pixelRow(b, y);
    }
    // Zero, one after the last row ends an RLE picture.
    if (b.compression == 1 || b.compression == 2)
        pixels.append(char(0)).append(char(1));
    QByteArray extra;
    // A palette of 2^bpp entries, four bytes each in blue, green, red, zero order.
    if (b.bpp <= 8)
        for (int i = 0; i < (1 << b.bpp); ++i)
            extra.append(char(qBlue(paletteEntry(i)))).append(char(qGreen(paletteEntry(i))))
                .append(char(qRed(paletteEntry(i)))).append(char(0));
    // Bit-field pictures carry three 32-bit masks after the header, here red, green and blue for
    // 5-6-5.
    if (b.compression == 3) {
        put32(extra, 0xf800);
        put32(extra, 0x07e0);
        put32(extra, 0x001f);
    }
    // Pixel data begins after the 14-byte file header, the 40-byte info header and the palette or
    // masks; e.g. plain 24-bit 8x4 has offBits 54 and 96 bytes of pixels, 150 bytes in all.
    const int offBits = 14 + 40 + int(extra.size());
    QByteArray f("BM");
    put32(f, offBits + pixels.size());
    put32(f, 0);
    put32(f, offBits);
    put32(f, 40);
    put32(f, b.w);
    // A negative height marks top-down rows.
    put32(f, b.topDown ? -b.h : b.h);
    put16(f, 1);
    put16(f, b.bpp);
    put32(f, b.compression);
    put32(f, pixels.size());
    put32(f, 2835);
    put32(f, 2835);
    // Palette entry count: 2^bpp for indexed depths, zero otherwise.
    put32(f, b.bpp <= 8 ? 1 << b.bpp : 0);
    put32(f, 0);
    return f + extra + pixels;
}

} // namespace

// Registered so the shape can travel in a test data column and be fetched back to compute the
// expected colours.
Q_DECLARE_METATYPE(BmpShape)

class TstBitmap : public QObject {
    Q_OBJECT
private slots:
    void transfer_data();
    void transfer();
    void spriteCompose();
    void packedPixels();
    void line_data();
    void line();
    void loadBmpFails_data();
    void loadBmpFails();
    void loadBmpReadsPicture();
    void loadBmpWholeOrNot_data();
    void loadBmpWholeOrNot();
    void loadBmpAgreesWithReader_data();
    void loadBmpAgreesWithReader();
    void fontSize_data();
    void fontSize();
    void textCentred();
    void changeBatch();
};

void TstBitmap::transfer_data()
{
    QTest::addColumn<Rop>("rop");
    QTest::addColumn<QSize>("srcSize");
    QTest::addColumn<bool>("self");
    QTest::addColumn<QRect>("region"); // destination x, y and w, h
    QTest::addColumn<QPoint>("from");  // sx, sy

    // The destination is 8x6 and the separate source is 5x4, both patterned, unless the row gives
    // another source size.
    const QSize s(5, 4);
    QTest::newRow("copy inside") << Rop::Copy << s << false << QRect(1, 1, 3, 2) << QPoint(1, 1);
    QTest::newRow("source partly outside") << Rop::Copy << s << false << QRect(0, 0, 6, 6) << QPoint(3, 2);
    QTest::newRow("destination partly outside") << Rop::Copy << s << false << QRect(6, 4, 5, 4) << QPoint(0, 0);
    QTest::newRow("negative destination") << Rop::Copy << s << false << QRect(-2, -1, 5, 4) << QPoint(0, 0);
    QTest::newRow("negative source") << Rop::Copy << s << false << QRect(2, 1, 5, 4) << QPoint(-2, -3);
    QTest::newRow("source smaller than region") << Rop::Copy << QSize(2, 2) << false << QRect(1, 1, 7, 5) << QPoint(0, 0);
    QTest::newRow("both sides clipped") << Rop::Copy << s << false << QRect(-1, 3, 9, 9) << QPoint(-2, 1);
    // Source x 5 is already past the 5-wide source, so no pixel changes and no change may be
    // reported.
    QTest::newRow("nothing overlaps") << Rop::Copy << s << false << QRect(0, 0, 3, 3) << QPoint(5, 0);
    QTest::newRow("empty region") << Rop::Copy << s << false << QRect(0, 0, 0, 3) << QPoint(0, 0);
    QTest::newRow("and clipped") << Rop::And << s << false << QRect(5, -1, 4, 4) << QPoint(1, 0);
    QTest::newRow("or clipped") << Rop::Or << s << false << QRect(-1, 4, 4, 4) << QPoint(0, 1);
    // Self rows copy within the destination and leave srcSize unused; the overlap rows require the
    // result to equal a copy read from the untouched picture.
    QTest::newRow("self apart") << Rop::Copy << QSize() << true << QRect(5, 3, 3, 3) << QPoint(0, 0);
    QTest::newRow("self overlap right") << Rop::Copy << QSize() << true << QRect(2, 1, 5, 4) << QPoint(0, 0);
    QTest::newRow("self overlap left") << Rop::Copy << QSize() << true << QRect(0, 0, 5, 4) << QPoint(2, 1);
    QTest::newRow("self or clipped") << Rop::Or << QSize() << true << QRect(4, 2, 9, 9) << QPoint(0, 0);
}

static void checkTransfer(Bitmap &dst, const Bitmap &other, Rop rop, bool self, QRect region, QPoint from,
                          const QString &why)
{
    // A copy taken before the call: the reference for unchanged pixels and, when transferring into
    // itself, the source as it was before any pixel moved.
    const Bitmap before = dst;
    const Bitmap &src = self ? before : other;

    QList<QRect> reported;
    // Every reported rectangle is collected, so the count is checked and not just the last one.
    dst.setChangeHook([&](const QRect &r) { reported << r; });
    dst.transfer(region.x(), region.y(), region.width(), region.height(), self ? dst : other, from.x(), from.y(), rop);

    QRect changed;
    for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
            // Source coordinates follow from the offset between region and from; e.g. region at
            // (2,1) with from (-2,-3) maps (2,1) to (-2,-3), outside the source.
            const int sx = x - region.x() + from.x();
            const int sy = y - region.y() + from.y();
            QRgb want = before.pixel(x, y);
            // A pixel changes only if it lies inside region and its source lies inside the source
            // rect; otherwise it must keep its old value.
            if (region.contains(x, y) && src.rect().contains(sx, sy)) {
                want = combine(rop, want, src.pixel(sx, sy));
                changed |= QRect(x, y, 1, 1);
            }
            QVERIFY2(dst.pixel(x, y) == want,
                     qPrintable(why + QStringLiteral("pixel %1,%2: %3 instead of %4")
                                          .arg(x).arg(y).arg(dst.pixel(x, y), 8, 16).arg(want, 8, 16)));
        }
    }
    // Nothing may be reported when no pixel was reached; otherwise one rectangle, equal to the
    // bounding box of the reached pixels, is reported.
    if (changed.isEmpty()) {
        QVERIFY(reported.isEmpty());
    } else {
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first(), changed);
    }
}

// Checked pixel by pixel against the definition: a destination pixel changes
// only when it lies in the region and its source pixel lies in the source.
// Each side is tried with four bytes a pixel and with three (a loaded sheet,
// which the puzzles also stamp into itself).
void TstBitmap::transfer()
{
    QFETCH(Rop, rop);
    QFETCH(QSize, srcSize);
    QFETCH(bool, self);
    QFETCH(QRect, region);
    QFETCH(QPoint, from);

    // Bit 0 chooses a three-byte destination, bit 1 a three-byte source.
    for (const int sides : {0, 1, 2, 3}) {
        const bool packedDst = sides & 1, packedSrc = sides & 2;
        // Into itself, the source is the destination, so only matching packings are tried.
        if (self && packedSrc != packedDst)
            continue;
        const QString why = QStringLiteral("%1 bytes into %2: ").arg(packedSrc ? 3 : 4).arg(packedDst ? 3 : 4);
        Bitmap dst = patterned(8, 6, 0xff3c96a5);
        // At least 1x1, so the self rows, whose srcSize is empty, still make a valid bitmap.
        Bitmap other = patterned(qMax(srcSize.width(), 1), qMax(srcSize.height(), 1), 0xffc3695a);
        if (packedDst)
            dst = packed(dst);
        if (packedSrc)
            other = packed(other);
        checkTransfer(dst, other, rop, self, region, from, why);
        // Stops at the first failing packing, so one fault gives one message.
        if (QTest::currentTestFailed())
            return;
    }
}

// The way the puzzles put a sprite on a background: AND the mask, OR the picture.
void TstBitmap::spriteCompose()
{
    Bitmap work(3, 1);
    // Alpha zero in the background; the masked result below still reads opaque.
    work.fill(work.rect(), 0x00123456);
    Bitmap mask(3, 1);
    mask.setPixel(0, 0, 0xffffffff); // outside the sprite
    mask.setPixel(1, 0, 0xff000000); // covered
    mask.setPixel(2, 0, 0xffffffff);
    Bitmap sprite(3, 1);
    sprite.setPixel(1, 0, 0x00ff8000);

    // Pixel 1 keeps only its alpha after the And with the covering mask, then takes the sprite's
    // colour from the Or; pixels 0 and 2 keep the background colour.
    work.transfer(0, 0, 3, 1, mask, 0, 0, Rop::And);
    work.transfer(0, 0, 3, 1, sprite, 0, 0, Rop::Or);
    QCOMPARE(work.pixel(0, 0), QRgb(0xff123456));
    QCOMPARE(work.pixel(1, 0), QRgb(0xffff8000));
    QCOMPARE(work.pixel(2, 0), QRgb(0xff123456));
    // Reading past the right edge yields 0.
    QCOMPARE(work.pixel(3, 0), QRgb(0)); // outside
}

// A loaded sheet is drawn on like any other bitmap: a sprite from it, fills,
// pixels and lines on it come out as on a four-byte copy.
void TstBitmap::packedPixels()
{
    const Bitmap wideSheet = patterned(9, 7, 0xff5a3cc3);
    Bitmap sheet = packed(wideSheet);
    QCOMPARE(sheet.image().format(), QImage::Format_RGB888);
    QCOMPARE(sheet.image().convertToFormat(QImage::Format_RGB32), wideSheet.image());
    QCOMPARE(Bitmap(2, 2, PixelBytes::Three).pixel(1, 1), QRgb(0xff000000));   // made black, as a four-byte one
    Bitmap a = patterned(9, 7, 0xff102030), b = a;
    // The same sprite drawn from the three-byte sheet and from the four-byte original must give
    // identical pictures.
    a.putSprite(1, 1, 4, 4, sheet, 0, 0, 4, 2);
    b.putSprite(1, 1, 4, 4, wideSheet, 0, 0, 4, 2);
    QCOMPARE(a.image(), b.image());

    Bitmap c = wideSheet;
    for (Bitmap *m : {&sheet, &c}) {
        // The fill reaches below the 7-pixel height and is clipped.
        m->fill(QRect(2, 1, 3, 9), 0x00abcdef);
        // The alpha byte 0x12 is dropped: the three-byte sheet reads it back as 0xff.
        m->setPixel(8, 6, 0x12345678);
        m->line(0, 6, 8, 0, 0x00fedcba);
    }
    QCOMPARE(sheet.pixel(8, 6), QRgb(0xff345678));
    QCOMPARE(sheet.image().convertToFormat(QImage::Format_RGB32), c.image());
    const quint32 raw = 0x00123456;   // a four-byte pixel reads opaque, whatever its fourth byte holds
    c.assign(QImage(reinterpret_cast<const uchar *>(&raw), 1, 1, QImage::Format_RGB32));
    QCOMPARE(c.pixel(0, 0), QRgb(0xff123456));
}

void TstBitmap::line_data()
{
    QTest::addColumn<QLine>("segment");
    QTest::addColumn<QString>("pixels"); // in row order

    // The end point is not drawn; a backwards line includes its start, so it covers the other end
    // of the same span.
    QTest::newRow("horizontal") << QLine(1, 2, 5, 2) << "1,2 2,2 3,2 4,2";
    QTest::newRow("horizontal backwards") << QLine(5, 2, 1, 2) << "2,2 3,2 4,2 5,2";
    QTest::newRow("vertical") << QLine(3, 1, 3, 4) << "3,1 3,2 3,3";
    QTest::newRow("vertical upwards") << QLine(3, 4, 3, 1) << "3,2 3,3 3,4";
    QTest::newRow("diagonal") << QLine(1, 1, 4, 4) << "1,1 2,2 3,3";
    QTest::newRow("anti-diagonal") << QLine(5, 0, 2, 3) << "5,0 4,1 3,2";
    QTest::newRow("steep") << QLine(0, 0, 2, 5) << "0,0 0,1 1,2 1,3 2,4";
    QTest::newRow("shallow") << QLine(0, 0, 5, 2) << "0,0 1,0 2,1 3,1 4,2";
    QTest::newRow("shallow backwards") << QLine(5, 2, 0, 0) << "1,0 2,1 3,1 4,2 5,2";
    QTest::newRow("single step") << QLine(2, 2, 3, 2) << "2,2";
    // Zero length draws nothing and must not call the hook.
    QTest::newRow("zero length") << QLine(2, 2, 2, 2) << "";
    // Pixels left of x 0 are clipped away, and the visible rest is drawn.
    QTest::newRow("partly outside") << QLine(-3, 1, 3, 1) << "0,1 1,1 2,1";
    QTest::newRow("outside") << QLine(-5, -1, 5, -1) << "";
}

void TstBitmap::line()
{
    QFETCH(QLine, segment);
    QFETCH(QString, pixels);
    Bitmap b(8, 8);
    int calls = 0;
    b.setChangeHook([&](const QRect &) { ++calls; });
    b.line(segment.x1(), segment.y1(), segment.x2(), segment.y2(), 0xffffffff);
    QCOMPARE(pixelsOf(b, 0xffffffff), pixels);
    // One hook call for a line that drew anything, none otherwise.
    QCOMPARE(calls, pixels.isEmpty() ? 0 : 1);
}

void TstBitmap::loadBmpFails_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("garbage") << QByteArray("this is no picture\x01\x02\xff", 21);
    // Starts with the signature but ends after 8 bytes, before the header is complete.
    QTest::newRow("cut header") << QByteArray("BM\x36\x00\x00\x00\x00\x00", 8);
}

void TstBitmap::loadBmpFails()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b1.bmp"));
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Bitmap b(4, 3);
    b.setPixel(1, 1, 0xff00ff00);
    QString error;
    // A failed load leaves size and pixels as they were, and the error text names the file.
    QVERIFY(!b.loadBmp(path, &error));
    QVERIFY2(error.contains(QStringLiteral("b1.bmp")), qPrintable(error));
    QCOMPARE(b.width(), 4);
    QCOMPARE(b.pixel(1, 1), QRgb(0xff00ff00));
    // The error argument may be left out.
    QVERIFY(!b.loadBmp(path)); // no error text wanted
}

void TstBitmap::loadBmpReadsPicture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b2.bmp"));
    QImage img(3, 2, QImage::Format_RGB888);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(2, 1, qRgb(1, 2, 3));
    QVERIFY(img.save(path, "BMP"));

    Bitmap b;
    int calls = 0;
    b.setChangeHook([&](const QRect &) { ++calls; });
    QString error;
    QVERIFY2(b.loadBmp(path, &error), qPrintable(error));
    QCOMPARE(b.image().format(), QImage::Format_RGB888);   // as in the file: a sheet costs three bytes a pixel
    QCOMPARE(b.rect(), QRect(0, 0, 3, 2));
    QCOMPARE(b.pixel(0, 0), QRgb(0xffff0000));
    QCOMPARE(b.pixel(2, 1), QRgb(0xff010203));
    QCOMPARE(b.pixel(1, 0), QRgb(0xffffffff));
    // A successful load reports one change.
    QCOMPARE(calls, 1);
}

void TstBitmap::fontSize_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<int>("pixels");
    // The expected sizes equal points times 4/3, rounded: 14 gives 18.67 and so 19, 10 gives 13, 8
    // gives 11; a non-zero pixelHeight takes precedence over pointSize.
    QTest::newRow("14 pt") << 14 << 0 << 19;
    QTest::newRow("10 pt") << 10 << 0 << 13;
    QTest::newRow("8 pt") << 8 << 0 << 11;
    QTest::newRow("pixel height wins") << 14 << 25 << 25;
}

void TstBitmap::fontSize()
{
    QFETCH(int, pointSize);
    QFETCH(int, pixelHeight);
    QFETCH(int, pixels);
    TextStyle st;
    st.pointSize = pointSize;
    st.pixelHeight = pixelHeight;
    st.bold = true;
    const QFont f = fontFor(st);
    QCOMPARE(f.pixelSize(), pixels);
    QVERIFY(f.bold());
    QCOMPARE(f.family(), QStringLiteral("Arial"));
}

void TstBitmap::textCentred()
{
    const QRgb ground = 0xff808080;
    Bitmap b(200, 80);
    b.fill(b.rect(), ground);
    TextStyle st;
    st.pointSize = 14;
    st.bold = true;
    st.color = 0xff0000ff;
    QRect reported;
    int calls = 0;
    b.setChangeHook([&](const QRect &r) { reported = r; ++calls; });

    const int cx = 100, y = 20;
    b.textOutCentered(cx, y, QStringLiteral("Quirlo 42"), st);
    const QRect ink = inkBox(b, ground);
    QVERIFY(!ink.isEmpty());
    // Centre of the half-open span [left, right+1); it must lie within two pixels of cx.
    const double middle = (ink.left() + ink.right() + 1) / 2.0;
    QVERIFY2(qAbs(middle - cx) <= 2.0, qPrintable(QStringLiteral("ink centred on %1").arg(middle)));
    QVERIFY(ink.top() >= y);
    // Ink stays within the text cell that starts at y and is textHeight tall, and its width agrees
    // with textWidth within 3 pixels.
    QVERIFY(ink.bottom() < y + b.textHeight(st));
    QVERIFY(qAbs(ink.width() - b.textWidth(QStringLiteral("Quirlo 42"), st)) <= 3);
    QCOMPARE(calls, 1);
    QVERIFY(reported.contains(ink));
    // No background box: the top row of the text cell holds no ink here.
    QVERIFY(ink.top() > y);
    QCOMPARE(b.pixel(ink.left() + 1, y), ground);
}

// Changes made under a batch reach the hook once, as their union, when the
// outermost batch ends; a batch without changes reports nothing.
void TstBitmap::changeBatch()
{
    Bitmap b(20, 10);
    const Bitmap src = patterned(4, 4, 0xff3c96a5);
    QList<QRect> reported;
    b.setChangeHook([&](const QRect &r) { reported << r; });
    {
        Bitmap::ChangeBatch outer(b);
        b.transfer(0, 0, 2, 2, src, 0, 0);
        {
            Bitmap::ChangeBatch inner(b);
            b.transfer(15, 5, 3, 3, src, 0, 0);
        }
        QVERIFY(reported.isEmpty());
    }
    // The union of (0,0,2,2) and (15,5,3,3) is (0,0,18,8); the end of the inner batch reported
    // nothing.
    QCOMPARE(reported, QList<QRect>{QRect(0, 0, 18, 8)});
    reported.clear();
    {
        // A batch with no changes reports nothing when it ends.
        Bitmap::ChangeBatch idle(b);
    }
    QVERIFY(reported.isEmpty());
    // Outside any batch, a change is reported at once.
    b.transfer(0, 0, 1, 1, src, 0, 0);
    QCOMPARE(reported, QList<QRect>{QRect(0, 0, 1, 1)});
}

void TstBitmap::loadBmpWholeOrNot_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<BmpShape>("shape");
    auto shape = [](int bpp, int compression = 0, bool topDown = false) {
        BmpShape b;
        b.bpp = bpp;
        b.compression = compression;
        b.topDown = topDown;
        return b;
    };
    for (int bpp : {1, 4, 8, 16, 24, 32})
        QTest::addRow("%d-bit", bpp) << makeBmp(shape(bpp)) << true << shape(bpp);
    QTest::newRow("16-bit 5-6-5 fields") << makeBmp(shape(16, 3)) << true << shape(16, 3);
    QTest::newRow("8-bit top-down") << makeBmp(shape(8, 0, true)) << true << shape(8, 0, true);
    QTest::newRow("24-bit top-down") << makeBmp(shape(24, 0, true)) << true << shape(24, 0, true);
    // Rows of 5 pixels are padded from 15 to 16 bytes.
    for (bool topDown : {false, true}) {
        BmpShape padded = shape(24, 0, topDown);
        padded.w = 5;
        QTest::addRow("24-bit padded rows%s", topDown ? " top-down" : "") << makeBmp(padded) << true << padded;
    }
    QTest::newRow("RLE8") << makeBmp(shape(8, 1)) << true << shape(8, 1);
    QTest::newRow("RLE4") << makeBmp(shape(4, 2)) << true << shape(4, 2);

    const QByteArray whole = makeBmp(shape(24));
    QTest::newRow("cut to half") << whole.left(whole.size() / 2) << false << shape(24);
    QTest::newRow("last byte missing") << whole.chopped(1) << false << shape(24);
    QByteArray pastEnd = makeBmp(shape(8));
    // Bytes 10 to 13 hold the pixel data offset; pointing it 100 bytes past the end must make the
    // load count as incomplete.
    const qint64 off = pastEnd.size() + 100;
    for (int i = 0; i < 4; ++i)
        pastEnd[10 + i] = char((off >> (8 * i)) & 0xff);
    QTest::newRow("data offset past the end") << pastEnd << false << shape(8);
    const QByteArray rle8 = makeBmp(shape(8, 1));
    // Both RLE cuts drop the end-of-picture code along with part of the rows.
    QTest::newRow("truncated RLE8") << rle8.left(rle8.size() * 3 / 4) << false << shape(8, 1);
    const QByteArray rle4 = makeBmp(shape(4, 2));
    QTest::newRow("truncated RLE4") << rle4.left(rle4.size() - 12) << false << shape(4, 2);
}

void TstBitmap::loadBmpWholeOrNot()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, complete);
    QFETCH(BmpShape, shape);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b3.bmp"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    Bitmap b(2, 2);
    QString error;
    // Starts at a value other than both expected results, so a fault left unset is caught.
    BmpFault fault = BmpFault::NotBmp;
    QCOMPARE(b.loadBmp(path, &error, &fault), complete);
    if (!complete) {
        QCOMPARE(fault, BmpFault::Incomplete);
        QVERIFY2(error.contains(QStringLiteral("b3.bmp")) && error.contains(QStringLiteral("incomplete")), qPrintable(error));
        // An incomplete file leaves the bitmap at its previous 2x2 size.
        QCOMPARE(b.rect(), QRect(0, 0, 2, 2));
        return;
    }
    QCOMPARE(fault, BmpFault::None);
    QCOMPARE(b.rect(), QRect(0, 0, shape.w, shape.h));
    // The reader widens 5- and 6-bit channels by shifting: compare their top bits.
    const QRgb mask = shape.bpp == 16 ? 0xfff8f8f8u : 0xffffffffu;
    for (int y = 0; y < shape.h; ++y)
        for (int x = 0; x < shape.w; ++x)
            QCOMPARE(b.pixel(x, y) & mask, (expectedColour(shape, x, y) | 0xff000000u) & mask);
}

// The program's own picture files go the quick way: it must give exactly what Qt's reader gives.
void TstBitmap::loadBmpAgreesWithReader_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"b1.bmp", "b2.bmp", "b3.bmp", "b4.bmp"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstBitmap::loadBmpAgreesWithReader()
{
    QFETCH(QString, file);
    // Files come from QUIRLO_DATA_DIR, and Qt's own BMP reader gives the reference.
    const QString path = qEnvironmentVariable("QUIRLO_DATA_DIR") + QLatin1Char('/') + file;
    QImageReader reader(path, "bmp");
    // Both sides are converted to RGB32, since loadBmp may keep the file's three-byte format.
    const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(path));
    Bitmap b;
    QVERIFY(b.loadBmp(path));
    QCOMPARE(b.image().convertToFormat(QImage::Format_RGB32), expected);
}

QTEST_MAIN(TstBitmap)
#include "tst_bitmap.moc"

