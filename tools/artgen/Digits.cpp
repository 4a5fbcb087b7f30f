// digits.png: the toolbar clock's dot-matrix strip, 121 x 20, drawn pixel by
// pixel (no antialiasing: the shell copies the cells unchanged).
#include "Paint.h"
#include "Sheets.h"

namespace artgen {

namespace {
// Seven rows of four dots per cell; '#' lit. Cell 10 is the blank.
const char *const kDots[11][7] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "#.#.", "..#.", "..#.", "..#.", "..#."},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {".##.", "#..#", "...#", "..#.", "...#", "#..#", ".##."},
    {"#...", "#...", "#...", "#.#.", "####", "..#.", "..#."},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#..#", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "...#", "..#.", "..#.", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "#..#", ".##."},
    {"....", "....", "....", "....", "....", "....", "...."},
};
} // namespace

void makeDigits(const Targets &t)
{
    QImage strip(121, 20, QImage::Format_RGB32);
    strip.fill(qRgb(0, 0, 0));
    for (int cell = 0; cell < 11; ++cell)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 4; ++col) {
                const QRgb c = kDots[cell][row][col] == '#' ? qRgb(0, 255, 0) : qRgb(0, 64, 0);
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i)
                        strip.setPixel(11 * cell + 3 * col + i, 3 * row + j, c);
            }
    saveImage(strip.convertToFormat(QImage::Format_RGB888), t.imagesDir + QStringLiteral("/digits.png"), "PNG");
    if (!t.previewDir.isEmpty())
        saveImage(strip.scaled(strip.size() * 6), t.previewDir + QStringLiteral("/digits.png"), "PNG");
}

} // namespace artgen
