#include "puzzles/Durev.h"

#include <QString>
#include <algorithm>

namespace quirlo {

namespace {

// Regions of the sprite sheet "b1.bmp".
constexpr int kImagesX = 500;   // positions 4c .. 4c+3 in column c, top to bottom
constexpr int kMaskX = 734;     // one mask serves all twelve images
constexpr int kMaskY = 0;
constexpr int kAreaWidth = 500;
constexpr int kAreaHeight = 333;

constexpr int kLevelX = 454;    // centre of the level number
constexpr int kLevelY = 139;    // top of the level number

constexpr int kMoveEffect = 1;

} // namespace

Durev::Durev(PuzzleServices &shell) : Puzzle(shell) {}

void Durev::setLevel(std::int32_t level)
{
    gmode = std::clamp<std::int32_t>(level, durev::kMinLevel, durev::kMaxLevel);
}

void Durev::PuzzleSetUp()
{
    Shuffle(); // the shell paints the window afterwards
}

void Durev::PuzzleNewShuffle()
{
    Shuffle();
    PuzzlePaint();
}

void Durev::PuzzleChangeLevel(int button)
{
    if (button == mbLeft)
        gmode = gmode >= durev::kMaxLevel ? durev::kMinLevel : gmode + 1;
    else if (button == mbRight)
        gmode = gmode <= durev::kMinLevel ? durev::kMaxLevel : gmode - 1;
    // Any button, the middle one included, deals a new board.
    PuzzleNewShuffle();
}

void Durev::PuzzlePaint()
{
    Bitmap &area = shell_.box();
    area.transfer(0, 0, kAreaWidth, kAreaHeight, shell_.SpriteSheet(), 0, 0, Rop::Copy);
    for (int i = 0; i < durev::kGloggs; ++i)
        DrawDurev(i);
    const TextStyle style{QStringLiteral("Arial"), 14, 0, false, 0xff000000u};
    area.textOutCentered(kLevelX, kLevelY, QString::number(gmode), style);
}

void Durev::PuzzleMouseDown(int x, int y, int button)
{
    // The level zone comes first: it behaves exactly like the level button.
    if (durev::inLevelZone(x, y)) {
        shell_.OptionBtnMouseDown(button);
        return;
    }
    const int clicked = durev::hitDurev(x, y);
    if (clicked < 0 || (button != mbLeft && button != mbRight))
        return;
    playMove({clicked, button});
    shell_.moveMade({clicked, button});
}

void Durev::playMove(Move m)
{
    if (m.target < 0 || m.target >= durev::kGloggs || (m.button != mbLeft && m.button != mbRight))
        return;
    Turn(m.target, m.button == mbLeft, true);
    if (shell_.status() == gsShuffled)
        shell_.setStatus(gsRunning);
    shell_.PlayEffect(kMoveEffect);
    // A solved board keeps turning; the shell ignores a second solve.
    if (durev::isSolved(board_))
        shell_.PuzzleSolved();
}

void Durev::Turn(int clicked, bool forward, bool redraw)
{
    if (redraw)
        durev::turn(board_, gmode, clicked, forward, [this](int i) { DrawDurev(i); });
    else
        durev::turn(board_, gmode, clicked, forward);
}

void Durev::Shuffle()
{
    durev::shuffle(board_, gmode, shell_.random());
    dealt_ = board_;
}

void Durev::PuzzleRestart()
{
    board_ = dealt_;
    PuzzlePaint();
}

PuzzleState Durev::saveState() const
{
    PuzzleState s{gmode, 0, {}, {}};
    appendValues(s.dealt, dealt_);
    appendValues(s.current, board_);
    return s;
}

bool Durev::restoreState(const PuzzleState &s, std::span<const Move> done, std::span<const Move> undone)
{
    durev::Board dealt{}, current{};
    std::span<const std::int32_t> d(s.dealt), c(s.current);
    if (!takeValues(d, dealt) || !takeValues(c, current) || !d.empty() || !c.empty())
        return false;
    const auto rule = [&](durev::Board &b, Move m) { return durev::play(b, s.level, m); };
    if (s.level < durev::kMinLevel || s.level > durev::kMaxLevel || !durev::possible(dealt, s.level) ||
        !durev::possible(current, s.level) || !replaysTo(dealt, current, done, rule) || !allPlayable(current, undone, rule))
        return false;
    gmode = s.level;
    dealt_ = dealt;
    board_ = current;
    return true;
}

QSize Durev::sheetSize() const
{
    constexpr int n = durev::kDialSize;
    // The board, the pointer images in columns of four, their mask.
    return {std::max({kAreaWidth, kImagesX + n * (durev::kPositions / 4), kMaskX + n}),
            std::max({kAreaHeight, n * 4, kMaskY + n})};
}

void Durev::DrawDurev(int i)
{
    if (i < 0 || i >= durev::kGloggs)
        return;
    const int x = durev::dialX(i);
    const int y = durev::dialY(i);
    const int d = board_[i];
    constexpr int n = durev::kDialSize;
    const Bitmap &sheet = shell_.SpriteSheet();
    Bitmap &work = shell_.WorkBitmap();
    // Composed off-screen and shown in one block, so the dial never flickers.
    work.transfer(x, y, n, n, sheet, x, y, Rop::Copy);
    work.putSprite(x, y, n, n, sheet, kMaskX, kMaskY, kImagesX + n * (d / 4), n * (d % 4));
    shell_.box().transfer(x, y, n, n, work, x, y, Rop::Copy);
}

} // namespace quirlo
