#pragma once
// DUREV without pictures: the board of nine dials, the turn table of the nine
// levels, turning, shuffling and the solved test. Everything here works on a
// plain board, so the rules are tested without any bitmap.
#include "platform/system/Random.h"
#include "puzzles/Move.h"
#include <array>
#include <cstdint>
#include <functional>

namespace quirlo::durev {

constexpr int kGloggs = 9;       // 3 x 3, numbered row by row
constexpr int kPositions = 12;   // pointer positions around a dial
constexpr std::int32_t kUp = 11; // the target of every pointer
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 9;

// Pointer position of each durev, 0..11.
using Board = std::array<std::int32_t, kGloggs>;

// kTurnTable[level][clicked][turned]: the step by which a left click on
// `clicked` turns `turned` at `level` (1..9; row 0 is unused and all zero).
// Each step is -2..+2, 0 leaves the durev alone.
using TurnTable = std::array<std::array<std::array<std::int32_t, kGloggs>, kGloggs>, kMaxLevel + 1>;
extern const TurnTable kTurnTable;

constexpr Board solvedBoard()
{
    Board b{};
    b.fill(kUp);
    return b;
}

bool isSolved(const Board &board);

// Turns the gloggs that a click on `clicked` moves at `level`, in the order
// 0..8; backward applies every step negated. `turned` (when set) is called
// for each durev right after it moved, before the next one moves; gloggs with
// a step of 0 are neither moved nor reported. A level or durev out of range
// turns nothing.
void turn(Board &board, int level, int clicked, bool forward,
          const std::function<void(int turned)> &turnedHook = {});

// A new random position at `level`: from all pointers up, random(1000) + 101
// passes, each drawing k = random(11) + 1, the durev random(9) and the
// direction random(2) (0 forward) in that order, then turning k times. The
// result is deliberately not tested for being solved.
void shuffle(Board &board, int level, RandomSource &random);

// A kept board: every pointer on one of the twelve positions, and a position
// the level's turns reach from all pointers up (not every one is at most levels).
bool possible(const Board &board, int level);
// A turn as the player presses it (the clicked durev, the left button
// forward); false, and nothing turned, for a dial or button out of range.
bool play(Board &board, int level, Move m);

// Where a press lands on the playing area.
constexpr int kOrigin = 40;     // top-left corner of durev 0
constexpr int kPitch = 90;      // hit cell: the 78-pixel dial and the gap after it
constexpr int kDialSize = 78;

// The level zone around the level number acts as the level button.
constexpr bool inLevelZone(int x, int y)
{
    return x >= 431 && x <= 479 && y >= 126 && y <= 174;
}

// The durev whose hit cell holds (x, y), or -1.
constexpr int hitDurev(int x, int y)
{
    if (x < kOrigin || y < kOrigin)
        return -1;
    const int column = (x - kOrigin) / kPitch;
    const int row = (y - kOrigin) / kPitch;
    if (column > 2 || row > 2)
        return -1;
    return 3 * row + column;
}

constexpr int dialX(int i) { return kOrigin + kPitch * (i % 3); }
constexpr int dialY(int i) { return kOrigin + kPitch * (i / 3); }

} // namespace quirlo::durev
