#include "puzzles/Dinker.h"

#include <algorithm>

namespace quirlo {

namespace {

using namespace rode;

// Regions of the sprite sheet "b3.bmp".
constexpr int kPlateX = 500;        // plate of frame b at (500, 75b)
constexpr int kFrameMaskX = 575;    // its mask at (575, 75b)
constexpr int kKeepX = 500, kKeepY = 300;
constexpr int kCutX = 575, kCutY = 300;
constexpr int kButtonsX = 650;      // kind k at (650 + 16 (k div 21), 16 (k mod 21))
constexpr int kButtonsPerColumn = 21;
constexpr int kButtonMaskX = 0, kButtonMaskY = 333;
constexpr int kLevelPicX = 16, kLevelPicW = 30;     // level l at (16 + 30 (l - 1), 333)
constexpr int kColourPicX = 136, kColourPicW = 20;  // pmode m at (136 + 20 (m - 1), 333)
constexpr int kPicY = 333, kPicH = 30;
constexpr int kLevelAtX = 440, kColourAtX = 470, kPicAtY = 295;   // where the plaque shows them
// The colour picture's dark window, and the studs in it: the button pictures
// halved, two columns of three.
constexpr QRect kStudWindow(3, 3, 14, 24);
constexpr QRgb kStudGround = 0xff181e28u;
constexpr int kStud = kButton / 2, kStudX = 2, kStudY = 3;
constexpr int kAreaWidth = 500, kAreaHeight = 333;

constexpr int kTurnEffect = 3;
constexpr std::uint32_t kFrameDelay = 30;

} // namespace

Dinker::Dinker(PuzzleServices &shell) : Puzzle(shell) {}

void Dinker::setLevel(std::int32_t level)
{
    dmode = std::clamp<std::int32_t>(level, kMinLevel, kMaxLevel);
}

void Dinker::setSetting(std::int32_t colours)
{
    pmode = std::clamp<std::int32_t>(colours, kMinColours, kMaxColours);
}

void Dinker::PuzzleSetUp()
{
    Shuffle(); // the shell paints the window afterwards
}

void Dinker::PuzzleNewShuffle()
{
    Shuffle();
    PuzzlePaint();
}

void Dinker::PuzzleChangeLevel(int button)
{
    if (button == mbLeft)
        dmode = dmode >= kMaxLevel ? kMinLevel : dmode + 1;
    else if (button == mbRight)
        pmode = pmode >= kMaxColours ? kMinColours : pmode + 1;
    // Any button, the middle one included, deals a new board.
    PuzzleNewShuffle();
}

void Dinker::PuzzlePaint()
{
    Bitmap &area = shell_.box();
    const Bitmap &sheet = shell_.SpriteSheet();
    area.transfer(0, 0, kAreaWidth, kAreaHeight, sheet, 0, 0, Rop::Copy);
    area.transfer(kLevelAtX, kPicAtY, kLevelPicW, kPicH, sheet, kLevelPicX + kLevelPicW * (dmode - 1), kPicY,
                  Rop::Copy);
    area.transfer(kColourAtX, kPicAtY, kColourPicW, kPicH, sheet, kColourPicX + kColourPicW * (pmode - 1), kPicY,
                  Rop::Copy);
    DrawKindsInPlay();
    for (int p = 1; p <= plateCount(dmode); ++p)
        DrawPlate(p, 0);
}

void Dinker::DrawKindsInPlay()
{
    const QImage &src = shell_.SpriteSheet().image();
    const QRect mask(kButtonMaskX, kButtonMaskY, kButton, kButton);
    if (!src.rect().contains(mask))
        return;   // a damaged sheet: the picture's own studs stay
    Bitmap plaque(kColourPicW, kPicH);
    plaque.transfer(0, 0, kColourPicW, kPicH, shell_.box(), kColourAtX, kPicAtY, Rop::Copy);
    plaque.fill(kStudWindow, kStudGround);
    for (int i = 0; i <= pmode && i < int(palette_.size()); ++i) {
        const std::int32_t k = palette_[i];
        const QRect pic(kButtonsX + kButton * (k / kButtonsPerColumn), kButton * (k % kButtonsPerColumn), kButton,
                        kButton);
        if (k < 0 || k >= kKinds || !src.rect().contains(pic))
            continue;
        const int sx = kStudX + kStud * (i % 2), sy = kStudY + kStud * (i / 2);
        // Each stud pixel is the average of four: the button where its mask
        // lets it through, the window's ground elsewhere.
        for (int v = 0; v < kStud; ++v)
            for (int u = 0; u < kStud; ++u) {
                const QRgb ground = plaque.image().pixel(sx + u, sy + v);
                int r = 0, g = 0, b = 0;
                for (int d = 0; d < 4; ++d) {
                    const int x = 2 * u + d % 2, y = 2 * v + d / 2;
                    const bool through = (src.pixel(mask.x() + x, mask.y() + y) & 0xffffffu) == 0;
                    const QRgb c = through ? src.pixel(pic.x() + x, pic.y() + y) : ground;
                    r += qRed(c), g += qGreen(c), b += qBlue(c);
                }
                plaque.setPixel(sx + u, sy + v, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
            }
    }
    shell_.box().transfer(kColourAtX, kPicAtY, kColourPicW, kPicH, plaque, 0, 0, Rop::Copy);
}

void Dinker::PuzzleMouseDown(int x, int y, int button)
{
    // The level zone comes first: it behaves exactly like the level button.
    if (inLevelZone(x, y)) {
        shell_.OptionBtnMouseDown(button);
        return;
    }
    const int p = hitPlate(x, y, dmode);
    if (p == 0)
        return;
    // Any button on a plate starts the clock, even one that turns nothing.
    if (shell_.status() == gsShuffled)
        shell_.setStatus(gsRunning);
    if (button == mbLeft || button == mbRight) {
        playMove({p, button});
        shell_.moveMade({p, button});
    }
}

void Dinker::playMove(Move m)
{
    if (m.target < 1 || m.target > plateCount(dmode) || (m.button != mbLeft && m.button != mbRight))
        return;
    if (shell_.status() == gsShuffled)
        shell_.setStatus(gsRunning);
    if (m.button == mbLeft)
        TurnLeft(m.target);
    else
        TurnRight(m.target);
}

void Dinker::clockStep()
{
    // A turn blocks the timer, so it pays for its own time.
    if (shell_.status() == gsRunning) {
        shell_.addClock(1);
        shell_.timboxPaint();
    }
}

void Dinker::TurnLeft(int plate)
{
    shell_.PlayEffect(kTurnEffect);
    for (int b = 1; b <= 3; ++b) {
        DrawPlate(plate, b);
        if (b == 2)
            clockStep();
        shell_.Delay(kFrameDelay);
    }
    rotate(board_[plate], 0);
    DrawPlate(plate, 0);
    // A solved board keeps turning; the shell ignores a second solve.
    if (isSolved(board_, dmode))
        shell_.PuzzleSolved();
}

void Dinker::TurnRight(int plate)
{
    shell_.PlayEffect(kTurnEffect);
    // Moved first: frames 3, 2, 1 then show the plate turning back into rest.
    rotate(board_[plate], 1);
    for (int b = 3; b >= 1; --b) {
        DrawPlate(plate, b);
        if (b == 2)
            clockStep();
        shell_.Delay(kFrameDelay);
    }
    DrawPlate(plate, 0);
    if (isSolved(board_, dmode))
        shell_.PuzzleSolved();
}

void Dinker::Shuffle()
{
    shuffle(board_, palette_, dmode, pmode, shell_.random());
    dealt_ = board_;
    dealtPalette_ = palette_;
}

void Dinker::PuzzleRestart()
{
    board_ = dealt_;
    palette_ = dealtPalette_;
    PuzzlePaint();
}

namespace {

// The palette, then plates 0..22 edge by edge.
void appendDeal(std::vector<std::int32_t> &out, const Board &board, const Palette &palette)
{
    appendValues(out, palette);
    for (const Buttons &plate : board)
        appendValues(out, plate);
}

bool takeDeal(std::span<const std::int32_t> in, Board &board, Palette &palette)
{
    if (!takeValues(in, palette))
        return false;
    for (Buttons &plate : board)
        if (!takeValues(in, plate))
            return false;
    return in.empty();
}

} // namespace

PuzzleState Dinker::saveState() const
{
    PuzzleState s{dmode, pmode, {}, {}};
    appendDeal(s.dealt, dealt_, dealtPalette_);
    appendDeal(s.current, board_, palette_);
    return s;
}

bool Dinker::restoreState(const PuzzleState &s, std::span<const Move> done, std::span<const Move> undone)
{
    Board dealt{}, current{};
    Palette dealtPalette{}, palette{};
    if (!takeDeal(s.dealt, dealt, dealtPalette) || !takeDeal(s.current, current, palette))
        return false;
    const auto rule = [&](Board &b, Move m) { return play(b, s.level, m); };
    // A turn never changes the palette.
    if (palette != dealtPalette || !possible(dealt, dealtPalette, s.level, s.setting) ||
        !possible(current, palette, s.level, s.setting) || !replaysTo(dealt, current, done, rule) ||
        !allPlayable(current, undone, rule))
        return false;
    dmode = s.level;
    pmode = s.setting;
    dealt_ = dealt;
    dealtPalette_ = dealtPalette;
    board_ = current;
    palette_ = palette;
    return true;
}

QSize Dinker::sheetSize() const
{
    constexpr int n = kSquare;
    constexpr int buttonColumns = (kKinds + kButtonsPerColumn - 1) / kButtonsPerColumn;
    // The board, the plate frames and their masks, the keep and cut masks,
    // the buttons and their mask, the level and colour pictures.
    return {std::max({kAreaWidth, kPlateX + n, kFrameMaskX + n, kKeepX + n, kCutX + n,
                      kButtonsX + kButton * buttonColumns, kButtonMaskX + kButton, kLevelPicX + kLevelPicW * kMaxLevel,
                      kColourPicX + kColourPicW * kMaxColours}),
            std::max({kAreaHeight, n * kFrames, kKeepY + n, kCutY + n, kButton * kButtonsPerColumn,
                      kButtonMaskY + kButton, kPicY + kPicH})};
}

void Dinker::DrawPlate(int plate, int frame)
{
    if (plate < 1 || plate > kPlates || frame < 0 || frame >= kFrames)
        return;
    const int x = kPlateTable[plate].x;
    const int y = kPlateTable[plate].y;
    constexpr int n = kSquare;
    const Bitmap &sheet = shell_.SpriteSheet();
    Bitmap &work = shell_.WorkBitmap();
    Bitmap &area = shell_.box();

    // What the screen shows outside the swept area stays, the neighbours'
    // corners included.
    work.transfer(0, 0, n, n, area, x, y, Rop::Copy);
    work.transfer(0, 0, n, n, sheet, kCutX, kCutY, Rop::And);
    // Inside it: the board's own ground, then the plate in this frame.
    scratch_.fill(scratch_.rect(), 0xff000000u);   // fresh, even where a small sheet has nothing
    scratch_.transfer(0, 0, n, n, sheet, x, y, Rop::Copy);
    scratch_.transfer(0, 0, n, n, sheet, kKeepX, kKeepY, Rop::And);
    scratch_.transfer(0, 0, n, n, sheet, kFrameMaskX, n * frame, Rop::And);
    scratch_.transfer(0, 0, n, n, sheet, kPlateX, n * frame, Rop::Or);
    work.transfer(0, 0, n, n, scratch_, 0, 0, Rop::Or);

    for (int j = 0; j < kEdges; ++j) {
        const std::int32_t k = board_[plate][j];
        if (k < 0 || k >= kKinds)   // never after a shuffle; a foreign board may hold anything
            continue;
        const Offset o = kButtonOffset[frame][j];
        work.putSprite(kButtonAt + o.dx, kButtonAt + o.dy, kButton, kButton, sheet, kButtonMaskX, kButtonMaskY,
                       kButtonsX + kButton * (k / kButtonsPerColumn), kButton * (k % kButtonsPerColumn));
    }
    area.transfer(x, y, n, n, work, 0, 0, Rop::Copy);
}

} // namespace quirlo
