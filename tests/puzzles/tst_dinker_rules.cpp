// RODE's rules on a bare board: neighbours, turning, the solved test and the
// shuffle's draws.
#include "puzzles/DinkerRules.h"
#include "support/FakeShell.h"
#include "support/Show.h"

#include <QtTest>
#include <set>

using namespace quirlo;
using namespace quirlo::rode;
using test::show;

namespace {

// A solved board of the level: every touching edge gets a kind of its own,
// free buttons count on from there.
Board solvedBoard(int level)
{
    Board b{};
    for (auto &plate : b)
        plate.fill(kUncoloured);
    int next = 0;
    for (int p = 1; p <= plateCount(level); ++p)
        for (int j = 0; j < kEdges; ++j) {
            if (b[p][j] != kUncoloured)
                continue;
            b[p][j] = next++ % kKinds;
            if (const int q = neighbour(p, j, level))
                b[q][opposite(j)] = b[p][j];
        }
    return b;
}

} // namespace

class TestDinkerRules : public QObject {
    Q_OBJECT
private slots:
    void facingEdges_data();
    void facingEdges();
    void rotateMovesButtons();
    void solvedTest_data();
    void solvedTest();
    void shuffleDrawOrder();
    void shuffledBoardUsesPalette_data();
    void shuffledBoardUsesPalette();
    void possibleDeals();
};

void TestDinkerRules::facingEdges_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("expected");   // the neighbour, 0 = free
    QTest::newRow("L1 plate 2 top faces plate 1") << 1 << 2 << 0 << 1;
    QTest::newRow("L1 plate 2 upper right faces plate 8") << 1 << 2 << 1 << 8;
    QTest::newRow("L1 plate 5 lower left free") << 1 << 5 << 4 << 0;
    QTest::newRow("L1 plate 5 upper left free") << 1 << 5 << 5 << 0;
    QTest::newRow("L2 plate 5 lower left faces 11") << 2 << 5 << 4 << 11;
    QTest::newRow("L3 plate 5 upper left still free") << 3 << 5 << 5 << 0;
    QTest::newRow("L4 plate 5 upper left faces 19") << 4 << 5 << 5 << 19;
    QTest::newRow("L4 plate 1 top is the border") << 4 << 1 << 0 << 0;
    QTest::newRow("L4 plate 22 lower left faces 14") << 4 << 22 << 4 << 14;
}

void TestDinkerRules::facingEdges()
{
    QFETCH(int, level);
    QFETCH(int, plate);
    QFETCH(int, edge);
    QFETCH(int, expected);
    QCOMPARE(neighbour(plate, edge, level), expected);
    if (expected != 0)
        QCOMPARE(neighbour(expected, opposite(edge), level), plate);

    // The solved test looks exactly at this pair.
    Board b = solvedBoard(level);
    QVERIFY(isSolved(b, level));
    b[plate][edge] = (b[plate][edge] + 1) % kKinds;
    QCOMPARE(isSolved(b, level), expected == 0);
}

void TestDinkerRules::rotateMovesButtons()
{
    const Buttons start{10, 11, 12, 13, 14, 15};
    Buttons left = start;
    rotate(left, 0);
    QCOMPARE(left[5], 10);   // top to upper left
    QCOMPARE(show(left), show(Buttons{11, 12, 13, 14, 15, 10}));
    Buttons right = start;
    rotate(right, 1);
    QCOMPARE(right[1], 10);  // top to upper right
    QCOMPARE(show(right), show(Buttons{15, 10, 11, 12, 13, 14}));
    rotate(right, 0);
    QCOMPARE(show(right), show(start));
    for (int d = 0; d < 2; ++d) {
        Buttons b = start;
        for (int i = 0; i < 6; ++i)
            rotate(b, d);
        QCOMPARE(show(b), show(start));
    }
}

void TestDinkerRules::solvedTest_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("solved");   // after changing that button
    QTest::newRow("L1 plate 11 does not count") << 1 << 11 << 0 << true;
    QTest::newRow("L1 plate 22 does not count") << 1 << 22 << 3 << true;
    QTest::newRow("L1 plate 10 bottom is free") << 1 << 10 << 3 << true;
    QTest::newRow("L1 plate 10 top is not") << 1 << 10 << 0 << false;
    QTest::newRow("L4 last plate's edge towards 14") << 4 << 22 << 4 << false;
    QTest::newRow("L2 plate 11 top faces 19, not in the level") << 2 << 11 << 0 << true;
}

void TestDinkerRules::solvedTest()
{
    QFETCH(int, level);
    QFETCH(int, plate);
    QFETCH(int, edge);
    QFETCH(bool, solved);
    Board b = solvedBoard(4);   // solved at level 4 is solved at every level
    for (int l = 1; l <= 4; ++l)
        QVERIFY(isSolved(b, l));
    b[plate][edge] = 41 - b[plate][edge] % 20;
    QCOMPARE(isSolved(b, level), solved);
}

