#pragma once
// RODE without pictures: the honeycomb of 22 hexagonal plates with six
// buttons each, turning a plate, the solved test and the shuffle. Everything
// here works on a plain board, so the rules are tested without any bitmap.
#include "platform/system/Random.h"
#include "puzzles/Move.h"
#include <array>
#include <cstdint>

namespace quirlo::rode {

constexpr int kPlates = 22;        // numbered 1..22
constexpr int kEdges = 6;          // 0 top, then clockwise: 1 upper right .. 5 upper left
constexpr int kFrames = 4;         // frame b: turned 15 * b degrees counter-clockwise
constexpr int kKinds = 42;         // button pictures on the sheet
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 4;
constexpr int kMinColours = 1;     // pmode: colours in play - 1
constexpr int kMaxColours = 5;
constexpr std::int32_t kUncoloured = -1;   // only ever seen inside the shuffle

// Plates 1..10, 14, 18 or 22 for levels 1..4.
constexpr int plateCount(int level) { return 6 + 4 * level; }

constexpr int opposite(int edge) { return (edge + 3) % kEdges; }

struct Plate {
    int column, row;   // honeycomb grid position, column + row odd
    int x, y;          // top-left corner of the plate's 75 x 75 square on the playing area
    std::array<int, kEdges> next;   // the plate across each edge, 0 for none
};

// Row p describes plate p; row 0 is unused.
// clang-format off
constexpr std::array<Plate, kPlates + 1> kPlateTable{{
    //  col row    x    y     edge 0  1   2   3   4   5
    {0, 0,   0,   0, {0,  0,  0,  0,  0,  0}},
    {3, 0, 211,  20, {0,  0,  8,  2,  5,  0}},   //  1
    {3, 2, 211,  92, {1,  8,  9,  3,  6,  5}},   //  2
    {3, 4, 211, 164, {2,  9, 10,  4,  7,  6}},   //  3
    {3, 6, 211, 236, {3, 10,  0,  0,  0,  7}},   //  4
    {2, 1, 149,  56, {0,  1,  2,  6, 11, 19}},   //  5
    {2, 3, 149, 128, {5,  2,  3,  7, 12, 11}},   //  6
    {2, 5, 149, 200, {6,  3,  4,  0, 16, 12}},   //  7
    {4, 1, 273,  56, {0, 17, 13,  9,  2,  1}},   //  8
    {4, 3, 273, 128, {8, 13, 14, 10,  3,  2}},   //  9
    {4, 5, 273, 200, {9, 14,  0,  0,  4,  3}},   // 10
    {1, 2,  87,  92, {19, 5,  6, 12, 21, 20}},   // 11
    {1, 4,  87, 164, {11, 6,  7, 16, 15, 21}},   // 12
    {5, 2, 335,  92, {17, 18, 22, 14, 9,  8}},   // 13
    {5, 4, 335, 164, {13, 22, 0,  0, 10,  9}},   // 14
    {0, 5,  25, 200, {21, 12, 16, 0,  0,  0}},   // 15
    {1, 6,  87, 236, {12, 7,  0,  0,  0, 15}},   // 16
    {5, 0, 335,  20, {0,  0, 18, 13,  8,  0}},   // 17
    {6, 1, 397,  56, {0,  0,  0, 22, 13, 17}},   // 18
    {1, 0,  87,  20, {0,  0,  5, 11, 20,  0}},   // 19
    {0, 1,  25,  56, {0, 19, 11, 21,  0,  0}},   // 20
    {0, 3,  25, 128, {20, 11, 12, 15, 0,  0}},   // 21
    {6, 3, 397, 128, {18, 0,  0,  0, 14, 13}},   // 22
}};
// clang-format on

struct Offset {
    int dx, dy;
};

// Centre of the button on each edge relative to the plate's centre, per
// animation frame; the 16 x 16 picture goes to (29 + dx, 29 + dy) of the square.
// clang-format off
constexpr std::array<std::array<Offset, kEdges>, kFrames> kButtonOffset{{
    //  edge 0      1           2          3          4            5
    {{{  0, -20}, { 17, -10}, { 17, 10}, {  0, 20}, {-17, 10}, {-17, -10}}},   // frame 0
    {{{ -5, -19}, { 14, -14}, { 19,  5}, {  5, 19}, {-14, 14}, {-19,  -5}}},   // frame 1
    {{{-10, -17}, { 10, -17}, { 20,  0}, { 10, 17}, {-10, 17}, {-20,   0}}},   // frame 2
    {{{-14, -14}, {  5, -19}, { 19, -5}, { 14, 14}, { -5, 19}, {-19,   5}}},   // frame 3
}};
// clang-format on

constexpr int kSquare = 75;        // a plate's square
constexpr int kButton = 16;        // a button picture
constexpr int kButtonAt = 29;      // button corner = centre of the square - 8

// Neighbour of plate p across edge j at `level`, or 0 (none, or not in the level).
constexpr int neighbour(int p, int edge, int level)
{
    if (p < 1 || p > kPlates || edge < 0 || edge >= kEdges)
        return 0;
    const int q = kPlateTable[p].next[edge];
    return q <= plateCount(level) ? q : 0;
}

// Edges where two plates of the level touch (each counted once).
constexpr int touchingEdges(int level)
{
    int n = 0;
    for (int p = 1; p <= plateCount(level); ++p)
        for (int j = 0; j < kEdges; ++j)
            if (neighbour(p, j, level) > p)
                ++n;
    return n;
}

using Buttons = std::array<std::int32_t, kEdges>;   // kind per edge
using Board = std::array<Buttons, kPlates + 1>;     // plates 1..22; row 0 unused
using Palette = std::array<std::int32_t, 6>;        // slots 0..pmode in use

// d = 0 counter-clockwise (left button): new[j] = old[j + 1], the top button
// goes to the upper left; d = 1 clockwise: new[j] = old[j - 1].
void rotate(Buttons &plate, int direction);

// Every pair of facing buttons among the level's plates matches.
bool isSolved(const Board &board, int level);

// A new random board and palette for `level` and `colours` (pmode), with the
// draws in this order: the palette (slot 0, then slots 1..colours, a repeated
// kind drawn again), one draw per button while colouring a solved board plate
// by plate and edge by edge (mirrored to the neighbour), then random(1000) +
// 10 * plate count passes of plate, direction and repeat 1..3. The result is
// deliberately not tested for being solved.
void shuffle(Board &board, Palette &palette, int level, int colours, RandomSource &random);

// A kept deal: `colours` + 1 different kinds in the palette and none
// beyond, every button of the level's plates one of them, and a board that
// turning its plates can solve.
bool possible(const Board &board, const Palette &palette, int level, int colours);
// A turn as the player presses it (the plate, the left button
// counter-clockwise); false, and nothing turned, for a plate the level has
// not or a button out of range.
bool play(Board &board, int level, Move m);

// The level zone around the two setting pictures acts as the level button.
constexpr bool inLevelZone(int x, int y)
{
    return x >= 421 && x <= 479 && y >= 281 && y <= 329;
}

// The plate of the level whose central 54 x 54 square holds (x, y), bounds
// excluded, or 0.
constexpr int hitPlate(int x, int y, int level)
{
    for (int p = 1; p <= plateCount(level) && p <= kPlates; ++p) {
        const Plate &pl = kPlateTable[p];
        if (x > pl.x + 10 && x < pl.x + 65 && y > pl.y + 10 && y < pl.y + 65)
            return p;
    }
    return 0;
}

} // namespace quirlo::rode
