#include "solvers/Solvers.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <map>
#include <mutex>

namespace quirlo::solvers {

namespace {

using namespace quirlo::razid;

// A move is 2 i + button on the i-th playable ring: the left button turns
// the ring back (counter-clockwise), the right one forward.
using Perm = std::array<std::uint8_t, kPlaces + 1>;   // disc on place x goes to perm[x]

struct Layout {
    std::vector<int> rings;          // ring numbers, in playableRings order
    std::vector<Perm> perm;          // per move
    int places = 0;

    Move press(int m) const { return {rings[m / 2], m & 1}; }
};

Layout makeLayout(int level)
{
    Layout l;
    l.places = discCount(level);
    for (const std::int32_t r : playableRings(level)) {
        l.rings.push_back(r);
        const Ring &g = kRingTable[r];
        Perm back{}, forward{};
        for (int x = 0; x <= kPlaces; ++x)
            back[x] = forward[x] = std::uint8_t(x);
        for (int k = 0; k < g.length; ++k) {
            forward[g.places[k]] = g.places[(k + 1) % g.length];
            back[g.places[(k + 1) % g.length]] = g.places[k];
        }
        l.perm.push_back(back);
        l.perm.push_back(forward);
    }
    return l;
}

// ---- Three-cycles ---------------------------------------------------------
// Every three-cycle (a b c) of the layout's places, as a short word of
// moves: commutators of two turns that happen to be three-cycles, then
// conjugates of those by single turns, shortest first.
struct Cycles {
    Layout layout;
    // Indexed by a * 37 * 37 + b * 37 + c: a -> b -> c -> a.
    std::vector<std::vector<int>> word;
};

int cycleIndex(int a, int b, int c) { return (a * 37 + b) * 37 + c; }

// The same cycle under all three names, so a lookup needs no normal form.
void store(Cycles &cy, int a, int b, int c, const std::vector<int> &w)
{
    for (int i = 0; i < 3; ++i) {
        auto &slot = cy.word[cycleIndex(a, b, c)];
        if (slot.empty() || slot.size() > w.size())
            slot = w;
        const int t = a;
        a = b;
        b = c;
        c = t;
    }
}

Cycles makeCycles(int level)
{
    Cycles cy;
    cy.layout = makeLayout(level);
    const Layout &l = cy.layout;
    cy.word.assign(37 * 37 * 37, {});
    const int moves = int(l.perm.size());
    auto inverse = [](int m) { return m ^ 1; };
    // Base: [x, y] = x y x' y' for turns x, y (single or double).
    std::vector<std::vector<int>> turns;
    for (int m = 0; m < moves; ++m) {
        turns.push_back({m});
        if (kRingTable[l.rings[m / 2]].length > 3 && (m & 1))
            turns.push_back({m, m});
    }
    std::vector<std::array<int, 3>> layer;
    for (const auto &x : turns)
        for (const auto &y : turns) {
            std::vector<int> w = x;
            w.insert(w.end(), y.begin(), y.end());
            for (auto it = x.rbegin(); it != x.rend(); ++it)
                w.push_back(inverse(*it));
            for (auto it = y.rbegin(); it != y.rend(); ++it)
                w.push_back(inverse(*it));
            Perm p;
            for (int s = 0; s <= kPlaces; ++s) {
                int at = s;
                for (const int m : w)
                    at = l.perm[m][at];
                p[s] = std::uint8_t(at);
            }
            std::vector<int> moved;
            for (int s = 1; s <= kPlaces; ++s)
                if (p[s] != s)
                    moved.push_back(s);
            if (moved.size() != 3)
                continue;
            const int a = moved[0], b = p[a], c = p[b];
            if (cy.word[cycleIndex(a, b, c)].empty() || cy.word[cycleIndex(a, b, c)].size() > w.size()) {
                store(cy, a, b, c, w);
                layer.push_back({a, b, c});
            }
        }
    // Conjugates: g W g' moves g'(a) -> g'(b) -> g'(c); each adds two turns.
    // Breadth first by added pairs, so the first word found for a cycle
    // is as short as this construction makes it.
    while (!layer.empty()) {
        std::vector<std::array<int, 3>> next;
        for (const auto &[a, b, c] : layer) {
            const std::vector<int> w = cy.word[cycleIndex(a, b, c)];
            for (int g = 0; g < moves; ++g) {
                const Perm &back = l.perm[inverse(g)];
                const int na = back[a], nb = back[b], nc = back[c];
                auto &slot = cy.word[cycleIndex(na, nb, nc)];
                if (!slot.empty() && slot.size() <= w.size() + 2)
                    continue;
                std::vector<int> nw;
                nw.reserve(w.size() + 2);
                nw.push_back(g);
                nw.insert(nw.end(), w.begin(), w.end());
                nw.push_back(inverse(g));
                store(cy, na, nb, nc, nw);
                next.push_back({na, nb, nc});
            }
        }
        layer.swap(next);
    }
    return cy;
}

const Cycles &cyclesFor(int level)
{
    static std::mutex lock;
    static std::map<bool, Cycles> made;   // keyed by the small layout
    std::lock_guard guard(lock);
    const bool small = isSmallLayout(level);
    auto it = made.find(small);
    if (it == made.end())
        it = made.emplace(small, makeCycles(level)).first;
    return it->second;
}

// Merges neighbouring turns of one ring and drops whole turns.
std::vector<Move> tidy(const std::vector<int> &word, const Layout &l)
{
    // Runs of (ring index, net forward steps).
    std::vector<std::pair<int, int>> runs;
    for (const int m : word) {
        const int r = m / 2;
        const int step = (m & 1) ? 1 : -1;
        const int len = kRingTable[l.rings[r]].length;
        if (!runs.empty() && runs.back().first == r) {
            runs.back().second = ((runs.back().second + step) % len + len) % len;
            if (runs.back().second == 0)
                runs.pop_back();
        } else {
            runs.push_back({r, (step + len) % len});
        }
    }
    std::vector<Move> out;
    for (const auto &[r, net] : runs) {
        const int len = kRingTable[l.rings[r]].length;
        const bool forward = net <= len - net;
        const int n = forward ? net : len - net;
        for (int k = 0; k < n; ++k)
            out.push_back({l.rings[r], forward ? 1 : 0});
    }
    return out;
}

// Place by place: pair every disc with a place that wants its face, make the
// pairing even, then close it with three-cycles, two places at a time where
// a cycle of the pairing allows it.
std::optional<std::vector<Move>> byCycles(Board board, const Pattern &want, int level, const Limit &limit)
{
    const Cycles &cy = cyclesFor(level);
    const Layout &l = cy.layout;
    const int n = l.places;
    std::vector<int> word;

    auto applyMove = [&](int m) {
        Board b = board;
        for (int s = 1; s <= n; ++s)
            b[l.perm[m][s]] = board[s];
        board = b;
        word.push_back(m);
    };

    // dest[x]: the place the disc now on x is meant for.
    std::array<int, kPlaces + 1> dest{};
    auto pairUp = [&]() -> bool {
        std::array<bool, kPlaces + 1> taken{};
        for (int s = 1; s <= n; ++s) {
            dest[s] = 0;
            if (board[s] == want[s]) {
                dest[s] = s;
                taken[s] = true;
            }
        }
        for (int s = 1; s <= n; ++s) {
            if (dest[s] != 0)
                continue;
            for (int p = 1; p <= n && dest[s] == 0; ++p)
                if (!taken[p] && want[p] == board[s]) {
                    dest[s] = p;
                    taken[p] = true;
                }
            if (dest[s] == 0)
                return false;   // the discs on the board are not the pattern's
        }
        return true;
    };
    auto odd = [&]() {
        std::array<bool, kPlaces + 1> seen{};
        int swaps = 0;
        for (int s = 1; s <= n; ++s) {
            if (seen[s])
                continue;
            int len = 0;
            for (int x = s; !seen[x]; x = dest[x]) {
                seen[x] = true;
                ++len;
            }
            swaps += len - 1;
        }
        return swaps % 2 == 1;
    };

    if (!pairUp())
        return std::nullopt;
    if (odd()) {
        // Two discs alike swap their places in the pairing; with none alike
        // a turn of a four-ring changes the parity on the board itself.
        bool fixed = false;
        for (int a = 1; a <= n && !fixed; ++a)
            for (int b = a + 1; b <= n && !fixed; ++b)
                if (board[a] == board[b]) {
                    std::swap(dest[a], dest[b]);
                    fixed = true;
                }
        if (!fixed) {
            for (int m = 0; m < int(l.perm.size()); ++m)
                if (kRingTable[l.rings[m / 2]].length == 4) {
                    applyMove(m);
                    break;
                }
            pairUp();
            if (odd())
                return std::nullopt;
        }
    }

    for (;;) {
        if (limit.over())
            return std::nullopt;
        // The cheapest three-cycle that sends a disc home, two if it can.
        const std::vector<int> *best = nullptr;
        int ba = 0, bb = 0, bc = 0, bestHome = 0;
        for (int a = 1; a <= n; ++a) {
            if (dest[a] == a)
                continue;
            const int b = dest[a];
            auto consider = [&](int c, int home) {
                const auto &w = cy.word[cycleIndex(a, b, c)];
                if (w.empty())
                    return;
                if (!best || home > bestHome || (home == bestHome && w.size() < best->size())) {
                    best = &w;
                    ba = a, bb = b, bc = c, bestHome = home;
                }
            };
            if (dest[b] != a)
                consider(dest[b], dest[dest[b]] == a ? 3 : 2);
            else
                for (int c = 1; c <= n; ++c)
                    if (c != a && c != b && dest[c] != c)
                        consider(c, 1);
        }
        if (!best)
            break;
        // The disc on a goes to b, b's to c, c's to a.
        const auto w = *best;
        const int da = dest[ba], db = dest[bb], dc = dest[bc];
        for (const int m : w)
            applyMove(m);
        dest[bb] = da;
        dest[bc] = db;
        dest[ba] = dc;
    }
    for (int s = 1; s <= n; ++s)
        if (board[s] != want[s])
            return std::nullopt;
    return tidy(word, l);
}

// ---- Search at level 1 ----------------------------------------------------
// Three faces on 18 places, six each: about 17 million positions. A position
// is one bit mask per face; iterative deepening is guided by how far each
// face alone is from its places (a table of all 18 564 masks per face), so a
// shortest way is found without storing positions.
class LevelOne {
public:
    using Masks = std::array<std::uint32_t, 3>;

