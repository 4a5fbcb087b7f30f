#pragma once
// Breadth-first search from both ends at once, for puzzles whose positions
// pack into 64 bits. The side with the smaller frontier grows by a whole
// layer; the first position both sides reach lies on a shortest path.
#include "solvers/Solvers.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quirlo::solvers {

using Key = std::uint64_t;

// A press as a permutation of bit fields: every moved field is lifted from
// its old place and dropped on the new one, the rest of the key stays.
struct PackedPress {
    Key keep = ~Key(0);
    std::vector<std::pair<int, int>> shifts;   // from, to (bit offsets)
    Key fieldMask = 0;

    Key apply(Key k) const
    {
        Key out = k & keep;
        for (const auto &[from, to] : shifts)
            out |= ((k >> from) & fieldMask) << to;
        return out;
    }
};

// Open addressing, keys never equal to ~0; the value is the move that led there.
class PositionMap {
public:
    PositionMap() { grow(1u << 12); }
    std::size_t size() const { return used_; }
    // The stored move, or -1.
    int find(Key k) const
    {
        for (std::size_t i = slot(k);; i = (i + 1) & mask_) {
            if (keys_[i] == kFree)
                return -1;
            if (keys_[i] == k)
                return moves_[i];
        }
    }
    // False when the key was there already.
    bool insert(Key k, std::uint8_t move)
    {
        if (2 * (used_ + 1) > keys_.size())
            grow(2 * keys_.size());
        for (std::size_t i = slot(k);; i = (i + 1) & mask_) {
            if (keys_[i] == k)
                return false;
            if (keys_[i] == kFree) {
                keys_[i] = k;
                moves_[i] = move;
                ++used_;
                return true;
            }
        }
    }

private:
    static constexpr Key kFree = ~Key(0);
    std::size_t slot(Key k) const
    {
        std::uint64_t h = k;
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 32;
        return std::size_t(h) & mask_;
    }
    void grow(std::size_t n)
    {
        std::vector<Key> keys(n, kFree);
        std::vector<std::uint8_t> moves(n);
        keys.swap(keys_);
        moves.swap(moves_);
        mask_ = n - 1;
        used_ = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kFree)
                insert(keys[i], moves[i]);
    }
    std::vector<Key> keys_;
    std::vector<std::uint8_t> moves_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

// Puzzle: int moveCount(); int inverse(int m); Key apply(Key, int m).
// Returns the move indices from start to goal, nothing when the limit (or
// the cap on stored positions) comes first, or when the goal is out of reach.
template <class Puzzle>
std::optional<std::vector<int>> meetInTheMiddle(const Puzzle &puzzle, Key start, Key goal, const Limit &limit,
                                                std::size_t maxPositions, bool *exhausted = nullptr)
{
    constexpr std::uint8_t kRoot = 0xff;
    if (exhausted)
        *exhausted = false;
    if (start == goal)
        return std::vector<int>{};
    PositionMap seen[2];
    std::vector<Key> frontier[2] = {{start}, {goal}};
    seen[0].insert(start, kRoot);
    seen[1].insert(goal, kRoot);
    const int moves = puzzle.moveCount();
    long steps = 0;
    while (!frontier[0].empty() && !frontier[1].empty()) {
        const int side = frontier[0].size() <= frontier[1].size() ? 0 : 1;
        std::vector<Key> next;
        for (const Key x : frontier[side]) {
            if ((++steps & 0xfff) == 0 && (limit.over() || seen[0].size() + seen[1].size() > maxPositions))
                return std::nullopt;
            const int came = seen[side].find(x);
            for (int m = 0; m < moves; ++m) {
                if (came != kRoot && m == puzzle.inverse(came))
                    continue;
                const Key y = puzzle.apply(x, m);
                if (!seen[side].insert(y, std::uint8_t(m)))
                    continue;
                if (seen[1 - side].find(y) < 0) {
                    next.push_back(y);
                    continue;
                }
                // Met: walk back to the start, then on to the goal.
                std::vector<int> path;
                for (Key k = y;;) {
                    const int mk = seen[0].find(k);
                    if (mk == kRoot)
                        break;
                    path.insert(path.begin(), mk);
                    k = puzzle.apply(k, puzzle.inverse(mk));
                }
                for (Key k = y;;) {
                    const int mk = seen[1].find(k);
                    if (mk == kRoot)
                        break;
                    path.push_back(puzzle.inverse(mk));
                    k = puzzle.apply(k, puzzle.inverse(mk));
                }
                return path;
            }
        }
        frontier[side].swap(next);
    }
    if (exhausted)
        *exhausted = true;
    return std::nullopt;
}

} // namespace quirlo::solvers
