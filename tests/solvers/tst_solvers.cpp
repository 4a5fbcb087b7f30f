// Every solver against its puzzle's own rules: seeded deals of every level
// are solved by playing the moves through the rules, and the short cases
// are checked against a plain breadth-first search.
#include "solvers/MeetInTheMiddle.h"
#include "solvers/Solvers.h"

#include <QtTest>
#include <map>
#include <set>

using namespace quirlo;
using namespace quirlo::solvers;

namespace {

// Generous: the tests run under the sanitizers.
Limit roomy() { return Limit::within(std::chrono::seconds(120)); }

void play(durev::Board &b, int level, const std::vector<Move> &moves)
{
    for (const Move m : moves)
        durev::turn(b, level, m.target, m.button == 0);
}
void play(zeduzi::Board &b, const std::vector<Move> &moves)
{
    for (const Move m : moves)
        zeduzi::turn(b, m.target, m.button != 0);
}
void play(rode::Board &b, const std::vector<Move> &moves)
{
    for (const Move m : moves)
        rode::rotate(b[m.target], m.button == 0 ? 0 : 1);
}
void play(razid::Board &b, const std::vector<Move> &moves)
{
    for (const Move m : moves) {
        if (m.button == 1)
            razid::turnForward(b, m.target);
        else
            razid::turnBackward(b, m.target);
    }
}

constexpr int kDeals = 20;

// Distances from `start` up to `depth` presses, by breadth-first search.
template <class Board, class Next>
std::map<Board, int> distances(const Board &start, int depth, int targets, Next next)
{
    std::map<Board, int> d{{start, 0}};
    std::vector<Board> layer{start};
    for (int k = 1; k <= depth; ++k) {
        std::vector<Board> more;
        for (const Board &b : layer)
            for (int t = 0; t < targets; ++t)
                for (int button = 0; button < 2; ++button) {
                    Board n = b;
                    next(n, Move{t, button});
                    if (d.emplace(n, k).second)
                        more.push_back(n);
                }
        layer.swap(more);
    }
    return d;
}

} // namespace

class TestSolvers : public QObject {
    Q_OBJECT
private slots:
    void durevDeals_data();
    void durevDeals();
    void durevFewestPresses_data();
    void durevFewestPresses();
    void rodeDeals_data();
    void rodeDeals();
    void rodeFewestTurns();
    void zeduziDeals_data();
    void zeduziDeals();
    void zeduziShortestAgainstFullSearch();
    void razidDeals_data();
    void razidDeals();
    void razidMarksCount();
    void guidedSearchesFindTheFewest();
    void limitsAreANormalAnswer();
};

void TestSolvers::durevDeals_data()
{
    QTest::addColumn<int>("level");
    for (int level = durev::kMinLevel; level <= durev::kMaxLevel; ++level)
        QTest::addRow("level %d", level) << level;
}

