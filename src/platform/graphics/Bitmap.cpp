#include "platform/graphics/Bitmap.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImageReader>
#include <QtEndian>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace quirlo {

namespace {
constexpr QRgb kOpaque = 0xff000000u;

// A loaded picture keeps its file's three bytes a pixel, and so may a
// bitmap only composed in (PixelBytes); the others have four. Three-byte
// pixels are unpacked to 0xffRRGGBB on the way in and packed on the way out.
bool wide(const QImage &img)
{
    return img.format() == QImage::Format_RGB32;
}

QRgb unpack(const uchar *p)
{
    return kOpaque | quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2];
}

void pack(uchar *p, QRgb c)
{
    p[0] = uchar(qRed(c));
    p[1] = uchar(qGreen(c));
    p[2] = uchar(qBlue(c));
}

// n pixels of row y from x on: in place for a four-byte picture, unpacked
// into `buffer` for a three-byte one.
const QRgb *readRun(const QImage &img, int x, int y, int n, QRgb *buffer)
{
    if (wide(img))
        return reinterpret_cast<const QRgb *>(img.constScanLine(y)) + x;
    const uchar *p = img.constScanLine(y) + 3 * x;
    // Four bytes read at once, the last pixel's alone: it may end the picture.
    for (int i = 0; i + 1 < n; ++i, p += 3) {
        quint32 v;
        std::memcpy(&v, p, 4);
        buffer[i] = kOpaque | qFromBigEndian(v) >> 8;
    }
    if (n > 0)
        buffer[n - 1] = unpack(p);
    return buffer;
}

// The other way, into a three-byte picture.
void writeRun(QImage &img, int x, int y, int n, const QRgb *run)
{
    uchar *p = img.scanLine(y) + 3 * x;
    // Four bytes written at once, the fourth overwritten by the next pixel;
    // the last pixel's three alone, as it may end the picture.
    for (int i = 0; i + 1 < n; ++i, p += 3) {
        const quint32 v = qToBigEndian(run[i] << 8);
        std::memcpy(p, &v, 4);
    }
    if (n > 0)
        pack(p, run[n - 1]);
}
}

Bitmap::Bitmap(int width, int height, PixelBytes bytes)
{
    setSize(width, height, bytes);
}

void Bitmap::setSize(int width, int height, PixelBytes bytes)
{
    if (width <= 0 || height <= 0) {
        img_ = QImage();
        return;
    }
    const bool four = bytes == PixelBytes::Four;
    img_ = QImage(width, height, four ? QImage::Format_RGB32 : QImage::Format_RGB888);
    img_.fill(four ? kOpaque : 0u);
    changed(img_.rect());
}

namespace {

quint32 le32(const uchar *p) { return qFromLittleEndian<quint32>(p); }
quint16 le16(const uchar *p) { return qFromLittleEndian<quint16>(p); }

// Whether the pixel data that a BMP's headers promise is all in the file.
// Qt's reader fills a short file up with black and calls it a success, so
// this is checked here; headers it cannot make sense of are left to the
// reader to refuse. *why gets the English reason.
bool pixelDataComplete(const QByteArray &data, QString *why)
{
    const qint64 n = data.size();
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    if (n < 18 || p[0] != 'B' || p[1] != 'M')
        return true;
    const qint64 offBits = le32(p + 10);
    const qint64 headerSize = le32(p + 14);
    if (14 + headerSize > n) {
        *why = QStringLiteral("its header is cut short");
        return false;
    }
    qint64 width = 0, rows = 0;
    int bpp = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = le16(p + 18);
        rows = le16(p + 20);
        bpp = le16(p + 24);
    } else if (headerSize >= 40) {
        width = qint32(le32(p + 18));
        rows = std::abs(qint64(qint32(le32(p + 22))));   // negative: stored top-down
        bpp = le16(p + 28);
        compression = le32(p + 30);
    } else {
        return true;
    }
    if (width <= 0 || rows <= 0)
        return true;
    if (offBits >= n) {
        *why = QStringLiteral("its picture data would start at byte %1, but the file has only %2 bytes").arg(offBits).arg(n);
        return false;
    }
    const qint64 available = n - offBits;
    const bool rle8 = compression == 1 && bpp == 8;
    const bool rle4 = compression == 2 && bpp == 4;
    if (compression == 0 || compression == 3 || compression == 6) {
        if (bpp <= 0 || bpp > 32)
            return true;
        const qint64 stride = (width * bpp + 31) / 32 * 4;
        if (rows > available / stride) {
            *why = QStringLiteral("its picture data ends after %1 of %2 bytes").arg(available).arg(stride * rows);
            return false;
        }
        return true;
    }
    if (!rle8 && !rle4)
        return true;
    // Walk the run-length stream: it must reach its end mark, or at least the
    // end of its last row, before the file ends.
    qint64 i = offBits, y = 0;
    for (;;) {
        if (i + 2 > n) {
            if (y >= rows)
                return true;
            *why = QStringLiteral("its compressed picture data stops in row %1 of %2").arg(y + 1).arg(rows);
            return false;
        }
        const uchar count = p[i], code = p[i + 1];
        i += 2;
        if (count != 0)
            continue;                 // a run of one colour
        if (code == 0) {
            ++y;                      // end of a row
        } else if (code == 1) {
            return true;              // end of the picture
        } else if (code == 2) {
            if (i + 2 > n) {
                *why = QStringLiteral("its compressed picture data stops in a jump");
                return false;
            }
            y += p[i + 1];
            i += 2;
        } else {
            qint64 bytes = rle8 ? code : (code + 1) / 2;
            bytes += bytes & 1;       // literal runs are padded to whole words
            if (i + bytes > n) {
                *why = QStringLiteral("its compressed picture data stops in row %1 of %2").arg(y + 1).arg(rows);
                return false;
            }
            i += bytes;
        }
    }
}