// The draws of a shuffle in their exact order, with a scramble that undoes
// itself so the coloured solved board can be checked too.
void TestDinkerRules::shuffleDrawOrder()
{
    const int level = 1, colours = 2, plates = 10;
    test::ScriptedRandom rng;
    // Palette: 5; then 5 (repeat, drawn again), 7; then 5, 7 (repeats), 9.
    rng.script = {5, 5, 7, 5, 7, 9};
    std::vector<int> expected(6, kKinds);
    // Colouring: 60 buttons, 19 of them mirrored, so 41 draws of random(3).
    const int colourDraws = 6 * plates - touchingEdges(level);
    QCOMPARE(colourDraws, 41);
    for (int i = 0; i < colourDraws; ++i) {
        rng.script.push_back((i * 7 + i / 3) % 3);
        expected.push_back(colours + 1);
    }
    rng.script.push_back(0);   // 0 + 10 * 10 passes
    expected.push_back(1000);
    for (int pass = 0; pass < 100; ++pass) {
        // Plate 4 left, then right again: the board stays as coloured.
        rng.script.insert(rng.script.end(), {3, pass % 2, 1});
        expected.insert(expected.end(), {plates, 2, 3});
    }

    Board b{};
    Palette palette{};
    shuffle(b, palette, level, colours, rng);
    QVERIFY(rng.script.empty());
    QCOMPARE(show(rng.calls), show(expected));
    QCOMPARE(show(std::vector<int>(palette.begin(), palette.begin() + 3)), QStringLiteral("5 7 9"));
    QVERIFY(isSolved(b, level));

    // Plate 1 is coloured edge by edge from the first six draws; plate 2's top
    // came from plate 1, so the seventh draw colours plate 2's upper right.
    auto draw = [&](int i) { return palette[(i * 7 + i / 3) % 3]; };
    for (int j = 0; j < 6; ++j)
        QCOMPARE(b[1][j], draw(j));
    QCOMPARE(b[2][0], b[1][3]);
    QCOMPARE(b[2][1], draw(6));
    QCOMPARE(b[8][4], draw(6));
}

void TestDinkerRules::shuffledBoardUsesPalette_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("colours");
    for (int level = 1; level <= 4; ++level)
        for (int colours = 1; colours <= 5; ++colours)
            QTest::addRow("L%d pmode %d", level, colours) << level << colours;
}

void TestDinkerRules::shuffledBoardUsesPalette()
{
    QFETCH(int, level);
    QFETCH(int, colours);
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        test::ScriptedRandom rng(seed * 977 + level * 31 + colours);
        Board b{};
        Palette palette{};
        shuffle(b, palette, level, colours, rng);
        const std::set<int> kinds(palette.begin(), palette.begin() + colours + 1);
        QCOMPARE(int(kinds.size()), colours + 1);
        QVERIFY(*kinds.begin() >= 0 && *kinds.rbegin() < kKinds);
        std::set<int> used;
        for (int p = 1; p <= plateCount(level); ++p)
            for (const int k : b[p]) {
                QVERIFY2(kinds.count(k), qPrintable(QStringLiteral("plate %1 holds %2").arg(p).arg(k)));
                used.insert(k);
            }
        // Beyond the level nothing is touched.
        for (int p = plateCount(level) + 1; p <= kPlates; ++p)
            QCOMPARE(show(b[p]), show(Buttons{}));
        QVERIFY(used.size() >= 2);
    }
}

// A kept deal is taken only when turning its plates can solve it: every
// shuffle and every board turned from one is; a board whose plate 2 (six
// neighbours at level 1) carries the one odd button is not, though the same
// button matched across an edge is a solved board. Kinds outside the
// palette, a palette with a kind twice or one too long are refused.
void TestDinkerRules::possibleDeals()
{
    test::ScriptedRandom rng(9);
    for (int level = kMinLevel; level <= kMaxLevel; ++level)
        for (int colours = kMinColours; colours <= kMaxColours; ++colours) {
            Board b{};
            Palette pal{};
            shuffle(b, pal, level, colours, rng);
            QVERIFY(possible(b, pal, level, colours));
            QVERIFY(play(b, level, {plateCount(level), 1}));
            QVERIFY(!play(b, level, {plateCount(level) + 1, 0}));
            QVERIFY(possible(b, pal, level, colours));
            Palette twice = pal;
            twice[1] = twice[0];
            QVERIFY(!possible(b, twice, level, colours));
            QVERIFY(!possible(b, pal, level, colours + 1));
        }
    Palette pal{};
    pal.fill(kUncoloured);
    pal[0] = 4;
    pal[1] = 9;
    Board b{};
    for (auto &plate : b)
        plate.fill(4);
    b[2][0] = 9;   // plate 2's top faces plate 1
    QVERIFY(!possible(b, pal, 1, 1));
    b[1][3] = 9;   // plate 1's bottom: now they match
    QVERIFY(isSolved(b, 1));
    QVERIFY(possible(b, pal, 1, 1));
    rotate(b[2], 0);
    rotate(b[7], 1);
    QVERIFY(possible(b, pal, 1, 1));
    b[5][0] = 41;
    QVERIFY(!possible(b, pal, 1, 1));
}

QTEST_MAIN(TestDinkerRules)
#include "tst_dinker_rules.moc"
