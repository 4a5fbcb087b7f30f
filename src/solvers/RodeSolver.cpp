/*
 * Solves a RODE board by choosing a turn of 0 to 5 sixths for every plate, so that every pair of
 * touching edges shows equal values, at the fewest sixth-turns in all. Search keeps a bit set of
 * the turns still possible for each plate and runs a depth-first branch and bound over them,
 * pruning on the cheapest turns left. solveRode then expands each plate's best turn into left or
 * right presses.
 */
#include "solvers/Solvers.h"

#include <array>
#include <bit>

namespace quirlo::solvers {

namespace {

using rode::kEdges;
using rode::kPlates;

// A plate turned r sixths to the left (r = 0..5) shows old[(j + r) % 6] on edge j.
constexpr int sixthsFor(int r) { return r <= 3 ? r : 6 - r; }

// Plates are numbered 1..plates, so index 0 of each array goes unused. chosen holds -1 for a plate
// not yet fixed, and best copies chosen at the cheapest full assignment found. bestCost stays 1 <<
// 30 until one is found.
struct Search {
    const rode::Board &board;
    int level;
    int plates;
    const Limit &limit;
    std::array<std::uint8_t, kPlates + 1> domain{};   // turns still possible, bit r
    std::array<int, kPlates + 1> chosen{};
    std::array<int, kPlates + 1> best{};
    int bestCost = 1 << 30;
    long visits = 0;
    bool timedOut = false;

    // Under turn r, edge `edge` of plate p shows the value stored at (edge + r) % 6; for example,
    // r = 2 puts stored edge 3 on edge 1.
    std::int32_t shown(int p, int r, int edge) const { return board[p][(edge + r) % kEdges]; }

    static int cheapest(std::uint8_t d)
    {
        // 99 exceeds any sixthsFor value, which is at most 3, so it survives only for an empty
        // set; run returns before ever passing one.
        int c = 99;
        for (int r = 0; r < kEdges; ++r)
            if (d & (1u << r))
                c = std::min(c, sixthsFor(r));
        return c;
    }

    // Branch and bound, plate with the fewest turns left first; every choice
    // narrows its neighbours to the turns that match across the shared edge.
    void run(int cost)
    {
        // The limit is read once every 1024 visits to keep clock calls cheap. Once set, timedOut
        // unwinds every frame without further work.
        if ((++visits & 0x3ff) == 0 && limit.over())
            timedOut = true;
        if (timedOut)
            return;
        int bound = cost, pick = 0, fewest = 7;
        for (int p = 1; p <= plates; ++p) {
            if (chosen[p] >= 0)
                continue;
            if (domain[p] == 0)
                return;
            // The cost so far plus each open plate's cheapest remaining turn is a lower bound, so
            // a branch that cannot beat bestCost is cut here.
            bound += cheapest(domain[p]);
            const int n = std::popcount(domain[p]);
            if (n < fewest) {
                fewest = n;
                pick = p;
            }
        }
        if (bound >= bestCost)
            return;
        if (pick == 0) {
            bestCost = cost;
            best = chosen;
            return;
        }
        const auto saved = domain;
        // Turns are tried in cost order 0, 1, 1, 2, 2, 3, so early full assignments tend to be
        // cheap and tighten the bound sooner.
        for (const int r : {0, 1, 5, 2, 4, 3}) {
            if (!(saved[pick] & (1u << r)))
                continue;
            chosen[pick] = r;
            bool alive = true;
            for (int j = 0; j < kEdges && alive; ++j) {
                const int q = rode::neighbour(pick, j, level);
                if (q == 0 || chosen[q] >= 0)
                    continue;
                const std::int32_t want = shown(pick, r, j);
                std::uint8_t keep = 0;
                for (int s = 0; s < kEdges; ++s)
                    if ((domain[q] & (1u << s)) && shown(q, s, rode::opposite(j)) == want)
                        keep |= std::uint8_t(1u << s);
                domain[q] = keep;
                alive = keep != 0;
            }
            if (alive)
                run(cost + sixthsFor(r));
            // This restores every neighbour domain narrowed by this choice before the next turn is
            // tried.
            domain = saved;
            chosen[pick] = -1;
            if (timedOut)
                return;
        }
    }
};

} // namespace

Solution solveRode(const rode::Board &board, int level, const Limit &limit)
{
    Solution out;
    if (limit.over())
        return out;   // OutOfTime, before any work
    if (level < rode::kMinLevel || level > rode::kMaxLevel) {
        out.outcome = Outcome::Unsolvable;
        return out;
    }
    Search s{board, level, rode::plateCount(level), limit};
    s.chosen.fill(-1);
    s.domain.fill(0x3f);
    s.run(0);
    if (s.timedOut) {
        out.outcome = Outcome::OutOfTime;
        return out;
    }
    if (s.bestCost == (1 << 30)) {
        out.outcome = Outcome::Unsolvable;
        return out;
    }
    for (int p = 1; p <= s.plates; ++p) {
        const int r = s.best[p];
        // The left button turns one sixth counter-clockwise: r of them, or 6 - r right.
        const Move m{p, r <= 3 ? 0 : 1};
        for (int k = 0; k < sixthsFor(r); ++k)
            out.moves.push_back(m);
    }
    out.outcome = Outcome::Solved;
    out.shortest = true;
    return out;
}

} // namespace quirlo::solvers