// The picture files are plain 24-bit pictures; they are read here in one
// pass, several times faster than the general reader, which stays for every
// other kind (and for headers out of the ordinary). Null when not this kind.
QImage decodePlain24(const QByteArray &data)
{
    const qint64 n = data.size();
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    if (n < 54 || p[0] != 'B' || p[1] != 'M')
        return {};
    const qint64 headerSize = le32(p + 14);
    const qint64 width = qint32(le32(p + 18));
    const qint64 height = qint32(le32(p + 22));
    if (headerSize < 40 || le16(p + 26) != 1 || le16(p + 28) != 24 || le32(p + 30) != 0)
        return {};
    const qint64 rows = std::abs(height);
    if (width <= 0 || rows == 0 || width > 32767 || rows > 32767)
        return {};
    const qint64 stride = (width * 3 + 3) / 4 * 4;
    const qint64 offBits = le32(p + 10);
    if (offBits < 14 + headerSize || offBits + stride * rows > n)
        return {};
    QImage img(int(width), int(rows), QImage::Format_RGB888);
    if (img.isNull())
        return {};
    for (qint64 y = 0; y < rows; ++y) {
        const uchar *in = p + offBits + stride * (height > 0 ? rows - 1 - y : y);   // positive: bottom-up
        uchar *out = img.scanLine(int(y));
        for (qint64 x = 0; x < width; ++x, in += 3, out += 3) {   // the file's blue, green, red
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return img;
}

} // namespace

bool Bitmap::loadBmp(const QString &path, QString *error, BmpFault *fault)
{
    auto fail = [&](BmpFault kind, const QString &why) {
        if (error)
            *error = why;
        if (fault)
            *fault = kind;
        return false;
    };
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return fail(BmpFault::Missing, QStringLiteral("The picture file \"%1\" does not exist.").arg(name));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fail(BmpFault::Unreadable, QStringLiteral("The picture file \"%1\" cannot be read.").arg(name));
    // Read once and judge the same bytes that get decoded. Mapped rather
    // than copied: a sheet's file is as large as the picture, and a freed
    // copy of that size would also make the allocator keep later large
    // pictures in its heap instead of giving their memory back.
    const qint64 size = file.size();
    const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray data = mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size)
                                   : file.readAll();
    QString why;
    if (!pixelDataComplete(data, &why))
        return fail(BmpFault::Incomplete, QStringLiteral("The picture file \"%1\" is incomplete: %2.").arg(name, why));
    QImage loaded = decodePlain24(data);
    if (loaded.isNull()) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        reader.setDecideFormatFromContent(false);
        // Left on, the reader would load every image plugin to ask it about the data.
        reader.setAutoDetectImageFormat(false);
        loaded = reader.read();
    }
    if (loaded.isNull())
        return fail(BmpFault::NotBmp, QStringLiteral("The file \"%1\" is not a readable BMP picture.").arg(name));
    // Three bytes a pixel, as in the file: a sheet is only read from and
    // stamped, and a fourth byte would cost a quarter more of its memory.
    img_ = loaded.format() == QImage::Format_RGB888 ? std::move(loaded)
                                                     : loaded.convertToFormat(QImage::Format_RGB888);
    changed(img_.rect());
    if (fault)
        *fault = BmpFault::None;
    return true;
}

