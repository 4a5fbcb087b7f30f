#include "puzzles/DurevRules.h"

#include "puzzles/TableReader.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quirlo::durev {

namespace {

using LevelTable = std::array<std::array<std::int32_t, kGloggs>, kGloggs>;

// The turn table is written as the designers list it, one level per entry:
// "c -> list; ..." for the clicked durev c = 0..8 in order, where a bare g
// turns durev g by +1 and g:-1, g:+2, g:-2 turn it by that step. The text is
// parsed at compile time; a slip in it (a clicked durev out of order, a
// durev named twice, a step beyond 2) stops the build.
class LevelParser {
public:
    constexpr explicit LevelParser(std::string_view text) : in_(text) {}

    constexpr LevelTable parse()
    {
        LevelTable t{};
        for (int clicked = 0; clicked < kGloggs; ++clicked) {
            if (in_.number() != clicked)
                throw "turn table: clicked gloggs must be listed 0 to 8 in order";
            in_.expect('-');
            in_.expect('>');
            do {
                const int g = in_.number();
                if (g < 0 || g >= kGloggs)
                    throw "turn table: no such durev";
                std::int32_t step = 1;
                if (in_.accept(':')) {
                    const bool negative = in_.accept('-');
                    if (!negative)
                        in_.expect('+');
                    step = in_.number();
                    if (step < 1 || step > 2)
                        throw "turn table: a step is 1 or 2";
                    if (negative)
                        step = -step;
                }
                if (t[clicked][g] != 0)
                    throw "turn table: durev named twice";
                t[clicked][g] = step;
            } while (in_.accept(','));
            if (clicked < kGloggs - 1)
                in_.expect(';');
        }
        if (!in_.atEnd())
            throw "turn table: text after durev 8";
        return t;
    }

private:
    TableReader in_;
};

constexpr TurnTable buildTable(const std::array<std::string_view, kMaxLevel> &levels)
{
    TurnTable t{};
    for (int level = kMinLevel; level <= kMaxLevel; ++level)
        t[level] = LevelParser(levels[level - 1]).parse();
    return t;
}

constexpr TurnTable kBuiltTable = buildTable({
    /* Level 1 */ "0 -> 0, 1, 3, 4; 1 -> 0, 1, 2; 2 -> 1, 2, 4, 5; 3 -> 0, 3, 6; 4 -> 4; "
                  "5 -> 2, 5, 8; 6 -> 3, 4, 6, 7; 7 -> 6, 7, 8; 8 -> 4, 5, 7, 8",
    /* Level 2 */ "0 -> 0, 1, 3; 1 -> 0, 1, 2, 4; 2 -> 1, 2, 5; 3 -> 0, 3, 4, 6; 4 -> 1, 3, 4, 5, 7; "
                  "5 -> 2, 4, 5, 8; 6 -> 3, 6, 7; 7 -> 4, 6, 7, 8; 8 -> 5, 7, 8",
    /* Level 3 */ "0 -> 0, 1, 2, 3, 6; 1 -> 0, 1, 2, 4, 7; 2 -> 0, 1, 2, 5, 8; 3 -> 0, 3, 4, 5, 6; "
                  "4 -> 1, 3, 4, 5, 7; 5 -> 2, 3, 4, 5, 8; 6 -> 0, 3, 6, 7, 8; 7 -> 1, 4, 6, 7, 8; "
                  "8 -> 2, 5, 6, 7, 8",
    /* Level 4 */ "0 -> 0, 4, 8; 1 -> 1, 3, 5; 2 -> 2, 4, 6; 3 -> 1, 3, 7; 4 -> 1, 3, 4, 5, 7; "
                  "5 -> 1, 5, 7; 6 -> 2, 4, 6; 7 -> 3, 5, 7; 8 -> 0, 4, 8",
    /* Level 5 */ "0 -> 1, 3, 4; 1 -> 0, 2, 3, 4, 5; 2 -> 1, 4, 5; 3 -> 0, 1, 4, 6, 7; "
                  "4 -> 0, 1, 2, 3, 5, 6, 7, 8; 5 -> 1, 2, 4, 7, 8; 6 -> 3, 4, 7; 7 -> 3, 4, 5, 6, 8; "
                  "8 -> 4, 5, 7",
    /* Level 6 */ "0 -> 1, 3; 1 -> 0:-1, 1:-1, 2:-1, 3:-1, 5:-1; 2 -> 1, 5; "
                  "3 -> 0:-1, 1:-1, 3:-1, 6:-1, 7:-1; 4 -> 0:+2, 2:+2, 4, 6:+2, 8:+2; "
                  "5 -> 1:-1, 2:-1, 5:-1, 7:-1, 8:-1; 6 -> 3, 7; 7 -> 3:-1, 5:-1, 6:-1, 7:-1, 8:-1; "
                  "8 -> 5, 7",
    /* Level 7 */ "0 -> 0, 1:-1, 3:-1; 1 -> 1, 4, 7; 2 -> 1:-1, 2, 5:-1; 3 -> 3, 4, 5; "
                  "4 -> 0:-1, 2:-1, 4, 6:-1, 8:-1; 5 -> 3, 4, 5; 6 -> 3:-1, 6, 7:-1; 7 -> 1, 4, 7; "
                  "8 -> 5:-1, 7:-1, 8",
    /* Level 8 */ "0 -> 0, 5:-1, 7:-1; 1 -> 1, 6, 8; 2 -> 2, 3:-1, 7:-1; 3 -> 2, 3, 8; "
                  "4 -> 0, 2, 4:-2, 6, 8; 5 -> 0, 5, 6; 6 -> 1:-1, 5:-1, 6; 7 -> 0, 2, 7; "
                  "8 -> 1:-1, 3:-1, 8",
    /* Level 9 */ "0 -> 2, 5, 6, 7, 8; 1 -> 6:-1, 7:-1, 8:-1; 2 -> 0, 3, 6, 7, 8; 3 -> 2:-1, 5:-1, 8:-1; "
                  "4 -> 0, 1:-1, 2, 3:-1, 4, 5:-1, 6, 7:-1, 8; 5 -> 0:-1, 3:-1, 6:-1; "
                  "6 -> 0, 1, 2, 5, 8; 7 -> 0:-1, 1:-1, 2:-1; 8 -> 0, 1, 2, 3, 6",
});

} // namespace

