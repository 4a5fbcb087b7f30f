#include "puzzles/Razid.h"

#include <algorithm>

namespace quirlo {

using namespace razid;

namespace {

// Regions of the sprite sheet "b4.bmp".
constexpr int kBoardSize = 333;          // board background at (0, 0)
constexpr int kPanelX = 333;             // side panel, 167 x 333
constexpr int kPanelWidth = 167;
constexpr int kDiscsX = 500;             // face v of sprite row r at (500 + 25v, 25r)
constexpr int kMaskX = 500;
constexpr int kMaskY = 150;
constexpr int kSmallDiscsY = 175;        // small faces at (500 + 12v, 175 + 12r)
constexpr int kSmallMaskY = 247;
constexpr int kLevelPicWidth = 40;
constexpr int kLevelPicHeight = 41;

// The clean copy (background and guide lines, no discs) lies in the right
// half of WorkBitmap; the left half is where discs are composed.
constexpr int kClean = 333;

constexpr QRgb kGuideWhite = 0xffffffffu;
constexpr QRgb kPatternSilver = 0xffc0c0c0u;

constexpr int kTurnEffect = 4;
constexpr int kFrames = 4;
constexpr std::uint32_t kFrameDelay = 40;

QPoint levelPicture(int level)
{
    if (level <= 4)
        return {536, 150 + kLevelPicHeight * (level - 1)};
    return {576, kLevelPicHeight * (level - 5)};
}

} // namespace

Razid::Razid(PuzzleServices &shell) : Puzzle(shell) {}

void Razid::setLevel(std::int32_t level)
{
    rmode = std::clamp<std::int32_t>(level, kMinLevel, kMaxLevel);
}

void Razid::PuzzleSetUp()
{
    setUp(game_, rmode, shell_.random()); // the shell paints the window afterwards
    dealt_ = game_;
}

void Razid::PuzzleRestart()
{
    game_ = dealt_;
    PuzzlePaint();
}

void Razid::PuzzleNewShuffle()
{
    PuzzleSetUp();
    PuzzlePaint();
}

void Razid::PuzzleChangeLevel(int button)
{
    if (button == mbLeft)
        rmode = rmode >= kMaxLevel ? kMinLevel : rmode + 1;
    else if (button == mbRight)
        rmode = rmode <= kMinLevel ? kMaxLevel : rmode - 1;
    // Any button, the middle one included, deals a new board.
    PuzzleNewShuffle();
}

void Razid::PutDisc(Bitmap &target, int x, int y, DiscCode code) const
{
    const int row = game_.colours[std::clamp(colourOf(code), 1, kColours)];
    const int variant = std::clamp(variantOf(code), 0, kVariants - 1);
    target.putSprite(x, y, kDisc, kDisc, shell_.SpriteSheet(), kMaskX, kMaskY, kDiscsX + kDisc * variant,
                     kDisc * row);
}

namespace {

// The colours, the random pattern, then the board.
void appendGame(std::vector<std::int32_t> &out, const Game &g)
{
    appendValues(out, g.colours);
    appendValues(out, g.randomPattern);
    appendValues(out, g.board);
}

bool takeGame(std::span<const std::int32_t> in, Game &g)
{
    return takeValues(in, g.colours) && takeValues(in, g.randomPattern) && takeValues(in, g.board) && in.empty();
}

} // namespace

PuzzleState Razid::saveState() const
{
    PuzzleState s{rmode, 0, {}, {}};
    appendGame(s.dealt, dealt_);
    appendGame(s.current, game_);
    return s;
}

bool Razid::restoreState(const PuzzleState &s, std::span<const Move> done, std::span<const Move> undone)
{
    Game dealt, current;
    if (!takeGame(s.dealt, dealt) || !takeGame(s.current, current))
        return false;
    const auto rule = [&](Board &b, Move m) { return play(b, s.level, m); };
    // A turn moves discs only: the colours and the pattern stay the deal's.
    if (current.colours != dealt.colours || current.randomPattern != dealt.randomPattern ||
        !possible(dealt, s.level) || !possible(current, s.level) ||
        !replaysTo(dealt.board, current.board, done, rule) || !allPlayable(current.board, undone, rule))
        return false;
    rmode = s.level;
    dealt_ = dealt;
    game_ = current;
    return true;
}

QSize Razid::sheetSize() const
{
    // The board and panel, the discs in a row per colour and their mask, the
    // small discs and theirs, the level pictures.
    int width = std::max({kPanelX + kPanelWidth, kDiscsX + kDisc * kVariants, kDiscsX + kSmallDisc * kVariants});
    int height = std::max({kBoardSize, kDisc * kColours, kMaskY + kDisc, kSmallDiscsY + kSmallDisc * kColours,
                           kSmallMaskY + kSmallDisc});
    for (int level = kMinLevel; level <= kMaxLevel; ++level) {
        const QPoint at = levelPicture(level);
        width = std::max(width, at.x() + kLevelPicWidth);
        height = std::max(height, at.y() + kLevelPicHeight);
    }
    return {width, height};
}

void Razid::DrawDisc(int place)
{
    Bitmap &work = shell_.WorkBitmap();
    const int x = discX(place);
    const int y = discY(place);
    work.transfer(x, y, kDisc, kDisc, work, x + kClean, y, Rop::Copy);
    PutDisc(work, x, y, game_.board[place]);
    shell_.box().transfer(x, y, kDisc, kDisc, work, x, y, Rop::Copy);
}

void Razid::PuzzlePaint()
{
    const Bitmap &sheet = shell_.SpriteSheet();
    Bitmap &work = shell_.WorkBitmap();
    Bitmap &area = shell_.box();

    // The clean copy: the lines are drawn once here, never per disc.
    work.transfer(kClean, 0, kBoardSize, kBoardSize, sheet, 0, 0, Rop::Copy);
    for (const GuideLine &g : guideLines(rmode)) {
        const Offset a = kPlaceOffsets[g.from];
        const Offset b = kPlaceOffsets[g.to];
        work.line(kClean + kCentreX + a.dx, kCentreY + a.dy, kClean + kCentreX + b.dx, kCentreY + b.dy,
                  kGuideWhite);
    }

    area.transfer(kPanelX, 0, kPanelWidth, kBoardSize, sheet, kPanelX, 0, Rop::Copy);
    area.transfer(0, 0, kBoardSize, kBoardSize, work, kClean, 0, Rop::Copy);

    // The pattern at half scale, straight onto the panel.
    for (const GuideLine &g : guideLines(rmode)) {
        const Offset a = kPlaceOffsets[g.from];
        const Offset b = kPlaceOffsets[g.to];
        area.line(kPatternX + a.dx / 2, kPatternY + a.dy / 2, kPatternX + b.dx / 2, kPatternY + b.dy / 2,
                  kPatternSilver);
    }
    const Pattern &want = pattern(game_, rmode);
    const int count = discCount(rmode);
    for (int place = 1; place <= count; ++place) {
        const DiscCode code = want[place];
        const int row = game_.colours[std::clamp(colourOf(code), 1, kColours)];
        const int variant = std::clamp(variantOf(code), 0, kVariants - 1);
        area.putSprite(kPatternX - 6 + kPlaceOffsets[place].dx / 2, kPatternY - 6 + kPlaceOffsets[place].dy / 2,
                       kSmallDisc, kSmallDisc, sheet, kDiscsX, kSmallMaskY, kDiscsX + kSmallDisc * variant,
                       kSmallDiscsY + kSmallDisc * row);
    }
    const QPoint pic = levelPicture(rmode);
    area.transfer(kLevelPicX, kLevelPicY, kLevelPicWidth, kLevelPicHeight, sheet, pic.x(), pic.y(), Rop::Copy);

    for (int place = 1; place <= count; ++place)
        DrawDisc(place);
}

void Razid::PuzzleMouseDown(int x, int y, int button)
{
    // The level picture's corner comes first: it behaves exactly like the Option button.
    if (inLevelCorner(x, y)) {
        shell_.OptionBtnMouseDown(button);
        return;
    }
    const int ring = hitRing(rmode, x, y);
    if (ring < 0)
        return;
    if (button == mbLeft || button == mbRight) {
        playMove({ring, button});
        shell_.moveMade({ring, button});
        return;
    }
    // The middle button turns nothing, yet the board is checked as after a turn.
    if (isSolved(game_, rmode))
        shell_.PuzzleSolved();
}

void Razid::playMove(Move m)
{
    const auto rings = playableRings(rmode);
    if (std::find(rings.begin(), rings.end(), m.target) == rings.end() || (m.button != mbLeft && m.button != mbRight))
        return;
    const int ring = m.target;
    const bool forward = m.button == mbRight;
    shell_.PlayEffect(kTurnEffect);
    AnimateTurn(ring, forward);
    if (forward)
        turnForward(game_.board, ring);
    else
        turnBackward(game_.board, ring);
    if (shell_.status() == gsShuffled)
        shell_.setStatus(gsRunning);
    // A solved board keeps turning; the shell ignores a second solve.
    if (isSolved(game_, rmode))
        shell_.PuzzleSolved();
}

void Razid::AnimateTurn(int ring, bool forward)
{
    if (ring < 0 || ring >= kRings)
        return;
    const Ring &r = kRingTable[ring];
    const int n = r.length;
    Bitmap &work = shell_.WorkBitmap();
    Bitmap &area = shell_.box();

    std::array<std::array<QPoint, kFrames + 1>, 6> frames{};
    int left = 500, top = 500, right = 0, bottom = 0;
    for (int k = 0; k < n; ++k) {
        const int p = r.places[k];
        const int q = forward ? r.places[k + 1] : r.places[(k + n - 1) % n];
        const QPoint s(discX(p), discY(p));
        const QPoint e(discX(q), discY(q));
        for (int f = 0; f <= kFrames; ++f)   // C++ division truncates toward zero
            frames[k][f] = QPoint(s.x() + f * (e.x() - s.x()) / kFrames, s.y() + f * (e.y() - s.y()) / kFrames);
        left = std::min(left, s.x());
        top = std::min(top, s.y());
        right = std::max(right, s.x());
        bottom = std::max(bottom, s.y());
    }
    right += kDisc;
    bottom += kDisc;
    const int w = right - left;
    const int h = bottom - top;

    // Compose from what is on the screen, so nothing outside the discs flickers.
    work.transfer(left, top, w, h, area, left, top, Rop::Copy);
    for (int f = 1; f <= kFrames; ++f) {
        for (int k = 0; k < n; ++k) {
            const QPoint at = frames[k][f - 1];
            work.transfer(at.x(), at.y(), kDisc, kDisc, work, at.x() + kClean, at.y(), Rop::Copy);
        }
        for (int k = 0; k < n; ++k)
            PutDisc(work, frames[k][f].x(), frames[k][f].y(), game_.board[r.places[k]]);
        area.transfer(left, top, w, h, work, left, top, Rop::Copy);
        shell_.Delay(kFrameDelay);
    }
}

} // namespace quirlo