void Bitmap::assign(const QImage &image)
{
    img_ = image.convertToFormat(QImage::Format_RGB32);
    changed(img_.rect());
}

void Bitmap::transfer(int dx, int dy, int w, int h, const Bitmap &src, int sx, int sy, Rop rop)
{
    if (w <= 0 || h <= 0 || img_.isNull() || src.img_.isNull())
        return;
    // Clip the source to its picture, carry the cut over to the destination,
    // clip that to ours, and carry the cut back: both stay inside their bounds.
    const QRect s = QRect(sx, sy, w, h).intersected(src.img_.rect());
    if (s.isEmpty())
        return;
    const QRect d = s.translated(dx - sx, dy - sy).intersected(img_.rect());
    if (d.isEmpty())
        return;
    const int offX = sx - dx;
    const int offY = sy - dy;

    // A transfer within one picture reads from a copy, so overlapping
    // rectangles see the source as it was before the transfer.
    QImage own;
    const QImage *from = &src.img_;
    int fromX = d.x() + offX;
    int fromY = d.y() + offY;
    if (&src == this) {
        own = img_.copy(fromX, fromY, d.width(), d.height());
        from = &own;
        fromX = 0;
        fromY = 0;
    }

    const int n = d.width();
    // Between three-byte pictures the bytes are combined as they are: the
    // modes work bit by bit, so channels never mix.
    if (!wide(img_) && !wide(*from)) {
        for (int row = 0; row < d.height(); ++row) {
            uchar *out = img_.scanLine(d.y() + row) + 3 * d.x();
            const uchar *in = from->constScanLine(fromY + row) + 3 * fromX;
            if (rop == Rop::Copy)
                std::memcpy(out, in, 3 * size_t(n));
            else if (rop == Rop::And)
                for (int i = 0; i < 3 * n; ++i)
                    out[i] &= in[i];
            else
                for (int i = 0; i < 3 * n; ++i)
                    out[i] |= in[i];
        }
        changed(d);
        return;
    }
    // Otherwise a three-byte side goes through a row buffer; four-byte rows are used in place.
    const bool packedOut = !wide(img_);
    QVarLengthArray<QRgb, 1024> inRun(wide(*from) ? 0 : n);
    QVarLengthArray<QRgb, 1024> outRun(packedOut ? n : 0);
    for (int row = 0; row < d.height(); ++row) {
        QRgb *out = packedOut ? outRun.data() : reinterpret_cast<QRgb *>(img_.scanLine(d.y() + row)) + d.x();
        if (rop == Rop::Copy) {
            // Unpacked straight into a four-byte row, packed straight from one.
            if (packedOut)
                writeRun(img_, d.x(), d.y() + row, n, readRun(*from, fromX, fromY + row, n, out));
            else if (!wide(*from))
                readRun(*from, fromX, fromY + row, n, out);
            else {
                const QRgb *in = readRun(*from, fromX, fromY + row, n, nullptr);
                for (int i = 0; i < n; ++i)
                    out[i] = in[i] | kOpaque;
            }
            continue;
        }
        const QRgb *in = readRun(*from, fromX, fromY + row, n, inRun.data());
        if (packedOut)
            readRun(img_, d.x(), d.y() + row, n, out);
        if (rop == Rop::And)
            for (int i = 0; i < n; ++i)
                out[i] = (out[i] & in[i]) | kOpaque;
        else
            for (int i = 0; i < n; ++i)
                out[i] = out[i] | in[i] | kOpaque;
        if (packedOut)
            writeRun(img_, d.x(), d.y() + row, n, out);
    }
    changed(d);
}

void Bitmap::putSprite(int dx, int dy, int w, int h, const Bitmap &sheet, int maskX, int maskY, int picX, int picY)
{
    transfer(dx, dy, w, h, sheet, maskX, maskY, Rop::And);
    transfer(dx, dy, w, h, sheet, picX, picY, Rop::Or);
}

