/*
 * Keeps a picture as an opaque 32-bit RGB image and draws into it: block transfers with copy, AND
 * and OR, masked sprites, filled rectangles, single pixels, lines and text. Every drawing method
 * clips to the picture and ends by passing the rectangle it touched to changed. changed either
 * calls the hook at once or, while a ChangeBatch holds the picture, grows one pending rectangle
 * that the batch reports when it ends. A picture with no size has a null image, and every drawing
 * call on it does nothing.
 */
#include "platform/Bitmap.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quirlo {

namespace {
// The alpha byte, ORed into each stored pixel so the picture stays fully opaque whatever alpha a
// source or colour carried.
constexpr QRgb kOpaque = 0xff000000u;
}

Bitmap::Bitmap(int width, int height)
{
    setSize(width, height);
}

void Bitmap::setSize(int width, int height)
{
    // A zero or negative side leaves a null image rather than an empty one, and no change is
    // reported.
    if (width <= 0 || height <= 0) {
        img_ = QImage();
        return;
    }
    img_ = QImage(width, height, QImage::Format_RGB32);
    // New pixels start as opaque black.
    img_.fill(kOpaque);
    changed(img_.rect());
}

bool Bitmap::loadBmp(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("The picture file \"%1\" does not exist.").arg(QDir::toNativeSeparators(path)));
    if (!info.isFile() || !info.isReadable())
        return fail(QStringLiteral("The picture file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(path)));

    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    // Left on, the reader would load every image plugin to ask it about the data.
    reader.setAutoDetectImageFormat(false);
    QImage loaded = reader.read();
    if (loaded.isNull())
        return fail(QStringLiteral("The file \"%1\" is not a readable BMP picture.").arg(QDir::toNativeSeparators(path)));
    assign(loaded);
    return true;
}

void Bitmap::assign(const QImage &image)
{
    // Whatever format the file decoded to, the stored image is RGB32, which the scan-line loops
    // below read as one QRgb per pixel.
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
    // For example, with a 100-pixel-wide source, sx 90, w 20 and dx -5: s covers columns 90 to 99,
    // is moved to -5 to 4 and clipped to 0 to 4, so offX is 95 and destination column 0 reads
    // source column 95.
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

    for (int row = 0; row < d.height(); ++row) {
        auto *out = reinterpret_cast<QRgb *>(img_.scanLine(d.y() + row)) + d.x();
        const auto *in = reinterpret_cast<const QRgb *>(from->constScanLine(fromY + row)) + fromX;
        switch (rop) {
        case Rop::Copy:
            for (int i = 0; i < d.width(); ++i)
                out[i] = in[i] | kOpaque;
            break;
        case Rop::And:
            for (int i = 0; i < d.width(); ++i)
                out[i] = (out[i] & in[i]) | kOpaque;
            break;
        case Rop::Or:
            for (int i = 0; i < d.width(); ++i)
                out[i] = out[i] | in[i] | kOpaque;
            break;
        }
    }
    changed(d);
}

void Bitmap::putSprite(int dx, int dy, int w, int h, const Bitmap &sheet, int maskX, int maskY, int picX, int picY)
{
    // The mask first clears the destination where the mask is black (zero) and keeps it where the
    // mask is white; the picture is then ORed in, landing whole where the mask cleared. Both calls
    // clip alike because they share dx, dy, w and h.
    transfer(dx, dy, w, h, sheet, maskX, maskY, Rop::And);
    transfer(dx, dy, w, h, sheet, picX, picY, Rop::Or);
}

void Bitmap::fill(const QRect &r, QRgb color)
{
    const QRect d = r.intersected(img_.rect());
    if (d.isEmpty())
        return;
    const QRgb c = color | kOpaque;
    for (int y = d.top(); y <= d.bottom(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(img_.scanLine(y)) + d.x();
        std::fill(out, out + d.width(), c);
    }
    changed(d);
}

QRgb Bitmap::pixel(int x, int y) const
{
    // Outside the picture, or on a null one, this returns 0, which no pixel inside can equal
    // because those always carry the alpha byte.
    if (!img_.valid(x, y))
        return 0;
    return reinterpret_cast<const QRgb *>(img_.constScanLine(y))[x] | kOpaque;
}

void Bitmap::setPixel(int x, int y, QRgb color)
{
    if (!img_.valid(x, y))
        return;
    reinterpret_cast<QRgb *>(img_.scanLine(y))[x] = color | kOpaque;
    changed(QRect(x, y, 1, 1));
}

void Bitmap::line(int x0, int y0, int x1, int y1, QRgb color)
{
    // A zero-length line draws nothing, since the end point is excluded.
    if (img_.isNull() || (x0 == x1 && y0 == y1))
        return;
    const QRgb c = color | kOpaque;
    const int ax = std::abs(x1 - x0);
    const int ay = std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    // Integer error stepping: from (0,0) to (3,1), ax 3 and ay 1 start err at 2, and the pixels
    // drawn are (0,0), (1,0) and (2,1).
    int err = ax - ay;
    int x = x0;
    int y = y0;
    QRect touched;
    // The end point is left out, so polylines do not draw their joints twice.
    while (x != x1 || y != y1) {
        // Points off the picture are skipped but the walk goes on, so a line clipped at an edge
        // keeps its course; touched grows only by pixels actually written.
        if (img_.valid(x, y)) {
            reinterpret_cast<QRgb *>(img_.scanLine(y))[x] = c;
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
    // y is the top of the text cell, while drawText wants the baseline, which lies the font's
    // ascent lower.
    const int baseline = y + fm.ascent();
    {
        // The painter lives in its own block, so painting has ended before the change is reported.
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
    // Starts half the advance left of cx, rounded toward zero: a width of 7 starts at cx - 3.
    textOut(cx - textWidth(text, style) / 2, y, text, style);
}

void Bitmap::changed(const QRect &r)
{
    if (r.isEmpty())
        return;
    // While any ChangeBatch is alive, changes merge into pending_ and the hook waits; otherwise
    // the hook, if set, hears each one at once.
    if (held_ > 0)
        pending_ |= r;
    else if (hook_)
        hook_(r);
}

Bitmap::ChangeBatch::~ChangeBatch()
{
    // Only the batch that brings the count to zero reports. It clears pending_ before calling the
    // hook, so drawing done by the hook is reported on its own.
    if (--b_.held_ == 0 && !b_.pending_.isEmpty()) {
        const QRect r = b_.pending_;
        b_.pending_ = QRect();
        if (b_.hook_)
            b_.hook_(r);
    }
}

} // namespace quirlo
