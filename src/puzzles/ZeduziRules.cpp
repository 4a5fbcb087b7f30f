#include "puzzles/ZeduziRules.h"

#include <algorithm>

namespace quirlo::zeduzi {

namespace {

// The tables are checked against each other while compiling, so a slip in
// one of them stops the build instead of showing up as a stray ball.

// The rings each seat belongs to, as the board's drawing shows them.
constexpr std::array<unsigned, kSeats> kSeatRings{
    /* 0 */ 0b001, /* 1 */ 0b001, /* 2 */ 0b001, /* 3 */ 0b011, /* 4 */ 0b101,
    /* 5 */ 0b010, /* 6 */ 0b111, /* 7 */ 0b100, /* 8 */ 0b010, /* 9 */ 0b110,
    /* 10 */ 0b100, /* 11 */ 0b010, /* 12 */ 0b100,
};

constexpr bool ringsMatchSeats()
{
    for (int s = 0; s < kSeats; ++s) {
        unsigned in = 0;
        for (int r = 0; r < kRings; ++r)
            for (const int seat : kRingTable[r].seats)
                if (seat == s)
                    in |= (in & (1u << r)) ? 0x100u : (1u << r); // twice in one ring spoils it
        if (in != kSeatRings[s])
            return false;
    }
    return true;
}
static_assert(ringsMatchSeats(), "ring table and seat table disagree");

constexpr bool inside(Point p, int w, int h, Point corner, int cw, int ch)
{
    return p.x >= corner.x && p.y >= corner.y && p.x + w <= corner.x + cw && p.y + h <= corner.y + ch;
}

constexpr bool overlaps(Point a, int aw, int ah, Point b, int bw, int bh)
{
    return a.x < b.x + bw && b.x < a.x + aw && a.y < b.y + bh && b.y < a.y + ah;
}

// A roll redraws only its ring area: every stage of its six balls must lie
// inside, and no ball of another ring may reach into it.
constexpr bool areasHoldTheirRolls()
{
    for (int r = 0; r < kRings; ++r) {
        const Point area = kRingTable[r].area;
        for (int f = 0; f <= 10; ++f)
            for (int j = 0; j < kRingSeats; ++j)
                for (const bool cw : {true, false})
                    if (!inside(rollPosition(r, j, cw, f), kBall, kBall, area, kAreaWidth, kAreaHeight))
                        return false;
        for (int s = 0; s < kSeats; ++s) {
            const Point ball{kSeatTable[s].x + kBallInset, kSeatTable[s].y + kBallInset};
            if (!(kSeatRings[s] & (1u << r)) && overlaps(ball, kBall, kBall, area, kAreaWidth, kAreaHeight))
                return false;
        }
    }
    return true;
}
static_assert(areasHoldTheirRolls(), "a ring area misses its balls or takes another ring's");

constexpr bool hitSquaresApart()
{
    for (int a = 0; a < kRings; ++a)
        for (int b = a + 1; b < kRings; ++b)
            if (overlaps(kRingTable[a].hit, kHitSize, kHitSize, kRingTable[b].hit, kHitSize, kHitSize))
                return false;
    return true;
}
static_assert(hitSquaresApart(), "hit squares overlap");

// How often each colour 1..13 appears in a level's solved arrangement.
using Counts = std::array<int, kColours + 1>;
constexpr std::array<Counts, kMaxLevel> kColoursUsed{{
    //  -  1  2  3  4  5  6  7  8  9 10 11 12 13
    {{0, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0}},   // 1, 2, 3 three times; 12 on the shared seats
    {{0, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0}},   // 1, 2, 3 three times; 4, 5, 6, 12 once
    {{0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 4, 0}},   // 12 on the shared seats; nine others once
    {{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},   // all thirteen once
}};

constexpr bool solvedUsesItsColours()
{
    for (int l = 0; l < kMaxLevel; ++l) {
        Counts c{};
        for (const std::int32_t colour : kSolved[l]) {
            if (colour < 1 || colour > kColours)
                return false;
            ++c[colour];
        }
        if (c != kColoursUsed[l])
            return false;
        // The four shared seats carry 12 wherever a level has it four times.
        if (c[12] == 4)
            for (int s = 0; s < kSeats; ++s)
                if ((kSolved[l][s] == 12) != ((kSeatRings[s] & (kSeatRings[s] - 1)) != 0))
                    return false;
    }
    return true;
}
static_assert(solvedUsesItsColours(), "a solved arrangement uses the wrong colours");

} // namespace

bool isSolved(const Board &board, int level)
{
    return board == solvedBoard(level);
}

void turn(Board &board, int ring, bool clockwise)
{
    if (ring < 0 || ring >= kRings)
        return;
    const auto &p = kRingTable[ring].seats;
    if (clockwise) {
        const std::int32_t kept = board[p[5]];
        for (int j = 5; j > 0; --j)
            board[p[j]] = board[p[j - 1]];
        board[p[0]] = kept;
    } else {
        const std::int32_t kept = board[p[0]];
        for (int j = 0; j < 5; ++j)
            board[p[j]] = board[p[j + 1]];
        board[p[5]] = kept;
    }
}

void shuffle(Board &board, int level, RandomSource &random)
{
    board = solvedBoard(level);
    const int passes = random.random(1000) + 100;
    for (int pass = 0; pass < passes; ++pass) {
        const int ring = random.random(kRings);
        const bool clockwise = random.random(2) == 0;
        const int k = random.random(3) + 1;
        for (int j = 0; j < k; ++j)
            turn(board, ring, clockwise);
    }
}

bool possible(const Board &board, int level)
{
    if (level < kMinLevel || level > kMaxLevel)
        return false;
    Board have = board;
    Board want = solvedBoard(level);
    std::sort(have.begin(), have.end());
    std::sort(want.begin(), want.end());
    return have == want;
}

bool play(Board &board, Move m)
{
    if (m.target < 0 || m.target >= kRings || (m.button != 0 && m.button != 1))
        return false;
    turn(board, m.target, m.button != 0);
    return true;
}

} // namespace quirlo::zeduzi
