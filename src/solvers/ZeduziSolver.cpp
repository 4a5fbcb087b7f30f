#include "solvers/MeetInTheMiddle.h"

namespace quirlo::solvers {

namespace {

using namespace quirlo::zeduzi;

// Four bits a seat: equal colours are one position, which is what makes a
// repeated colour count as one.
Key pack(const Board &b)
{
    Key k = 0;
    for (int s = 0; s < kSeats; ++s)
        k |= Key(b[s] & 0xf) << (4 * s);
    return k;
}

// Move 2 r + button: the left button rolls ring r anticlockwise, the right
// clockwise. Each roll is worked out once on seat numbers, then applied to
// packed positions.
struct Rings {
    std::array<PackedPress, 2 * kRings> press;
    Rings()
    {
        for (int m = 0; m < 2 * kRings; ++m) {
            Board seat{};
            for (int s = 0; s < kSeats; ++s)
                seat[s] = s;
            turn(seat, m / 2, (m & 1) != 0);
            PackedPress &p = press[m];
            p.fieldMask = 0xf;
            for (int s = 0; s < kSeats; ++s)
                if (seat[s] != s) {
                    p.keep &= ~(Key(0xf) << (4 * s));
                    p.shifts.push_back({4 * seat[s], 4 * s});
                }
        }
    }
    int moveCount() const { return 2 * kRings; }
    int inverse(int m) const { return m ^ 1; }
    Key apply(Key k, int m) const { return press[m].apply(k); }
};

} // namespace

Solution solveZeduzi(const Board &board, int level, const Limit &limit)
{
    Solution out;
    const Board &goal = solvedBoard(level);
    std::array<int, kColours + 2> have{}, want{};
    for (int s = 0; s < kSeats; ++s) {
        if (board[s] < 1 || board[s] > kColours) {
            out.outcome = Outcome::Unsolvable;
            return out;
        }
        ++have[board[s]];
        ++want[goal[s]];
    }
    if (have != want) {
        out.outcome = Outcome::Unsolvable;
        return out;
    }
    bool exhausted = false;
    const auto path = meetInTheMiddle(Rings(), pack(board), pack(goal), limit, 20'000'000, &exhausted);
    if (!path) {
        out.outcome = exhausted ? Outcome::Unsolvable : Outcome::OutOfTime;
        return out;
    }
    for (const int m : *path)
        out.moves.push_back({m / 2, m & 1});
    out.outcome = Outcome::Solved;
    out.shortest = true;
    return out;
}

} // namespace quirlo::solvers
