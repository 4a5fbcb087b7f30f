#pragma once
// ZEDUZI without pictures: thirteen seats in three interlocking rings of six,
// the solved arrangement of each level, the turn of a ring, the shuffle and
// the solved test. Everything works on a plain board of colour numbers.
#include "platform/system/Random.h"
#include "puzzles/Move.h"
#include <array>
#include <cstdint>

namespace quirlo::zeduzi {

constexpr int kSeats = 13;
constexpr int kRings = 3;
constexpr int kRingSeats = 6;
constexpr int kColours = 13;     // colour numbers 1..13
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 4;

constexpr int kCell = 35;        // a seat's cell with its platform
constexpr int kBall = 23;        // a ball, drawn at the cell's corner + (6, 6)
constexpr int kBallInset = 6;
constexpr int kHitSize = 101;    // hit square, both bounds included
constexpr int kAreaWidth = 152;  // what a roll of one ring redraws
constexpr int kAreaHeight = 172;

// Colour of the ball on each seat, 1..13.
using Board = std::array<std::int32_t, kSeats>;

struct Point {
    int x;
    int y;
};

// Top-left corner of each seat's cell on the playing area.
constexpr std::array<Point, kSeats> kSeatTable{{
    /* 0 */ {190, 22},
    /* 1 */ {126, 58},
    /* 2 */ {252, 58},
    /* 3 */ {126, 130},
    /* 4 */ {252, 130},
    /* 5 */ {64, 167},
    /* 6 */ {190, 167},
    /* 7 */ {315, 167},
    /* 8 */ {64, 239},
    /* 9 */ {190, 239},
    /* 10 */ {315, 239},
    /* 11 */ {126, 275},
    /* 12 */ {252, 275},
}};

struct Ring {
    // Clockwise on the screen from the top: top, upper right, lower right,
    // bottom, lower left, upper left.
    std::array<int, kRingSeats> seats;
    Point hit;    // top-left corner of the hit square
    Point area;   // top-left corner of the ring area
};

constexpr std::array<Ring, kRings> kRingTable{{
    /* 0 top         */ {{0, 2, 4, 6, 3, 1}, {157, 62}, {130, 25}},
    /* 1 lower left  */ {{3, 6, 9, 11, 8, 5}, {93, 170}, {68, 134}},
    /* 2 lower right */ {{4, 7, 10, 12, 9, 6}, {220, 170}, {194, 134}},
}};

// kSolved[level - 1][seat]: the colour that belongs on each seat.
constexpr std::array<Board, kMaxLevel> kSolved{{
    //         0   1   2   3   4   5   6   7   8   9  10  11  12
    /* 1 */ {{ 3,  3,  3, 12, 12,  2, 12,  1,  2, 12,  1,  2,  1}},
    /* 2 */ {{ 2,  2,  2,  4,  6,  1, 12,  3,  1,  5,  3,  1,  3}},
    /* 3 */ {{ 1,  9,  7, 12, 12,  5, 12, 11,  3, 12,  2, 10,  6}},
    /* 4 */ {{ 4, 10, 13,  1,  2,  6, 12,  8, 11,  3,  5,  9,  7}},
}};

// The solved arrangement of a level; a level out of range counts as 1.
constexpr const Board &solvedBoard(int level)
{
    return kSolved[level >= kMinLevel && level <= kMaxLevel ? level - 1 : 0];
}

bool isSolved(const Board &board, int level);

// Moves every ball of `ring` one seat on (clockwise) or back (anticlockwise).
// A ring out of range turns nothing.
void turn(Board &board, int ring, bool clockwise);

// A new random position at `level`: from its solved arrangement,
// random(1000) + 100 passes, each drawing the ring random(3), the direction
// random(2) (0 clockwise) and k = random(3) + 1 in that order, then turning
// k times. The result is deliberately not tested for being solved.
void shuffle(Board &board, int level, RandomSource &random);

// A kept board holds the level's balls, each as often as its solved
// arrangement does: no roll can make or lose one.
bool possible(const Board &board, int level);
// A roll as the player presses it (the ring, the left button anticlockwise);
// false, and nothing rolled, for a ring or button out of range.
bool play(Board &board, Move m);

// The level zone beside the level picture acts as the level button.
constexpr bool inLevelZone(int x, int y)
{
    return x > 400 && x < 450 && y > 140 && y < 210;
}

// The ring whose hit square holds (x, y), or -1; the last would win were
// two squares to overlap.
constexpr int hitRing(int x, int y)
{
    int hit = -1;
    for (int r = 0; r < kRings; ++r) {
        const Point h = kRingTable[r].hit;
        if (x >= h.x && x < h.x + kHitSize && y >= h.y && y < h.y + kHitSize)
            hit = r;
    }
    return hit;
}

// Top-left corner of the j-th ball of `ring` at `frame` (0..10) of a roll:
// on its way from seat p(j) to the next seat in the rolling direction.
constexpr Point rollPosition(int ring, int j, bool clockwise, int frame)
{
    const auto &p = kRingTable[ring].seats;
    const Point a = kSeatTable[p[j]];
    const Point b = kSeatTable[p[(j + (clockwise ? 1 : 5)) % kRingSeats]];
    return {a.x + kBallInset + (b.x - a.x) * frame / 10, a.y + kBallInset + (b.y - a.y) * frame / 10};
}

} // namespace quirlo::zeduzi