    // Nothing unless the pattern has exactly three faces, six places each.
    static std::optional<Masks> masksOf(const Board &b, const Pattern &want, std::array<DiscCode, 3> *facesOut)
    {
        std::array<DiscCode, 3> faces{};
        int count = 0;
        for (int s = 1; s <= kSmallDiscs; ++s) {
            const auto end = faces.begin() + count;
            if (std::find(faces.begin(), end, want[s]) == end) {
                if (count == 3)
                    return std::nullopt;
                faces[count++] = want[s];
            }
        }
        if (count != 3)
            return std::nullopt;
        Masks m{};
        for (int s = 1; s <= kSmallDiscs; ++s) {
            const auto it = std::find(faces.begin(), faces.end(), b[s]);
            if (it == faces.end())
                return std::nullopt;
            m[it - faces.begin()] |= 1u << (s - 1);
        }
        for (const std::uint32_t face : m)
            if (std::popcount(face) != 6)
                return std::nullopt;
        if (facesOut)
            *facesOut = faces;
        return m;
    }

    LevelOne(int level, const Masks &goal) : layout_(makeLayout(level)), goal_(goal)
    {
        const int moves = int(layout_.perm.size());
        chunk_.resize(moves);
        for (int m = 0; m < moves; ++m)
            for (int c = 0; c < 3; ++c)
                for (int v = 0; v < 64; ++v) {
                    std::uint32_t out = 0;
                    for (int i = 0; i < 6; ++i)
                        if (v & (1 << i))
                            out |= 1u << (layout_.perm[m][6 * c + i + 1] - 1);
                    chunk_[m][c][v] = out;
                }
        for (int m = 0; m < moves; ++m) {
            const Ring &g = kRingTable[layout_.rings[m / 2]];
            support_.push_back(0);
            for (int k = 0; k < g.length; ++k)
                support_.back() |= 1u << (g.places[k] - 1);
            // A run of more turns one way is a shorter run the other way.
            maxRun_.push_back((m & 1) ? g.length / 2 : (g.length - 1) / 2);
        }
        for (int f = 0; f < 3; ++f) {
            auto &d = distance_[f];
            d.assign(1u << kSmallDiscs, 0xff);
            std::vector<std::uint32_t> layer{goal[f]};
            d[goal[f]] = 0;
            for (int k = 1; !layer.empty(); ++k) {
                std::vector<std::uint32_t> next;
                for (const std::uint32_t x : layer)
                    for (int m = 0; m < moves; ++m) {
                        const std::uint32_t y = apply(x, m);
                        if (d[y] == 0xff) {
                            d[y] = std::uint8_t(k);
                            next.push_back(y);
                        }
                    }
                layer.swap(next);
            }
        }
    }

