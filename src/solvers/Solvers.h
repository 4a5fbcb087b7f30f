#pragma once
// One solver per puzzle: from the rules' board to the presses that solve it,
// each press as the puzzle's own press makes it (see puzzles/Move.h). They
// know no widget and no shell; a hint runs them on a worker thread.
#include "puzzles/DinkerRules.h"
#include "puzzles/DurevRules.h"
#include "puzzles/Move.h"
#include "puzzles/RazidRules.h"
#include "puzzles/ZeduziRules.h"

#include <atomic>
#include <chrono>
#include <vector>

namespace quirlo::solvers {

using SteadyClock = std::chrono::steady_clock;

// How long a solver may search, and a flag that calls it off early.
struct Limit {
    SteadyClock::time_point until = SteadyClock::time_point::max();
    const std::atomic<bool> *cancel = nullptr;

    static Limit within(std::chrono::milliseconds span, const std::atomic<bool> *cancel = nullptr)
    {
        return {SteadyClock::now() + span, cancel};
    }
    bool over() const
    {
        return (cancel && cancel->load(std::memory_order_relaxed)) || SteadyClock::now() >= until;
    }
};

enum class Outcome {
    Solved,       // moves lead to the solved board (none when it is solved already)
    OutOfTime,    // the limit ran out first: a normal answer
    Unsolvable,   // no press sequence reaches the solved board from here
};

struct Solution {
    Outcome outcome = Outcome::OutOfTime;
    std::vector<Move> moves;
    bool shortest = false;   // no shorter solution exists
};

// DUREV: presses per dial, fewest in all (a right press counts as one press back).
Solution solveDurev(const durev::Board &board, int level, const Limit &limit = {});
// RODE: the turn of every plate that matches all touching edges, fewest sixth-turns.
Solution solveRode(const rode::Board &board, int level, const Limit &limit = {});
// ZEDUZI: a shortest sequence of ring turns; equal colours are one.
Solution solveZeduzi(const zeduzi::Board &board, int level, const Limit &limit = {});
// RAZID: shortest where a search can afford it (the 18-disc levels), otherwise
// a short one built place by place from three-cycles. Marks count as colours.
Solution solveRazid(const razid::Game &game, int level, const Limit &limit = {});

// Builds the tables the solvers keep between calls (about a second of work,
// most of it ZEDUZI's thirteen colours); the benchmark times solves apart
// from it. Safe to call from any thread, at any time, more than once.
void warmUp();

} // namespace quirlo::solvers
