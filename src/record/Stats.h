#pragma once
// The figures of the statistics window, per puzzle and level (RODE also by
// colours), from the record of play. Times are the clock's fifths of a
// second. Best, median and the mean of the last ten take only the solves
// that could enter the best-times list; the plot shows the others apart.
#include "record/DealRecord.h"

#include <compare>
#include <vector>

namespace quirlo {

struct GameKey {
    int puzzle = 0;
    int level = 1;
    int colours = 0;
    auto operator<=>(const GameKey &) const = default;
};

struct SolvePoint {
    std::int64_t when = 0;   // UTC ms
    std::int32_t clock = 0;
    bool counted = false;    // else practice: helped, typed, replayed
};

struct GameStats {
    GameKey key;
    int played = 0;
    int solved = 0;
    std::int32_t best = -1;      // -1: no counted solve
    std::int32_t median = -1;
    double lastTenMean = -1;
    int currentRun = 0;          // solved deals in a row, up to the last one
    int longestRun = 0;
    int hints = 0;
    int compared = 0;            // solves with a known shortest solution
    long long moves = 0;         // their moves, and the shortest ones'
    long long shortest = 0;
    std::vector<SolvePoint> solves;   // oldest first

    double solveRate() const { return played ? double(solved) / played : 0.0; }
};

// One entry per puzzle, level and colours that has a record, in key order.
// The records come oldest first (RecordStore::read).
std::vector<GameStats> computeStats(const std::vector<DealRecord> &records);

// The median of the last `window` counted times at each counted solve, in
// the order of `solves`; practice solves get -1.
std::vector<std::int32_t> runningMedian(const std::vector<SolvePoint> &solves, int window = 9);

// A time in seconds with one decimal, as the statistics show it.
QString secondsText(std::int32_t clock);

} // namespace quirlo