    const Layout &layout() const { return layout_; }

    // Move indices of a shortest way, or nothing when the limit came first.
    std::optional<std::vector<int>> solve(const Masks &start, const Limit &limit) const
    {
        Search s{*this, limit, {}};
        for (int bound = s.estimate(start);; ++bound) {
            s.next = 1 << 20;
            if (s.dfs(start, 0, bound, -1, 0))
                return s.path;
            if (s.timedOut)
                return std::nullopt;
        }
    }

private:
    std::uint32_t apply(std::uint32_t mask, int m) const
    {
        const auto &t = chunk_[m];
        return t[0][mask & 63] | t[1][(mask >> 6) & 63] | t[2][(mask >> 12) & 63];
    }

    struct Search {
        const LevelOne &p;
        const Limit &limit;
        std::vector<int> path;
        int next = 0;
        long nodes = 0;
        bool timedOut = false;

        int estimate(const Masks &x) const
        {
            return std::max({p.distance_[0][x[0]], p.distance_[1][x[1]], p.distance_[2][x[2]]});
        }

        bool dfs(const Masks &x, int g, int bound, int last, int run)
        {
            const int h = estimate(x);
            if (h == 0)
                return true;
            if (g + h > bound)
                return false;
            if ((++nodes & 0xfff) == 0 && limit.over())
                timedOut = true;
            if (timedOut)
                return false;
            for (int m = 0; m < int(p.chunk_.size()); ++m) {
                int nextRun = 1;
                if (last >= 0) {
                    if (m == (last ^ 1))
                        continue;
                    if (m == last) {
                        if (run >= p.maxRun_[m])
                            continue;
                        nextRun = run + 1;
                    } else if (m / 2 < last / 2 && (p.support_[m] & p.support_[last]) == 0) {
                        continue;   // turns of rings apart commute: one order is enough
                    }
                }
                const Masks y{p.apply(x[0], m), p.apply(x[1], m), p.apply(x[2], m)};
                path.push_back(m);
                if (dfs(y, g + 1, bound, m, nextRun))
                    return true;
                path.pop_back();
                if (timedOut)
                    return false;
            }
            return false;
        }
    };

