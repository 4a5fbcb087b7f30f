/*
 * Finds a shortest sequence of ring turns for a ZEDUZI board. Positions are packed four bits per
 * seat into a Key, and Rings turns each left or right press of a ring into a packed seat
 * permutation worked out once. The thirteen-colour level uses Guided, an iterative-deepening
 * search bounded by three six-ball distance tables that guidedFor builds once per level and
 * caches. Every other level hands Rings to meetInTheMiddle. solveZeduzi first rejects boards whose
 * colours are out of range or whose colour counts differ from the solved board's.
 */
#include "solvers/MeetInTheMiddle.h"

#include <memory>
#include <mutex>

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
                    // Each seat the roll changes loses its field in keep and gains a pair of bit
                    // offsets: the field of the seat its ball comes from, then its own.
                    p.keep &= ~(Key(0xf) << (4 * s));
                    p.shifts.push_back({4 * seat[s], 4 * s});
                }
        }
    }
    int moveCount() const { return 2 * kRings; }
    // Moves 2r and 2r + 1 are the two buttons of ring r, so flipping the low bit gives the press
    // that undoes m.
    int inverse(int m) const { return m ^ 1; }
    Key apply(Key k, int m) const { return press[m].apply(k); }
};

// ---- Iterative deepening at the level of thirteen colours ------------------
// Thirteen different balls are too many positions to meet in the middle
// quickly. Instead, for three groups of six balls, a table holds how many
// turns the group alone needs, indexed by the seats of its balls (13^6
// entries); the largest of them never overestimates and guides a depth-first
// search that stores nothing.
class Guided {
public:
    static constexpr int kGroupSize = 6;
    using Seats = std::array<std::uint8_t, kGroupSize>;
    // 4,826,809 entries per group at one byte each, with 0xff marking a placement not yet reached.
    static constexpr int kTable = 13 * 13 * 13 * 13 * 13 * 13;

    explicit Guided(const Board &goal) : goal_(pack(goal))
    {
        // Groups by seats of the solved board; seat 6 is in every ring.
        static constexpr std::array<Seats, 3> kGroups{{
            {0, 1, 2, 3, 4, 6},
            {3, 5, 6, 8, 9, 11},
            {4, 6, 7, 9, 10, 12},
        }};
        for (int m = 0; m < rings_.moveCount(); ++m) {
            Board seat{};
            for (int s = 0; s < kSeats; ++s)
                seat[s] = s;
            turn(seat, m / 2, (m & 1) != 0);
            for (int s = 0; s < kSeats; ++s)
                to_[m][seat[s]] = std::uint8_t(s);   // the ball on seat[s] lands on s
        }
        for (std::size_t g = 0; g < kGroups.size(); ++g) {
            colours_[g] = {};
            for (int i = 0; i < kGroupSize; ++i)
                colours_[g][i] = std::uint8_t(goal[kGroups[g][i]]);
            auto &d = distance_[g];
            d.assign(kTable, 0xff);
            // Breadth-first search starts from the group's balls on their solved seats, so d[x] is
            // the number of turns between placement x and the solved one. Because each move has an
            // inverse, that count holds in either direction.
            std::vector<std::uint32_t> layer{index(kGroups[g])};
            d[layer[0]] = 0;
            for (int k = 1; !layer.empty(); ++k) {
                std::vector<std::uint32_t> next;
                for (const std::uint32_t x : layer) {
                    const Seats at = seats(x);
                    for (int m = 0; m < rings_.moveCount(); ++m) {
                        const std::uint32_t y = index(moved(at, m));
                        if (d[y] == 0xff) {
                            d[y] = std::uint8_t(k);
                            next.push_back(y);
                        }
                    }
                }
                layer.swap(next);
            }
        }
    }