void TestSolvers::durevDeals()
{
    QFETCH(int, level);
    for (int seed = 1; seed <= kDeals; ++seed) {
        Random random(std::uint32_t(1000 * level + seed));
        durev::Board b;
        durev::shuffle(b, level, random);
        const Solution s = solveDurev(b, level, roomy());
        QCOMPARE(s.outcome, Outcome::Solved);
        QVERIFY(s.shortest);
        play(b, level, s.moves);
        QVERIFY2(durev::isSolved(b), qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

void TestSolvers::durevFewestPresses_data()
{
    QTest::addColumn<int>("level");
    for (const int level : {1, 4, 6, 8, 9})
        QTest::addRow("level %d", level) << level;
}

// Every board up to three presses from solved: the solver needs exactly as
// many presses as the search, so none is wasted (level 4 has twin dials,
// level 6 steps of two, level 8 a step of minus two).
void TestSolvers::durevFewestPresses()
{
    QFETCH(int, level);
    const auto d = distances(durev::solvedBoard(), 3, durev::kGloggs, [level](durev::Board &b, Move m) {
        durev::turn(b, level, m.target, m.button == 0);
    });
    for (const auto &[board, presses] : d) {
        const Solution s = solveDurev(board, level, roomy());
        QCOMPARE(s.outcome, Outcome::Solved);
        QCOMPARE(int(s.moves.size()), presses);
    }
    // Hand-checked: at level 1 the centre dial turns alone; seven forward
    // on it are five back.
    durev::Board b = durev::solvedBoard();
    for (int k = 0; k < 7; ++k)
        durev::turn(b, 1, 4, true);
    const Solution s = solveDurev(b, 1, roomy());
    QCOMPARE(s.moves, std::vector<Move>(5, Move{4, 0}));
}

void TestSolvers::rodeDeals_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("colours");
    for (int level = rode::kMinLevel; level <= rode::kMaxLevel; ++level)
        for (int colours = rode::kMinColours; colours <= rode::kMaxColours; colours += 2)
            QTest::addRow("level %d colours %d", level, colours + 1) << level << colours;
}

void TestSolvers::rodeDeals()
{
    QFETCH(int, level);
    QFETCH(int, colours);
    for (int seed = 1; seed <= kDeals; ++seed) {
        Random random(std::uint32_t(100 * level + 10 * colours + seed));
        rode::Board b{};
        rode::Palette palette{};
        rode::shuffle(b, palette, level, colours, random);
        const Solution s = solveRode(b, level, roomy());
        QCOMPARE(s.outcome, Outcome::Solved);
        play(b, s.moves);
        QVERIFY2(rode::isSolved(b, level), qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

// A solved board with every edge its own kind, so each plate has exactly one
// right turn: every board two presses away is solved in as many sixths as
// the search needs.
void TestSolvers::rodeFewestTurns()
{
    constexpr int level = 1;
    rode::Board solved{};
    int kind = 0;
    for (int p = 1; p <= rode::plateCount(level); ++p)
        for (int j = 0; j < rode::kEdges; ++j) {
            const int q = rode::neighbour(p, j, level);
            if (q == 0 || q > p)
                solved[p][j] = kind++;
            else
                solved[p][j] = solved[q][rode::opposite(j)];
        }
    QVERIFY(rode::isSolved(solved, level));
    const auto d = distances(solved, 2, rode::plateCount(level) + 1, [](rode::Board &b, Move m) {
        if (m.target >= 1)
            rode::rotate(b[m.target], m.button == 0 ? 0 : 1);
    });
    for (const auto &[board, turns] : d) {
        const Solution s = solveRode(board, level, roomy());
        QCOMPARE(s.outcome, Outcome::Solved);
        QCOMPARE(int(s.moves.size()), turns);
    }
    // Hand-checked: four sixths to the right are undone by two more to the right.
    rode::Board b = solved;
    for (int k = 0; k < 4; ++k)
        rode::rotate(b[3], 1);
    QCOMPARE(solveRode(b, level, roomy()).moves, std::vector<Move>(2, Move{3, 1}));
}

void TestSolvers::zeduziDeals_data()
{
    QTest::addColumn<int>("level");
    for (int level = zeduzi::kMinLevel; level <= zeduzi::kMaxLevel; ++level)
        QTest::addRow("level %d", level) << level;
}

void TestSolvers::zeduziDeals()
{
    QFETCH(int, level);
    for (int seed = 1; seed <= kDeals; ++seed) {
        Random random(std::uint32_t(10 * level + seed));
        zeduzi::Board b;
        zeduzi::shuffle(b, level, random);
        const Solution s = solveZeduzi(b, level, roomy());
        QCOMPARE(s.outcome, Outcome::Solved);
        QVERIFY(s.shortest);
        play(b, s.moves);
        QVERIFY2(zeduzi::isSolved(b, level), qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

// Level 1 whole, by breadth-first search from the solved board: each deal's
// solution is exactly as long as its distance.
void TestSolvers::zeduziShortestAgainstFullSearch()
{
    constexpr int level = 1;
    auto pack = [](const zeduzi::Board &b) {
        std::uint64_t k = 0;
        for (int s = 0; s < zeduzi::kSeats; ++s)
            k |= std::uint64_t(b[s]) << (4 * s);
        return k;
    };
    // About 1.2 million positions: kept in the solvers' own table, whose
    // stored byte here is the distance.
    PositionMap dist;
    std::vector<zeduzi::Board> layer{zeduzi::solvedBoard(level)};
    dist.insert(pack(layer[0]), 0);
    for (int k = 1; !layer.empty(); ++k) {
        std::vector<zeduzi::Board> more;
        for (const auto &b : layer)
            for (int m = 0; m < 6; ++m) {
                zeduzi::Board n = b;
                zeduzi::turn(n, m / 2, m % 2 == 1);
                if (dist.insert(pack(n), std::uint8_t(k)))
                    more.push_back(n);
            }
        layer.swap(more);
    }
    QCOMPARE(int(dist.size()), 1201200);   // 13! / (3! 3! 3! 4!)
    for (int seed = 1; seed <= kDeals; ++seed) {
        Random random(std::uint32_t(777 + seed));
        zeduzi::Board b;
        zeduzi::shuffle(b, level, random);
        const Solution s = solveZeduzi(b, level, roomy());
        QCOMPARE(s.outcome, Outcome::Solved);
        QCOMPARE(int(s.moves.size()), dist.find(pack(b)));
    }
}

void TestSolvers::razidDeals_data()
{
    QTest::addColumn<int>("level");
    for (int level = razid::kMinLevel; level <= razid::kMaxLevel; ++level)
        QTest::addRow("level %d", level) << level;
}

void TestSolvers::razidDeals()
{
    QFETCH(int, level);
    for (int seed = 1; seed <= kDeals; ++seed) {
        Random random(std::uint32_t(100 * level + seed));
        razid::Game g;
        razid::setUp(g, level, random);
        const Solution s = solveRazid(g, level, roomy());
        QCOMPARE(s.outcome, Outcome::Solved);
        if (level == 1)
            QVERIFY(s.shortest);
        play(g.board, s.moves);
        QVERIFY2(razid::isSolved(g, level), qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

// Ring 1 7 8 holds three discs of one colour with three different marks at
// level 4: turned, the board shows the same colours but is not solved, and
// the solver still has work to do.
void TestSolvers::razidMarksCount()
{
    constexpr int level = 4;
    razid::Game g;
    g.board = razid::pattern(g, level);
    razid::turnForward(g.board, 2);
    QVERIFY(!razid::isSolved(g, level));
    const Solution s = solveRazid(g, level, roomy());
    QCOMPARE(s.outcome, Outcome::Solved);
    QVERIFY(!s.moves.empty());
    play(g.board, s.moves);
    QVERIFY(razid::isSolved(g, level));
}

// The searches guided by tables (ZEDUZI's thirteen colours, RAZID level 1)
// against plain breadth-first search on every board a few turns from solved.
void TestSolvers::guidedSearchesFindTheFewest()
{
    const auto z = distances(zeduzi::solvedBoard(4), 4, zeduzi::kRings,
                             [](zeduzi::Board &b, Move m) { zeduzi::turn(b, m.target, m.button != 0); });
    for (const auto &[board, turns] : z) {
        const Solution s = solveZeduzi(board, 4, roomy());
        QCOMPARE(int(s.moves.size()), turns);
    }
    razid::Game g;
    const auto r = distances(razid::pattern(g, 1), 2, razid::kRings, [](razid::Board &b, Move m) {
        if (m.target <= 12)   // the rings of the 18-disc levels
            play(b, {m});
    });
    for (const auto &[board, turns] : r) {
        g.board = board;
        const Solution s = solveRazid(g, 1, roomy());
        QCOMPARE(int(s.moves.size()), turns);
    }
}

// A limit that has run out, or a cancelled search, answers OutOfTime at once.
void TestSolvers::limitsAreANormalAnswer()
{
    Random random(5);
    razid::Game g;
    razid::setUp(g, 10, random);
    const Limit past{SteadyClock::now() - std::chrono::seconds(1)};
    QCOMPARE(solveRazid(g, 10, past).outcome, Outcome::OutOfTime);
    std::atomic<bool> cancel{true};
    zeduzi::Board z;
    zeduzi::shuffle(z, 4, random);
    QCOMPARE(solveZeduzi(z, 4, Limit::within(std::chrono::seconds(60), &cancel)).outcome, Outcome::OutOfTime);
    // A board with a colour the level does not have is no puzzle at all.
    z[0] = 13;
    z[1] = 13;
    QCOMPARE(solveZeduzi(z, 1, roomy()).outcome, Outcome::Unsolvable);
}

QTEST_GUILESS_MAIN(TestSolvers)
#include "tst_solvers.moc"