    Layout layout_;
    Masks goal_;
    std::vector<std::array<std::array<std::uint32_t, 64>, 3>> chunk_;
    std::vector<std::uint32_t> support_;
    std::vector<int> maxRun_;
    std::array<std::vector<std::uint8_t>, 3> distance_;
};

// The tables of a pattern are made once and kept.
const LevelOne &levelOneFor(int level, const LevelOne::Masks &goal)
{
    static std::mutex lock;
    static std::vector<std::pair<LevelOne::Masks, std::unique_ptr<LevelOne>>> made;
    std::lock_guard guard(lock);
    for (const auto &[g, one] : made)
        if (g == goal)
            return *one;
    made.emplace_back(goal, std::make_unique<LevelOne>(level, goal));
    return *made.back().second;
}

} // namespace

void warmUpRazid()
{
    Game game;
    const Pattern &want = pattern(game, kMinLevel);
    levelOneFor(kMinLevel, *LevelOne::masksOf(want, want, nullptr));
    cyclesFor(kMinLevel);
    cyclesFor(kMaxLevel);
}

Solution solveRazid(const Game &game, int level, const Limit &limit)
{
    Solution out;
    if (limit.over())
        return out;   // OutOfTime, before any work
    level = checkedLevel(level);
    const Pattern &want = pattern(game, level);
    if (isSolved(game, level)) {
        out.outcome = Outcome::Solved;
        out.shortest = true;
        return out;
    }
    std::array<DiscCode, 3> faces{};
    const auto start = isSmallLayout(level) ? LevelOne::masksOf(game.board, want, &faces) : std::nullopt;
    if (start) {
        // Three faces on 18 places (level 1): a shortest way. With more
        // faces the positions are far too many, and the three-cycles give a
        // short way instead.
        const auto goal = LevelOne::masksOf(want, want, nullptr);
        const LevelOne &one = levelOneFor(level, *goal);
        const auto path = one.solve(*start, limit);
        if (!path) {
            out.outcome = Outcome::OutOfTime;
            return out;
        }
        for (const int m : *path)
            out.moves.push_back(one.layout().press(m));
        out.outcome = Outcome::Solved;
        out.shortest = true;
        return out;
    }
    if (const auto moves = byCycles(game.board, want, level, limit)) {
        out.moves = *moves;
        out.outcome = Outcome::Solved;
        return out;
    }
    out.outcome = limit.over() ? Outcome::OutOfTime : Outcome::Unsolvable;
    return out;
}

} // namespace quirlo::solvers