void Bitmap::writeOne(int x, int y, QRgb color)
{
    if (wide(img_))
        reinterpret_cast<QRgb *>(img_.scanLine(y))[x] = color | kOpaque;
    else
        pack(img_.scanLine(y) + 3 * x, color);
}

void Bitmap::fill(const QRect &r, QRgb color)
{
    const QRect d = r.intersected(img_.rect());
    if (d.isEmpty())
        return;
    const QRgb c = color | kOpaque;
    QVarLengthArray<QRgb, 1024> run(wide(img_) ? 0 : d.width());
    std::fill(run.begin(), run.end(), c);
    for (int y = d.top(); y <= d.bottom(); ++y) {
        if (!run.isEmpty()) {
            writeRun(img_, d.x(), y, d.width(), run.data());
            continue;
        }
        auto *out = reinterpret_cast<QRgb *>(img_.scanLine(y)) + d.x();
        std::fill(out, out + d.width(), c);
    }
    changed(d);
}

QRgb Bitmap::pixel(int x, int y) const
{
    if (!img_.valid(x, y))
        return 0;
    QRgb p;
    return *readRun(img_, x, y, 1, &p) | kOpaque;
}

void Bitmap::setPixel(int x, int y, QRgb color)
{
    if (!img_.valid(x, y))
        return;
    writeOne(x, y, color);
    changed(QRect(x, y, 1, 1));
}

void Bitmap::line(int x0, int y0, int x1, int y1, QRgb color)
{
    if (img_.isNull() || (x0 == x1 && y0 == y1))
        return;
    const QRgb c = color | kOpaque;
    const int ax = std::abs(x1 - x0);
    const int ay = std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int err = ax - ay;
    int x = x0;
    int y = y0;
    QRect touched;
    // The end point is left out, so polylines do not draw their joints twice.
    while (x != x1 || y != y1) {
        if (img_.valid(x, y)) {
            writeOne(x, y, c);
            touched |= QRect(x, y, 1, 1);
        }
        const int e2 = 2 * err;
        if (e2 > -ay) {
            err -= ay;
            x += stepX;
        }
        if (e2 < ax) {
            err += ax;
            y += stepY;
        }
    }
    if (!touched.isEmpty())
        changed(touched);
}

QFont fontFor(const TextStyle &style)
{
    QFont font(style.family);
    const int px = style.pixelHeight > 0 ? style.pixelHeight
                                         : static_cast<int>(std::lround(style.pointSize * 96.0 / 72.0));
    font.setPixelSize(px > 0 ? px : 1);
    font.setBold(style.bold);
    return font;
}

void Bitmap::textOut(int x, int y, const QString &text, const TextStyle &style)
{
    if (img_.isNull() || text.isEmpty())
        return;
    const QFont font = fontFor(style);
    const QFontMetrics fm(font);
    const int baseline = y + fm.ascent();
    {
        QPainter p(&img_);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.setPen(QColor::fromRgb(style.color | kOpaque));
        p.drawText(x, baseline, text);
    }
    // The ink may reach past the advance (overhangs), so report both boxes.
    const QRect cell(x, y, fm.horizontalAdvance(text), fm.height());
    const QRect ink = fm.boundingRect(text).translated(x, baseline).adjusted(-1, -1, 1, 1);
    const QRect d = cell.united(ink).intersected(img_.rect());
    if (!d.isEmpty())
        changed(d);
}

int Bitmap::textWidth(const QString &text, const TextStyle &style) const
{
    return QFontMetrics(fontFor(style)).horizontalAdvance(text);
}

int Bitmap::textHeight(const TextStyle &style) const
{
    return QFontMetrics(fontFor(style)).height();
}

void Bitmap::textOutCentered(int cx, int y, const QString &text, const TextStyle &style)
{
    textOut(cx - textWidth(text, style) / 2, y, text, style);
}

void Bitmap::changed(const QRect &r)
{
    if (r.isEmpty())
        return;
    if (held_ > 0)
        pending_ |= r;
    else if (hook_)
        hook_(r);
}

Bitmap::ChangeBatch::~ChangeBatch()
{
    if (--b_.held_ == 0 && !b_.pending_.isEmpty()) {
        const QRect r = b_.pending_;
        b_.pending_ = QRect();
        if (b_.hook_)
            b_.hook_(r);
    }
}

} // namespace quirlo