    std::optional<std::vector<int>> solve(const Board &board, const Limit &limit) const
    {
        Search s{*this, limit, {}};
        std::array<Seats, 3> parts{};
        // This finds the seat holding each group colour. With thirteen colours each used once,
        // exactly one seat matches. The ball on seat 6 is tracked in all three groups.
        for (std::size_t g = 0; g < parts.size(); ++g)
            for (int i = 0; i < kGroupSize; ++i)
                for (int seat = 0; seat < kSeats; ++seat)
                    if (board[seat] == colours_[g][i])
                        parts[g][i] = std::uint8_t(seat);
        // The bound starts at the estimate and rises by one after each full failed pass, so the
        // first path found is a shortest one.
        for (int bound = s.estimate(parts);; ++bound) {
            if (s.dfs(pack(board), parts, 0, bound, -1, 0))
                return s.path;
            if (s.timedOut)
                return std::nullopt;
        }
    }

private:
    static std::uint32_t index(const Seats &at)
    {
        std::uint32_t n = 0;
        // Base-13 digits, with at[0] least significant: seats {1, 0, 0, 0, 0, 0} give index 1, and
        // {0, 1, 0, 0, 0, 0} give 13.
        for (int i = kGroupSize - 1; i >= 0; --i)
            n = n * 13 + at[i];
        return n;
    }
    static Seats seats(std::uint32_t n)
    {
        Seats at{};
        for (int i = 0; i < kGroupSize; ++i, n /= 13)
            at[i] = std::uint8_t(n % 13);
        return at;
    }
    Seats moved(const Seats &at, int m) const
    {
        Seats out{};
        for (int i = 0; i < kGroupSize; ++i)
            out[i] = to_[m][at[i]];
        return out;
    }

    struct Search {
        const Guided &p;
        const Limit &limit;
        std::vector<int> path;
        long nodes = 0;
        bool timedOut = false;

        int estimate(const std::array<Seats, 3> &parts) const
        {
            int h = 0;
            for (std::size_t g = 0; g < parts.size(); ++g)
                h = std::max(h, int(p.distance_[g][index(parts[g])]));
            return h;
        }

        bool dfs(Key x, const std::array<Seats, 3> &parts, int g, int bound, int last, int run)
        {
            // The goal is tested before pruning, so a solved position is accepted even at the
            // bound.
            if (x == p.goal_)
                return true;
            if (g + estimate(parts) > bound)
                return false;
            // The limit is read once every 4096 nodes.
            if ((++nodes & 0xfff) == 0 && limit.over())
                timedOut = true;
            if (timedOut)
                return false;
            for (int m = 0; m < p.rings_.moveCount(); ++m) {
                int nextRun = 1;
                // Pressing the inverse of the last move would only undo it, so that branch is
                // never taken.
                if (last >= 0 && m == (last ^ 1))
                    continue;
                if (m == last) {
                    // Three clockwise is the most worth doing; three back is three on.
                    if (run >= ((m & 1) ? 3 : 2))
                        continue;
                    nextRun = run + 1;
                }
                std::array<Seats, 3> next{};
                for (std::size_t k = 0; k < next.size(); ++k)
                    next[k] = p.moved(parts[k], m);
                path.push_back(m);
                // On success, path is left holding the moves from the root down to the goal.
                if (dfs(p.rings_.apply(x, m), next, g + 1, bound, m, nextRun))
                    return true;
                path.pop_back();
                if (timedOut)
                    return false;
            }
            return false;
        }
    };

    Rings rings_;
    Key goal_ = 0;
    std::array<std::array<std::uint8_t, kSeats>, 2 * kRings> to_{};
    std::array<std::array<std::uint8_t, kGroupSize>, 3> colours_{};
    std::array<std::vector<std::uint8_t>, 3> distance_;
};

const Guided &guidedFor(int level)
{
    static std::mutex lock;
    static std::array<std::unique_ptr<Guided>, kMaxLevel + 1> made;
    std::lock_guard guard(lock);
    // Built under the lock, so concurrent callers for one level wait for a single build. The
    // unique_ptr is never reset, so the returned reference stays valid.
    if (!made[level])
        made[level] = std::make_unique<Guided>(solvedBoard(level));
    return *made[level];
}

} // namespace

void warmUpZeduzi()
{
    guidedFor(kMaxLevel);
}

Solution solveZeduzi(const Board &board, int level, const Limit &limit)
{
    Solution out;
    if (limit.over())
        return out;   // OutOfTime, before any work
    const Board &goal = solvedBoard(level);
    std::array<int, kColours + 2> have{}, want{};
    for (int s = 0; s < kSeats; ++s) {
        // Colours outside 1..kColours would fall outside the count arrays and the four-bit fields,
        // so they are rejected first.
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
    if (level == kMaxLevel) {   // thirteen colours, each once
        const auto path = guidedFor(level).solve(board, limit);
        if (!path) {
            out.outcome = Outcome::OutOfTime;
            return out;
        }
        for (const int m : *path)
            out.moves.push_back({m / 2, m & 1});
        out.outcome = Outcome::Solved;
        out.shortest = true;
        return out;
    }
    bool exhausted = false;
    // When exhausted is set, the search covered everything reachable without finding the goal,
    // which separates Unsolvable from a search that was merely cut short.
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
