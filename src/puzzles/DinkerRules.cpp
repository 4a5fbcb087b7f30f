#include "puzzles/DinkerRules.h"

#include <algorithm>
#include <functional>

namespace quirlo::rode {

namespace {

// The tables above are typed in by hand; these checks stop the build on a slip.
constexpr std::array<std::array<int, 2>, kEdges> kEdgeStep{{{0, -2}, {1, -1}, {1, 1}, {0, 2}, {-1, 1}, {-1, -1}}};

constexpr int plateAt(int column, int row)
{
    for (int p = 1; p <= kPlates; ++p)
        if (kPlateTable[p].column == column && kPlateTable[p].row == row)
            return p;
    return 0;
}

constexpr bool plateTableConsistent()
{
    for (int p = 1; p <= kPlates; ++p) {
        const Plate &pl = kPlateTable[p];
        if ((pl.column + pl.row) % 2 != 1 || pl.x != 25 + 62 * pl.column || pl.y != 20 + 36 * pl.row)
            return false;
        if (plateAt(pl.column, pl.row) != p)   // two plates in one place
            return false;
        for (int j = 0; j < kEdges; ++j) {
            const int q = pl.next[j];
            // The neighbour lies one edge step away, and faces back.
            if (q != plateAt(pl.column + kEdgeStep[j][0], pl.row + kEdgeStep[j][1]))
                return false;
            if (q != 0 && kPlateTable[q].next[opposite(j)] != p)
                return false;
        }
    }
    return true;
}
static_assert(plateTableConsistent(), "plate table: corners, places or neighbours disagree");
static_assert(touchingEdges(1) == 19 && touchingEdges(2) == 29 && touchingEdges(3) == 37 && touchingEdges(4) == 48,
              "plate table: touching edges per level");

constexpr bool offsetsPlausible()
{
    for (const auto &frame : kButtonOffset)
        for (int j = 0; j < kEdges; ++j) {
            const Offset o = frame[j];
            const Offset f = frame[opposite(j)];
            // About 20 pixels out, opposite buttons opposite each other.
            if (o.dx * o.dx + o.dy * o.dy < 380 || o.dx * o.dx + o.dy * o.dy > 400)
                return false;
            if (f.dx != -o.dx || f.dy != -o.dy)
                return false;
        }
    // Each frame turns every button further counter-clockwise: the cross
    // product with the previous frame's offset is negative in screen axes.
    for (int b = 1; b < kFrames; ++b)
        for (int j = 0; j < kEdges; ++j) {
            const Offset a = kButtonOffset[b - 1][j], c = kButtonOffset[b][j];
            if (a.dx * c.dy - a.dy * c.dx >= 0)
                return false;
        }
    return true;
}
static_assert(offsetsPlausible(), "button offsets: radius, symmetry or turning sense");

} // namespace

void rotate(Buttons &plate, int direction)
{
    const Buttons old = plate;
    for (int j = 0; j < kEdges; ++j)
        plate[j] = direction == 0 ? old[(j + 1) % kEdges] : old[(j + kEdges - 1) % kEdges];
}

bool isSolved(const Board &board, int level)
{
    for (int p = 1; p <= plateCount(level) && p <= kPlates; ++p)
        for (int j = 0; j < kEdges; ++j) {
            const int q = neighbour(p, j, level);
            if (q != 0 && board[p][j] != board[q][opposite(j)])
                return false;
        }
    return true;
}

void shuffle(Board &board, Palette &palette, int level, int colours, RandomSource &random)
{
    // Out-of-range settings would index past the palette or the board.
    level = std::clamp(level, kMinLevel, kMaxLevel);
    colours = std::clamp(colours, kMinColours, kMaxColours);
    const int plates = plateCount(level);
    palette.fill(kUncoloured);
    palette[0] = random.random(kKinds);
    for (int slot = 1; slot <= colours; ++slot) {
        bool repeated = true;
        while (repeated) {
            palette[slot] = random.random(kKinds);
            repeated = false;
            for (int s = 0; s < slot; ++s)
                repeated = repeated || palette[s] == palette[slot];
        }
    }

    for (int p = 1; p <= plates; ++p)
        board[p].fill(kUncoloured);
    for (int p = 1; p <= plates; ++p)
        for (int j = 0; j < kEdges; ++j) {
            if (board[p][j] != kUncoloured)
                continue;
            board[p][j] = palette[random.random(colours + 1)];
            if (const int q = neighbour(p, j, level))
                board[q][opposite(j)] = board[p][j];
        }

    const int passes = random.random(1000) + 10 * plates;
    for (int pass = 0; pass < passes; ++pass) {
        const int p = random.random(plates) + 1;
        const int d = random.random(2);
        const int k = random.random(3) + 1;
        for (int i = 0; i < k; ++i)
            rotate(board[p], d);
    }
}

namespace {

// Whether some turn of every plate makes all facing buttons alike: turns
// only rotate plates, so exactly the boards dealt from a solved one. A
// search plate by plate against the plates already placed, given up (and
// the board let pass) past a bound no real deal comes near.
bool solvable(const Board &board, int level)
{
    const int plates = plateCount(level);
    std::array<int, kPlates + 1> turn{};
    const auto fits = [&](int p, int t) {
        for (int j = 0; j < kEdges; ++j) {
            const int q = neighbour(p, j, level);
            if (q != 0 && q < p &&
                board[p][(j + t) % kEdges] != board[q][(opposite(j) + turn[q]) % kEdges])
                return false;
        }
        return true;
    };
    long budget = 200000;
    const std::function<bool(int)> place = [&](int p) {
        if (p > plates)
            return true;
        for (int t = 0; t < kEdges; ++t) {
            if (--budget < 0)
                return true;
            // A turn that shows the same buttons as an earlier one is no new try.
            bool again = false;
            for (int u = 0; u < t && !again; ++u) {
                again = true;
                for (int j = 0; j < kEdges; ++j)
                    again = again && board[p][(j + t) % kEdges] == board[p][(j + u) % kEdges];
            }
            if (!again && fits(p, t)) {
                turn[p] = t;
                if (place(p + 1))
                    return true;
            }
        }
        return false;
    };
    return place(1);
}

} // namespace

bool possible(const Board &board, const Palette &palette, int level, int colours)
{
    if (level < kMinLevel || level > kMaxLevel || colours < kMinColours || colours > kMaxColours)
        return false;
    for (int slot = 0; slot < int(palette.size()); ++slot) {
        if (slot > colours) {
            if (palette[slot] != kUncoloured)
                return false;
            continue;
        }
        if (palette[slot] < 0 || palette[slot] >= kKinds)
            return false;
        for (int s = 0; s < slot; ++s)
            if (palette[s] == palette[slot])
                return false;
    }
    const auto inPlay = [&](std::int32_t k) { return std::find(palette.begin(), palette.begin() + colours + 1, k) != palette.begin() + colours + 1; };
    for (int p = 1; p <= kPlates; ++p)
        for (const std::int32_t k : board[p])
            // Plates beyond the level keep what an earlier deal left there; never drawn.
            if (p <= plateCount(level) ? !inPlay(k) : (k < kUncoloured || k >= kKinds))
                return false;
    return std::all_of(board[0].begin(), board[0].end(), [](std::int32_t k) { return k >= kUncoloured && k < kKinds; }) &&
           solvable(board, level);
}

bool play(Board &board, int level, Move m)
{
    if (level < kMinLevel || level > kMaxLevel || m.target < 1 || m.target > plateCount(level) ||
        (m.button != 0 && m.button != 1))
        return false;
    rotate(board[m.target], m.button);
    return true;
}

} // namespace quirlo::rode