const TurnTable kTurnTable = kBuiltTable;

bool isSolved(const Board &board)
{
    for (const std::int32_t p : board)
        if (p != kUp)
            return false;
    return true;
}

void turn(Board &board, int level, int clicked, bool forward, const std::function<void(int)> &turnedHook)
{
    if (level < kMinLevel || level > kMaxLevel || clicked < 0 || clicked >= kGloggs)
        return;
    const auto &steps = kTurnTable[level][clicked];
    for (int i = 0; i < kGloggs; ++i) {
        std::int32_t s = steps[i];
        if (s == 0)
            continue;
        if (!forward)
            s = -s;
        // A board from elsewhere may hold anything; keep every position in 0..11.
        board[i] = ((board[i] + s) % kPositions + kPositions) % kPositions;
        if (turnedHook)
            turnedHook(i);
    }
}

void shuffle(Board &board, int level, RandomSource &random)
{
    board = solvedBoard();
    const int passes = random.random(1000) + 101;
    for (int pass = 0; pass < passes; ++pass) {
        const int k = random.random(11) + 1;
        const int clicked = random.random(9);
        const bool forward = random.random(2) == 0;
        for (int j = 0; j < k; ++j)
            turn(board, level, clicked, forward);
    }
}

namespace {

using Vector = std::array<int, kGloggs>;

// Whether `target` is a sum of multiples of `rows` modulo m = p^k. Turns
// add up in any order, so the positions a level reaches from the solved
// board are the span of its rows of steps. Elimination column by column
// with the pivot of least p-valuation; a pivot that is not a unit leaves
// its multiple that vanishes in this column as a generator for the rest.
bool inSpan(std::vector<Vector> rows, Vector target, int p, int k)
{
    int m = 1;
    for (int i = 0; i < k; ++i)
        m *= p;
    const auto valuation = [p, k](int v) {
        int n = 0;
        while (n < k && v % p == 0) {
            v /= p;
            ++n;
        }
        return n;
    };
    const auto inverse = [m](int u) {
        for (int x = 1; x < m; ++x)
            if (u * x % m == 1)
                return x;
        return 0;
    };
    const auto subtract = [m](Vector &a, const Vector &b, int times) {
        for (int i = 0; i < kGloggs; ++i)
            a[i] = ((a[i] - times * b[i]) % m + m) % m;
    };
    for (Vector &r : rows)
        for (int &v : r)
            v = (v % m + m) % m;
    for (int &v : target)
        v = (v % m + m) % m;
    for (int col = 0; col < kGloggs; ++col) {
        int best = -1;
        for (int r = 0; r < int(rows.size()); ++r)
            if (rows[r][col] != 0 && (best < 0 || valuation(rows[r][col]) < valuation(rows[best][col])))
                best = r;
        if (best < 0) {
            if (target[col] != 0)
                return false;
            continue;
        }
        const Vector pivot = rows[best];
        rows.erase(rows.begin() + best);
        const int v = valuation(pivot[col]);
        int scale = 1;
        for (int i = 0; i < v; ++i)
            scale *= p;
        const int unitInverse = inverse(pivot[col] / scale);
        for (Vector &r : rows)
            if (r[col] != 0)
                subtract(r, pivot, r[col] / scale * unitInverse % m);
        if (v > 0) {
            Vector vanishing = pivot;
            for (int &x : vanishing)
                x = x * (m / scale) % m;
            rows.push_back(vanishing);
        }
        if (target[col] % scale != 0)
            return false;
        subtract(target, pivot, target[col] / scale * unitInverse % m);
    }
    return std::all_of(target.begin(), target.end(), [](int x) { return x == 0; });
}

} // namespace

bool possible(const Board &board, int level)
{
    if (level < kMinLevel || level > kMaxLevel ||
        !std::all_of(board.begin(), board.end(), [](std::int32_t d) { return d >= 0 && d < kPositions; }))
        return false;
    std::vector<Vector> rows;
    for (int clicked = 0; clicked < kGloggs; ++clicked) {
        Vector r{};
        std::copy(kTurnTable[level][clicked].begin(), kTurnTable[level][clicked].end(), r.begin());
        rows.push_back(r);
    }
    Vector offset{};
    for (int i = 0; i < kGloggs; ++i)
        offset[i] = board[i] - kUp;
    // 12 = 4 * 3: reached modulo 12 exactly when reached modulo 4 and modulo 3.
    return inSpan(rows, offset, 2, 2) && inSpan(rows, offset, 3, 1);
}

bool play(Board &board, int level, Move m)
{
    if (level < kMinLevel || level > kMaxLevel || m.target < 0 || m.target >= kGloggs || (m.button != 0 && m.button != 1))
        return false;
    turn(board, level, m.target, m.button == 0);
    return true;
}

} // namespace quirlo::durev
