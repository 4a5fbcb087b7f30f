#pragma once
// An off-screen picture in RGB with the block transfers, pen lines and text
// the puzzles draw with: four bytes a pixel, or three for a loaded picture
// and a bitmap only composed in. Every write reports the changed rectangle
// to an optional hook, which is how a paint box shows each frame at once.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace quirlo {

enum class Rop { Copy, And, Or };

// Bytes a pixel: four for what is shown, three for pictures only composed
// in or copied from, which saves a quarter of their memory.
enum class PixelBytes { Four, Three };

// Why a picture file could not be loaded; the shell words it in the player's language.
enum class BmpFault {
    None,
    Missing,      // no such file
    Unreadable,   // not a file, or no permission
    NotBmp,       // not a BMP picture the reader understands
    Incomplete,   // the headers promise more picture data than the file holds
};

struct TextStyle {
    QString family = QStringLiteral("Arial");
    int pointSize = 10;      // points at 96 dpi, as the window system measures them
    int pixelHeight = 0;     // character height in pixels; overrides pointSize when > 0
    bool bold = false;
    QRgb color = 0xff000000;
};

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, PixelBytes bytes = PixelBytes::Four);   // filled black

    int width() const { return img_.width(); }
    int height() const { return img_.height(); }
    QRect rect() const { return img_.rect(); }
    bool isNull() const { return img_.isNull(); }

    // Resizes to width x height, black; drops the old content.
    void setSize(int width, int height, PixelBytes bytes = PixelBytes::Four);

    // Loads a BMP file. On failure the bitmap is unchanged, false is returned,
    // *error (when given) says why in plain English words and *fault which
    // kind of trouble it was. A file whose pixel data is cut short counts as
    // one that cannot be loaded. The picture keeps three bytes a pixel.
    bool loadBmp(const QString &path, QString *error = nullptr, BmpFault *fault = nullptr);
    // Takes a copy of any image, converted to 32-bit RGB.
    void assign(const QImage &image);

    // Block transfer of the w x h rectangle at (sx, sy) of src to (dx, dy):
    // Copy replaces, And and Or combine bit by bit. Clipped to both bitmaps;
    // destination pixels whose source lies outside src stay as they are.
    void transfer(int dx, int dy, int w, int h, const Bitmap &src, int sx, int sy, Rop rop = Rop::Copy);

    // Puts a w x h sprite at (dx, dy): the mask at (maskX, maskY) of sheet
    // with AND (black where the sprite covers), then the picture at
    // (picX, picY) with OR (black outside its outline).
    void putSprite(int dx, int dy, int w, int h, const Bitmap &sheet, int maskX, int maskY, int picX, int picY);

    void fill(const QRect &r, QRgb color);
    QRgb pixel(int x, int y) const;          // 0xffRRGGBB; 0 outside the bitmap
    void setPixel(int x, int y, QRgb color);  // ignored outside the bitmap

    // A one-pixel pen line from (x0, y0) towards (x1, y1); like the window
    // system's LineTo, the end point itself is not drawn.
    void line(int x0, int y0, int x1, int y1, QRgb color);

    // Text on transparent ground with the top of its cell at (x, y).
    void textOut(int x, int y, const QString &text, const TextStyle &style);
    int textWidth(const QString &text, const TextStyle &style) const;
    int textHeight(const TextStyle &style) const;
    // Text with the top of its cell at y, horizontally centred on cx.
    void textOutCentered(int cx, int y, const QString &text, const TextStyle &style);

    const QImage &image() const { return img_; }

    using ChangeHook = std::function<void(const QRect &)>;
    void setChangeHook(ChangeHook hook) { hook_ = std::move(hook); }

    // While one of these lives, the changes gather and reach the hook as one
    // rectangle at its end: a picture made of several transfers then costs
    // one screen update, not one per transfer.
    class ChangeBatch {
    public:
        explicit ChangeBatch(Bitmap &b) : b_(b) { ++b_.held_; }
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch &) = delete;
        ChangeBatch &operator=(const ChangeBatch &) = delete;
    private:
        Bitmap &b_;
    };

private:
    void changed(const QRect &r);
    void writeOne(int x, int y, QRgb color);   // inside the picture, either width
    QImage img_;
    ChangeHook hook_;
    int held_ = 0;
    QRect pending_;
};

// The font the window system would pick for a style: pixel size from points at 96 dpi.
QFont fontFor(const TextStyle &style);

} // namespace quirlo
