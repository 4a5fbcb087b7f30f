#include "puzzles/Zeduzi.h"

#include <algorithm>

namespace quirlo {

namespace {

using namespace zeduzi;

// Regions of the sprite sheet "b2.bmp".
constexpr int kBoardWidth = 500;
constexpr int kBoardHeight = 333;
constexpr int kTilesY = 333;       // one row of thirteen platform tiles per level
constexpr int kBallsY = 473;       // ball of colour c at x = 23 (c - 1)
constexpr int kMaskX = 299;        // one mask serves all thirteen balls
constexpr int kMaskY = 473;
constexpr int kLevelPictureX = 500; // 45 x 50, one below the other
constexpr int kLevelPictureW = 45;
constexpr int kLevelPictureH = 50;
constexpr int kLevelAtX = 400;
constexpr int kLevelAtY = 160;

constexpr int kMoveEffect = 2;
constexpr int kFrames = 10;
constexpr std::uint32_t kFrameMs = 30;

constexpr int ballX(std::int32_t colour) { return kBall * (colour - 1); }

} // namespace

Zeduzi::Zeduzi(PuzzleServices &shell) : Puzzle(shell) {}

void Zeduzi::setLevel(std::int32_t level)
{
    hmode = std::clamp<std::int32_t>(level, kMinLevel, kMaxLevel);
}

void Zeduzi::PuzzleSetUp()
{
    Shuffle(); // the shell paints the window afterwards
}

void Zeduzi::PuzzleNewShuffle()
{
    Shuffle();
    PuzzlePaint();
}

void Zeduzi::PuzzleChangeLevel(int button)
{
    if (button == mbLeft)
        hmode = hmode >= kMaxLevel ? kMinLevel : hmode + 1;
    else if (button == mbRight)
        hmode = hmode <= kMinLevel ? kMaxLevel : hmode - 1;
    // Any button, the middle one included, deals a new board.
    PuzzleNewShuffle();
}

void Zeduzi::PuzzlePaint()
{
    // The level's platforms go into the loaded sheet itself, so every later
    // background copy (a seat cell, a ring area) shows them. The shell
    // reloads the file at the next visit, and this paint stamps them again.
    Bitmap &sheet = shell_.StampableSheet();
    const int tilesY = kTilesY + kCell * (hmode - 1);
    for (int i = 0; i < kSeats; ++i)
        sheet.transfer(kSeatTable[i].x, kSeatTable[i].y, kCell, kCell, sheet, kCell * i, tilesY, Rop::Copy);

    Bitmap &area = shell_.box();
    area.transfer(0, 0, kBoardWidth, kBoardHeight, sheet, 0, 0, Rop::Copy);
    area.transfer(kLevelAtX, kLevelAtY, kLevelPictureW, kLevelPictureH, sheet, kLevelPictureX,
                  kLevelPictureH * (hmode - 1), Rop::Copy);
    for (int i = 0; i < kSeats; ++i)
        DrawBall(i);
}

void Zeduzi::PuzzleMouseDown(int x, int y, int button)
{
    // The level zone comes first: it behaves exactly like the level button.
    if (inLevelZone(x, y)) {
        shell_.OptionBtnMouseDown(button);
        return;
    }
    const int ring = hitRing(x, y);
    if (ring < 0)
        return;
    // The middle button rolls clockwise like the right one, so it is that move.
    const Move move{ring, button == mbLeft ? mbLeft : mbRight};
    playMove(move);
    shell_.moveMade(move);
}

void Zeduzi::playMove(Move m)
{
    if (m.target < 0 || m.target >= kRings)
        return;
    const int ring = m.target;
    // Running before the roll, so the roll's own clock steps already count.
    if (shell_.status() == gsShuffled)
        shell_.setStatus(gsRunning);
    const bool clockwise = m.button != mbLeft;
    Roll(ring, clockwise);
    turn(board_, ring, clockwise);
    // A solved board keeps rolling; the shell ignores a second solve.
    if (isSolved(board_, hmode))
        shell_.PuzzleSolved();
}

void Zeduzi::Shuffle()
{
    shuffle(board_, hmode, shell_.random());
    dealt_ = board_;
}

void Zeduzi::PuzzleRestart()
{
    board_ = dealt_;
    PuzzlePaint();
}

void Zeduzi::Roll(int ring, bool clockwise)
{
    if (ring < 0 || ring >= kRings)
        return;
    const Bitmap &sheet = shell_.SpriteSheet();
    Bitmap &work = shell_.WorkBitmap();
    const Point area = kRingTable[ring].area;
    const auto &seats = kRingTable[ring].seats;
    shell_.PlayEffect(kMoveEffect);
    for (int f = 1; f <= kFrames; ++f) {
        // Each frame is composed off-screen and shown as one block: no flicker.
        work.transfer(area.x, area.y, kAreaWidth, kAreaHeight, sheet, area.x, area.y, Rop::Copy);
        for (int j = 0; j < kRingSeats; ++j) {
            const Point at = rollPosition(ring, j, clockwise, f);
            work.putSprite(at.x, at.y, kBall, kBall, sheet, kMaskX, kMaskY, ballX(board_[seats[j]]), kBallsY);
        }
        shell_.box().transfer(area.x, area.y, kAreaWidth, kAreaHeight, work, area.x, area.y, Rop::Copy);
        // The clock timer is not served while the roll holds the thread.
        if (shell_.status() == gsRunning && (f == 4 || f == 8)) {
            shell_.addClock(1);
            shell_.timboxPaint();
        }
        shell_.Delay(kFrameMs);
    }
}

PuzzleState Zeduzi::saveState() const
{
    PuzzleState s{hmode, 0, {}, {}};
    appendValues(s.dealt, dealt_);
    appendValues(s.current, board_);
    return s;
}

bool Zeduzi::restoreState(const PuzzleState &s, std::span<const Move> done, std::span<const Move> undone)
{
    Board dealt{}, current{};
    std::span<const std::int32_t> d(s.dealt), c(s.current);
    if (!takeValues(d, dealt) || !takeValues(c, current) || !d.empty() || !c.empty())
        return false;
    const auto rule = [](Board &b, Move m) { return play(b, m); };
    if (!possible(dealt, s.level) || !possible(current, s.level) || !replaysTo(dealt, current, done, rule) ||
        !allPlayable(current, undone, rule))
        return false;
    hmode = s.level;
    dealt_ = dealt;
    board_ = current;
    return true;
}

QSize Zeduzi::sheetSize() const
{
    // The board, a row of platform tiles per level, the level pictures, the
    // balls and their mask.
    return {std::max({kBoardWidth, kCell * kSeats, kLevelPictureX + kLevelPictureW, ballX(kColours) + kBall,
                      kMaskX + kBall}),
            std::max({kBoardHeight, kTilesY + kCell * kMaxLevel, kLevelPictureH * kMaxLevel, kBallsY + kBall,
                      kMaskY + kBall})};
}

void Zeduzi::DrawBall(int i)
{
    if (i < 0 || i >= kSeats)
        return;
    const Point s = kSeatTable[i];
    const int bx = s.x + kBallInset;
    const int by = s.y + kBallInset;
    const Bitmap &sheet = shell_.SpriteSheet();
    Bitmap &work = shell_.WorkBitmap();
    work.transfer(s.x, s.y, kCell, kCell, sheet, s.x, s.y, Rop::Copy);
    work.putSprite(bx, by, kBall, kBall, sheet, kMaskX, kMaskY, ballX(board_[i]), kBallsY);
    shell_.box().transfer(bx, by, kBall, kBall, work, bx, by, Rop::Copy);
}

} // namespace quirlo
