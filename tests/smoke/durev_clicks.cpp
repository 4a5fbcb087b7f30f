// For the end-to-end test: replays the DUREV board that the program deals at
// start with QUIRLO_RANDOM_SEED=<seed> and prints presses that solve it, one
// "x y button" a line (playing-area pixels at a dial's centre; 1 left, 3 right
// as xdotool numbers them).
//
//   durev_clicks <seed> <level>
//   durev_clicks --deal <number> <level>   (the board of a typed deal number)
//
// Clicks commute, so a solution is a count 0..11 per dial; they are found by
// meeting in the middle (12^4 x 12^5 sums), which needs no inverse of the
// turn matrix and works at any level that has a solution.
#include "platform/system/Random.h"
#include "puzzles/DurevRules.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

using namespace quirlo;
using namespace quirlo::durev;

namespace {

using Counts = std::array<int, kGloggs>;

std::uint64_t code(const Board &b)
{
    std::uint64_t c = 0;
    for (const auto v : b)
        c = c * kPositions + static_cast<std::uint64_t>(((v % kPositions) + kPositions) % kPositions);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    const bool typed = argc == 4 && std::string_view(argv[1]) == "--deal";
    if (argc != 3 && !typed) {
        std::fprintf(stderr, "usage: durev_clicks <seed> <level> | --deal <number> <level>\n");
        return 2;
    }
    if (typed)
        ++argv;
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const int level = std::atoi(argv[2]);
    // The program draws the deal's number first, then deals from it.
    Random source(seed);
    Random random(typed ? seed : drawDealNumber(source));
    Board board{};
    shuffle(board, level, random);

    // What one left click on each dial adds, mod 12.
    std::array<Board, kGloggs> effect{};
    for (int j = 0; j < kGloggs; ++j) {
        Board b{};
        turn(b, level, j, true);
        effect[j] = b;
    }
    Board need{};
    for (int i = 0; i < kGloggs; ++i)
        need[i] = kUp - board[i];

    const auto sums = [&](int first, int count, auto &&visit) {
        Counts c{};
        for (;;) {
            Board s{};
            for (int j = first; j < first + count; ++j)
                for (int i = 0; i < kGloggs; ++i)
                    s[i] += c[j] * effect[j][i];
            visit(c, s);
            int j = first;
            while (j < first + count && ++c[j] == kPositions)
                c[j++] = 0;
            if (j == first + count)
                return;
        }
    };
    std::unordered_map<std::uint64_t, Counts> left;
    sums(0, 4, [&](const Counts &c, const Board &s) { left.emplace(code(s), c); });
    bool found = false;
    Counts solution{};
    sums(4, 5, [&](const Counts &c, const Board &s) {
        if (found)
            return;
        Board rest{};
        for (int i = 0; i < kGloggs; ++i)
            rest[i] = need[i] - s[i];
        const auto it = left.find(code(rest));
        if (it == left.end())
            return;
        solution = c;
        for (int j = 0; j < 4; ++j)
            solution[j] = it->second[j];
        found = true;
    });
    if (!found) {
        std::fprintf(stderr, "no solution at level %d\n", level);
        return 1;
    }

    // Print the presses, stopping early should the board come up solved
    // before the last one (the program would already show its dialog).
    Board b = board;
    int presses = 0;
    for (int j = 0; j < kGloggs && !isSolved(b); ++j) {
        const bool forward = solution[j] <= kPositions / 2;
        const int n = forward ? solution[j] : kPositions - solution[j];
        for (int k = 0; k < n && !isSolved(b); ++k) {
            turn(b, level, j, forward);
            std::printf("%d %d %d\n", dialX(j) + kDialSize / 2, dialY(j) + kDialSize / 2, forward ? 1 : 3);
            ++presses;
        }
    }
    if (!isSolved(b) || presses < 2) {
        std::fprintf(stderr, "no usable solution (%d presses)\n", presses);
        return 1;
    }
    return 0;
}
