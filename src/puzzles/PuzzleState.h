#pragma once
// A puzzle's whole deal as plain numbers, to keep a game beyond the run: the
// board the deal started with (what a restart brings back), the board now,
// the level and the second choice (RODE's colours). What the numbers mean is
// each puzzle's own; its rules check them before they are taken.
#include "puzzles/Move.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quirlo {

struct PuzzleState {
    std::int32_t level = 0;
    std::int32_t setting = 0;
    std::vector<std::int32_t> dealt;
    std::vector<std::int32_t> current;
    friend bool operator==(const PuzzleState &, const PuzzleState &) = default;
};

// Plain arrays to numbers and back, for the puzzles' own boards.
template <class Array>
void appendValues(std::vector<std::int32_t> &out, const Array &a)
{
    for (const auto v : a)
        out.push_back(static_cast<std::int32_t>(v));
}

// Takes a.size() numbers from the front of `in`; false when too few, or a
// number does not fit the array's element type.
template <class Array>
bool takeValues(std::span<const std::int32_t> &in, Array &a)
{
    using T = typename Array::value_type;
    if (in.size() < a.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (static_cast<std::int32_t>(static_cast<T>(in[i])) != in[i])
            return false;
        a[i] = static_cast<T>(in[i]);
    }
    in = in.subspan(a.size());
    return true;
}

// Every turn of `moves` is one the level has (`play` says false for one it
// has not), played one after the other from `board`.
template <class Board, class Play>
bool allPlayable(Board board, std::span<const Move> moves, Play play)
{
    for (const Move m : moves)
        if (!play(board, m))
            return false;
    return true;
}

// The turns of `done` played on `dealt` with the rules' `play` (false for a
// turn the level has not) lead to `current`.
template <class Board, class Play>
bool replaysTo(Board dealt, const Board &current, std::span<const Move> done, Play play)
{
    for (const Move m : done)
        if (!play(dealt, m))
            return false;
    return dealt == current;
}

} // namespace quirlo
