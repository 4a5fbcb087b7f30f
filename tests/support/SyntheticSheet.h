#pragma once
// Building blocks for the synthetic sprite sheets of the puzzle tests, and the
// pixel-by-pixel check of the playing area against what a paint must show.
#include "platform/graphics/Bitmap.h"

#include <QRect>
#include <QString>

namespace quirlo::test {

constexpr QRgb kSheetBlack = 0xff000000u, kSheetWhite = 0xffffffffu;

// Loud magenta wherever the game has no business reading, and the playing
// area's background at (0, 0, 500 x 333).
template <typename BackgroundAt>
void startSheet(Bitmap &sheet, BackgroundAt backgroundAt)
{
    sheet.fill(sheet.rect(), qRgb(255, 0, 255));
    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 500; ++x)
            sheet.setPixel(x, y, backgroundAt(x, y));
}

// A sprite picture at `at`: its colours inside the outline, black outside,
// since the game ORs it onto the masked ground.
template <typename Inside, typename PictureAt>
void drawSprite(Bitmap &sheet, QPoint at, QSize size, Inside inside, PictureAt pictureAt)
{
    for (int v = 0; v < size.height(); ++v)
        for (int u = 0; u < size.width(); ++u)
            sheet.setPixel(at.x() + u, at.y() + v, inside(u, v) ? pictureAt(u, v) : kSheetBlack);
}

// The matching mask: black inside the outline, white outside.
template <typename Inside>
void drawMask(Bitmap &sheet, QPoint at, QSize size, Inside inside)
{
    for (int v = 0; v < size.height(); ++v)
        for (int u = 0; u < size.width(); ++u)
            sheet.setPixel(at.x() + u, at.y() + v, inside(u, v) ? kSheetBlack : kSheetWhite);
}

// The first pixel of the playing area outside `ignored` that differs from
// expectedAt(x, y), as "(x, y): got instead of wanted", or "".
template <typename ExpectedAt>
QString firstMismatch(const Bitmap &area, ExpectedAt expectedAt, const QRect &ignored = {})
{
    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 500; ++x)
            if (!ignored.contains(x, y) && area.pixel(x, y) != expectedAt(x, y))
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x).arg(y).arg(area.pixel(x, y), 8, 16).arg(expectedAt(x, y), 8, 16);
    return {};
}

} // namespace quirlo::test
