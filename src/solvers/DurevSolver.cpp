#include "solvers/Solvers.h"

#include <array>
#include <limits>
#include <memory>
#include <mutex>

namespace quirlo::solvers {

namespace {

using durev::kGloggs;
using Vector = std::array<int, kGloggs>;

// Presses are counted per dial: twelve presses on one dial turn nothing, so a
// solution is a vector x over Z/12 with A x = target, where column c of A is
// what a left press on c does. Z/12 splits into Z/3 (a field) and Z/4 (not
// one); both are small enough to enumerate whole, 3^9 and 4^9 vectors, so
// each level keeps, per modulus, every x sorted by its image A x.
template <int M>
struct ImageTable {
    static constexpr int kSize = [] {
        int n = 1;
        for (int i = 0; i < kGloggs; ++i)
            n *= M;
        return n;
    }();
    std::vector<std::uint32_t> first;   // per image: where its vectors start in xs
    std::vector<std::uint32_t> xs;      // vectors as base-M numbers, digit c = presses on c

    static int key(const Vector &v)
    {
        int k = 0;
        for (int g = kGloggs - 1; g >= 0; --g)
            k = k * M + v[g];
        return k;
    }
    static Vector digits(std::uint32_t n)
    {
        Vector x{};
        for (int c = 0; c < kGloggs; ++c, n /= M)
            x[c] = int(n % M);
        return x;
    }

    explicit ImageTable(const durev::TurnTable::value_type &steps)
    {
        std::vector<std::uint32_t> image(kSize);
        Vector x{}, v{};   // v = A x mod M, one column added per odometer step
        for (int n = 0; n < kSize; ++n) {
            image[n] = std::uint32_t(key(v));
            for (int c = 0; c < kGloggs; ++c) {
                for (int g = 0; g < kGloggs; ++g)
                    v[g] = (v[g] + steps[c][g] + 3 * M) % M;
                if (++x[c] < M)
                    break;
                x[c] = 0;   // M additions of the column are none mod M
            }
        }
        first.assign(kSize + 1, 0);
        for (const std::uint32_t k : image)
            ++first[k + 1];
        for (int k = 0; k < kSize; ++k)
            first[k + 1] += first[k];
        xs.resize(kSize);
        std::vector<std::uint32_t> at(first.begin(), first.end() - 1);
        for (int n = 0; n < kSize; ++n)
            xs[at[image[n]]++] = std::uint32_t(n);
    }

    std::vector<Vector> solutions(const Vector &target) const
    {
        Vector want;
        for (int g = 0; g < kGloggs; ++g)
            want[g] = ((target[g] % M) + M) % M;
        const int k = key(want);
        std::vector<Vector> out;
        for (std::uint32_t i = first[k]; i < first[k + 1]; ++i)
            out.push_back(digits(xs[i]));
        return out;
    }
};

struct LevelTables {
    ImageTable<3> mod3;
    ImageTable<4> mod4;
};

const LevelTables &tablesFor(int level)
{
    static std::mutex lock;
    static std::array<std::unique_ptr<LevelTables>, durev::kMaxLevel + 1> made;
    std::lock_guard guard(lock);
    if (!made[level]) {
        const auto &steps = durev::kTurnTable[level];
        made[level] = std::make_unique<LevelTables>(LevelTables{ImageTable<3>(steps), ImageTable<4>(steps)});
    }
    return *made[level];
}

constexpr int pressesFor(int x) { return x <= 6 ? x : 12 - x; }

} // namespace

void warmUpZeduzi();
void warmUpRazid();

void warmUp()
{
    warmUpZeduzi();
    warmUpRazid();
    for (int level = durev::kMinLevel; level <= durev::kMaxLevel; ++level)
        tablesFor(level);
}

Solution solveDurev(const durev::Board &board, int level, const Limit &limit)
{
    Solution out;
    if (limit.over())
        return out;   // OutOfTime, before any work
    if (level < durev::kMinLevel || level > durev::kMaxLevel) {
        out.outcome = Outcome::Unsolvable;
        return out;
    }
    Vector target;
    for (int g = 0; g < kGloggs; ++g)
        target[g] = durev::kUp - ((board[g] % 12 + 12) % 12);

    const LevelTables &tables = tablesFor(level);
    const auto mod3 = tables.mod3.solutions(target);
    const auto mod4 = tables.mod4.solutions(target);
    if (mod3.empty() || mod4.empty()) {
        out.outcome = Outcome::Unsolvable;
        return out;
    }
    // x mod 12 from x mod 3 and x mod 4.
    std::array<std::array<int, 4>, 3> crt{};
    for (int x = 0; x < 12; ++x)
        crt[x % 3][x % 4] = x;

    int best = std::numeric_limits<int>::max();
    Vector bestX{};
    long pairs = 0;
    for (const Vector &a : mod3)
        for (const Vector &b : mod4) {
            if ((++pairs & 0xffff) == 0 && limit.over()) {
                out.outcome = Outcome::OutOfTime;
                return out;
            }
            int cost = 0;
            for (int c = 0; c < kGloggs && cost < best; ++c)
                cost += pressesFor(crt[a[c]][b[c]]);
            if (cost < best) {
                best = cost;
                for (int c = 0; c < kGloggs; ++c)
                    bestX[c] = crt[a[c]][b[c]];
            }
        }
    for (int c = 0; c < kGloggs; ++c) {
        // A left press turns forward; seven forward are five back.
        const Move m{c, bestX[c] <= 6 ? 0 : 1};
        for (int k = 0; k < pressesFor(bestX[c]); ++k)
            out.moves.push_back(m);
    }
    out.outcome = Outcome::Solved;
    out.shortest = true;
    return out;
}

} // namespace quirlo::solvers
