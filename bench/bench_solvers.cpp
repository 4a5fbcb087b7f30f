// The hint solvers: per puzzle and level, seeded deals as the puzzles shuffle
// them, the time to the first hint (one whole solve) and the solution length,
// median and maximum. Usage: bench_solvers [deals per level, default 100]
// (any other argument, such as the data folder drawing.sh passes, is ignored).
// Times are measured after warmUp(), as the hints have it.
#include "solvers/Solvers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace quirlo;
using namespace quirlo::solvers;

namespace {

// The hint's own limit: what does not come in this time counts as a miss.
constexpr auto kLimit = std::chrono::seconds(10);

struct Row {
    std::vector<double> ms;
    std::vector<int> length;
    int missed = 0;
    int notShortest = 0;
};

template <class T>
T median(std::vector<T> v)
{
    if (v.empty())
        return T{};
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void run(const char *puzzle, const char *level, int deals, const std::function<Solution(int seed)> &solve)
{
    Row row;
    for (int seed = 1; seed <= deals; ++seed) {
        const auto t0 = std::chrono::steady_clock::now();
        const Solution s = solve(seed);
        const auto t1 = std::chrono::steady_clock::now();
        if (s.outcome != Outcome::Solved) {
            ++row.missed;
            continue;
        }
        row.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        row.length.push_back(int(s.moves.size()));
        row.notShortest += s.shortest ? 0 : 1;
    }
    const double maxMs = row.ms.empty() ? 0 : *std::max_element(row.ms.begin(), row.ms.end());
    const int maxLen = row.length.empty() ? 0 : *std::max_element(row.length.begin(), row.length.end());
    std::printf("| %-6s | %-10s | %9.1f | %9.1f | %6d | %6d | %6d | %6d |\n", puzzle, level, median(row.ms), maxMs,
                median(row.length), maxLen, row.missed, row.notShortest);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    int deals = 100;
    if (argc > 1 && std::atoi(argv[1]) > 0)
        deals = std::atoi(argv[1]);
    std::printf("%d deals per row; times in ms; limit %lld s\n", deals, static_cast<long long>(kLimit.count()));
    // The hints build the kept tables beside the game at start; timed apart.
    const auto w0 = std::chrono::steady_clock::now();
    warmUp();
    std::printf("tables built once (warmUp): %.0f ms\n\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
    std::printf("| puzzle | level      | median ms |    max ms | median | max    | missed | longer |\n");
    std::printf("|--------|------------|-----------|-----------|--------|--------|--------|--------|\n");
    // median / max: presses in the solution; longer: solutions not known to be shortest.
    char name[32];
    for (int level = durev::kMinLevel; level <= durev::kMaxLevel; ++level) {
        std::snprintf(name, sizeof name, "%d", level);
        run("DUREV", name, deals, [level](int seed) {
            Random random{std::uint32_t(seed)};
            durev::Board b;
            durev::shuffle(b, level, random);
            return solveDurev(b, level, Limit::within(kLimit));
        });
    }
    for (int level = zeduzi::kMinLevel; level <= zeduzi::kMaxLevel; ++level) {
        std::snprintf(name, sizeof name, "%d", level);
        run("ZEDUZI", name, deals, [level](int seed) {
            Random random{std::uint32_t(seed)};
            zeduzi::Board b;
            zeduzi::shuffle(b, level, random);
            return solveZeduzi(b, level, Limit::within(kLimit));
        });
    }
    for (int level = rode::kMinLevel; level <= rode::kMaxLevel; ++level)
        for (int colours = rode::kMinColours; colours <= rode::kMaxColours; ++colours) {
            std::snprintf(name, sizeof name, "%d, %d col.", level, colours + 1);
            run("RODE", name, deals, [level, colours](int seed) {
                Random random{std::uint32_t(seed)};
                rode::Board b{};
                rode::Palette palette{};
                rode::shuffle(b, palette, level, colours, random);
                return solveRode(b, level, Limit::within(kLimit));
            });
        }
    for (int level = razid::kMinLevel; level <= razid::kMaxLevel; ++level) {
        std::snprintf(name, sizeof name, "%d", level);
        run("RAZID", name, deals, [level](int seed) {
            Random random{std::uint32_t(seed)};
            razid::Game g;
            razid::setUp(g, level, random);
            return solveRazid(g, level, Limit::within(kLimit));
        });
    }
    return 0;
}
