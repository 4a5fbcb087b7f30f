#pragma once
// One finished deal as the record of play keeps it. Plain data: the store
// writes and reads it, the statistics and the export take it as it is.
#include <QString>
#include <cstdint>

namespace quirlo {

struct DealRecord {
    std::int64_t finishedMs = 0;  // when it ended: UTC, ms since 1970
    int puzzle = 0;               // 0 DUREV, 1 ZEDUZI, 2 RODE, 3 RAZID
    int level = 1;
    int colours = 0;              // RODE's colour setting; 0 for the others
    std::uint32_t deal = 0;
    bool solved = false;          // else given up
    std::int32_t clock = 0;       // in the clock's fifths of a second
    std::int32_t moves = 0;
    std::int32_t undos = 0;
    std::int32_t hints = 0;
    std::int32_t restarts = 0;
    std::int32_t shortest = -1;   // -1: not known
    bool counted = false;         // it could enter the best-times list
    QString kind;                 // counted, typed, restarted or helped (DealMarks.h)
    bool resumed = false;

    bool operator==(const DealRecord &) const = default;
};

// The name the player knows a puzzle by.
const char *puzzleName(int puzzle);

} // namespace quirlo
