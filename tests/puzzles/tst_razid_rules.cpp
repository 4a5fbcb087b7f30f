// RAZID's rules on a bare board: turning, the set-up with its random draws,
// the solved test and the hot spots.
#include "puzzles/RazidRules.h"
#include "support/FakeShell.h"
#include "support/Show.h"

#include <QtTest>
#include <algorithm>

using namespace quirlo;
using namespace quirlo::razid;
using test::ScriptedRandom;
using test::show;

namespace {

// Every place holds its own number, so each move can be traced.
Board numbered()
{
    Board b{};
    for (int p = 1; p <= kPlaces; ++p)
        b[p] = DiscCode(p);
    return b;
}

std::vector<int> sortedDiscs(const Board &b, int count)
{
    std::vector<int> v(b.begin() + 1, b.begin() + 1 + count);
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

class TestRazidRules : public QObject {
    Q_OBJECT
private slots:
    void turnMoves_data();
    void turnMoves();
    void turnsAreCycles();
    void setUpKeepsThePatternsDiscs_data();
    void setUpKeepsThePatternsDiscs();
    void setUpDrawOrder();
    void randomLevelGetsItsOwnPattern();
    void solvedCountsFaces();
    void hotSpots_data();
    void hotSpots();
};

// Where the disc on a place goes, worked out by hand from the ring table.
void TestRazidRules::turnMoves_data()
{
    QTest::addColumn<int>("ring");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<std::vector<int>>("from");
    QTest::addColumn<std::vector<int>>("to");
    QTest::newRow("ring 1 forward: 1->6, 6->18, 18->7, 7->1")
        << 1 << true << std::vector<int>{1, 6, 18, 7} << std::vector<int>{6, 18, 7, 1};
    QTest::newRow("ring 1 backward") << 1 << false << std::vector<int>{6, 18, 7, 1} << std::vector<int>{1, 6, 18, 7};
    QTest::newRow("ring 0 forward (right button): 1->2") << 0 << true << std::vector<int>{1, 6} << std::vector<int>{2, 1};
    QTest::newRow("ring 0 backward (left button): 1->6") << 0 << false << std::vector<int>{1, 2} << std::vector<int>{6, 1};
    QTest::newRow("ring 34 forward") << 34 << true << std::vector<int>{17, 34, 35} << std::vector<int>{34, 35, 17};
    QTest::newRow("ring 35 backward") << 35 << false << std::vector<int>{6, 17, 35, 18} << std::vector<int>{18, 6, 17, 35};
}

void TestRazidRules::turnMoves()
{
    QFETCH(int, ring);
    QFETCH(bool, forward);
    QFETCH(std::vector<int>, from);
    QFETCH(std::vector<int>, to);
    Board b = numbered();
    if (forward)
        turnForward(b, ring);
    else
        turnBackward(b, ring);
    for (std::size_t i = 0; i < from.size(); ++i)
        QCOMPARE(int(b[to[i]]), from[i]);
    // Nothing outside the ring moves.
    const Ring &r = kRingTable[ring];
    for (int p = 0; p <= kPlaces; ++p)
        if (std::find(r.places.begin(), r.places.begin() + r.length, p) == r.places.begin() + r.length)
            QCOMPARE(int(b[p]), p);
}

void TestRazidRules::turnsAreCycles()
{
    for (int ring = 0; ring < kRings; ++ring) {
        Board b = numbered();
        turnForward(b, ring);
        QVERIFY2(b != numbered(), qPrintable(QString::number(ring)));
        turnBackward(b, ring);
        QVERIFY2(b == numbered(), qPrintable(QString::number(ring)));
        for (int k = 0; k < kRingTable[ring].length; ++k)
            turnForward(b, ring);
        QVERIFY2(b == numbered(), qPrintable(QString::number(ring)));
    }
}

void TestRazidRules::setUpKeepsThePatternsDiscs_data()
{
    QTest::addColumn<int>("level");
    for (int level = kMinLevel; level <= kMaxLevel; ++level)
        QTest::addRow("level %d", level) << level;
}

void TestRazidRules::setUpKeepsThePatternsDiscs()
{
    QFETCH(int, level);
    ScriptedRandom rng(level * 7u);
    Game g;
    g.board.fill(77);
    setUp(g, level, rng);
    const Pattern &want = pattern(g, level);
    const int count = discCount(level);
    QCOMPARE(count, level <= 4 ? 18 : 36);
    QCOMPARE(show(sortedDiscs(g.board, count)), show(sortedDiscs(want, count)));
    QVERIFY(g.board != want);   // shuffled (with these seeds it never lands on the pattern)
    for (int p = count + 1; p <= kPlaces; ++p) {
        QCOMPARE(int(g.board[p]), 0);
        QCOMPARE(int(want[p]), 0);
    }
    QCOMPARE(int(g.board[0]), 0);
    // The colour map is a permutation of the six sprite rows.
    std::vector<int> rows(g.colours.begin() + 1, g.colours.end());
    std::sort(rows.begin(), rows.end());
    QCOMPARE(show(rows), QStringLiteral("0 1 2 3 4 5"));
}

// The exact draws and what each one does, with a script for the first of
// every kind and the seeded generator for the rest.
void TestRazidRules::setUpDrawOrder()
{
    ScriptedRandom rng;
    // Colours: swap 2 with 4, then 999 swaps of a colour with itself.
    rng.script = {1, 3};
    for (int i = 1; i < 1000; ++i)
        rng.script.insert(rng.script.end(), {2, 2});
    // Random pattern: place 1 colour 6 face 2, place 2 colour 1 face 0, then all 3 / face 1.
    rng.script.insert(rng.script.end(), {5, 2, 0, 0});
    for (int p = 3; p <= kPlaces; ++p)
        rng.script.insert(rng.script.end(), {2, 1});
    // Shuffle, small layout: index 1 (ring 1) turned n + 1 = 2 times, then
    // 4999 steps of ring 0 turned six times, which changes nothing.
    rng.script.insert(rng.script.end(), {1, 1});
    for (int i = 1; i < 5000; ++i)
        rng.script.insert(rng.script.end(), {0, 5});

    Game g;
    setUp(g, 2, rng);

    QVERIFY(rng.script.empty());
    QCOMPARE(show(g.colours), QStringLiteral("0 0 3 2 1 4 5"));
    QCOMPARE(int(g.randomPattern[1]), 62);
    QCOMPARE(int(g.randomPattern[2]), 10);
    QCOMPARE(int(g.randomPattern[36]), 31);
    Board expected = kLevelPatterns[2];
    turnForward(expected, 1);
    turnForward(expected, 1);
    QCOMPARE(show(g.board), show(expected));

    QCOMPARE(int(rng.calls.size()), 2000 + 72 + 10000);
    for (int i = 0; i < 2000; ++i)
        QCOMPARE(rng.calls[i], 6);
    for (int p = 0; p < 36; ++p) {
        QCOMPARE(rng.calls[2000 + 2 * p], 6);
        QCOMPARE(rng.calls[2001 + 2 * p], 3);
    }
    QCOMPARE(rng.calls[2072], 13);
    QCOMPARE(rng.calls[2073], 4);   // ring 1 has four places
    QCOMPARE(rng.calls[2074], 13);
    QCOMPARE(rng.calls[2075], 6);   // ring 0 has six

    // The large layout draws its ring from 31 and the length of that ring.
    ScriptedRandom large;
    large.script.assign(2000 + 72, 0);
    large.script.insert(large.script.end(), {30, 0, 7, 0});   // ring 36, then ring 13
    Game h;
    setUp(h, 5, large);
    QCOMPARE(large.calls[2072], 31);
    QCOMPARE(large.calls[2073], 3);
    QCOMPARE(large.calls[2074], 31);
    QCOMPARE(large.calls[2075], 4);
}

void TestRazidRules::randomLevelGetsItsOwnPattern()
{
    ScriptedRandom rng(99);
    Game g;
    QCOMPARE(int(g.randomPattern[17]), int(kUnset));
    QCOMPARE(int(kLevelPatterns[kRandomLevel][1]), int(kUnset));
    Pattern first{};
    for (int round = 0; round < 3; ++round) {
        setUp(g, kRandomLevel, rng);
        for (int p = 1; p <= kPlaces; ++p) {
            const int code = g.randomPattern[p];
            QVERIFY2(colourOf(code) >= 1 && colourOf(code) <= 6 && variantOf(code) <= 2, qPrintable(QString::number(code)));
            QVERIFY(g.board[p] != kUnset);
        }
        QCOMPARE(show(sortedDiscs(g.board, 36)), show(sortedDiscs(g.randomPattern, 36)));
        if (round == 0)
            first = g.randomPattern;
        else
            QVERIFY(g.randomPattern != first);
    }
    // Drawn at every set-up, also while another level is played.
    const Pattern before = g.randomPattern;
    setUp(g, 3, rng);
    QVERIFY(g.randomPattern != before);
}

void TestRazidRules::solvedCountsFaces()
{
    Game g;
    g.board = kLevelPatterns[4];
    QVERIFY(isSolved(g, 4));
    g.board[33] = 52;   // outside the small layout: never compared
    QVERIFY(isSolved(g, 4));
    g.board[7] = 11;    // right colour, wrong face
    QVERIFY(!isSolved(g, 4));
    g.board = kLevelPatterns[4];
    std::swap(g.board[7], g.board[8]);   // 10 and 12: not interchangeable
    QVERIFY(!isSolved(g, 4));

    g.board = kLevelPatterns[9];
    QVERIFY(isSolved(g, 9));
    std::swap(g.board[36], g.board[19]);   // both 41: the same disc
    QVERIFY(isSolved(g, 9));
    g.board[36] = 0;
    QVERIFY(!isSolved(g, 9));

    ScriptedRandom rng(5);
    setUp(g, kRandomLevel, rng);
    g.board = g.randomPattern;
    QVERIFY(isSolved(g, kRandomLevel));
    QVERIFY(!isSolved(g, 9));
}

void TestRazidRules::hotSpots_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("ring");
    QTest::newRow("ring 0 at the centre") << 1 << 170 << 167 << 0;
    QTest::newRow("ring 3, 10 off on both axes") << 1 << 207 << 224 << 3;
    QTest::newRow("ring 3, -10 off on both axes") << 1 << 187 << 204 << 3;
    QTest::newRow("ring 3, 11 off in x") << 1 << 208 << 214 << -1;
    QTest::newRow("ring 3, 11 off in y") << 1 << 197 << 203 << -1;
    QTest::newRow("ring 2 in the small layout") << 4 << 224 << 198 << 2;
    QTest::newRow("ring 4 not in the large layout") << 5 << 170 << 229 << -1;
    QTest::newRow("ring 2's spot reaches ring 15 in the large layout") << 5 << 224 << 198 << 15;
    QTest::newRow("ring 12 not in the large layout") << 10 << 224 << 136 << -1;
    QTest::newRow("ring 13 in the large layout") << 5 << 264 << 167 << 13;
    QTest::newRow("ring 13 not in the small layout") << 1 << 264 << 167 << -1;
    QTest::newRow("ring 34 as its table has it") << 8 << 244 << 103 << 34;
    QTest::newRow("ring 34, 10 below its own spot") << 8 << 244 << 113 << 34;
    QTest::newRow("ring 35 as its table has it") << 8 << 235 << 130 << 35;
    QTest::newRow("ring 36 not in the small layout") << 3 << 264 << 136 << -1;
    QTest::newRow("on a disc, off every hot spot") << 5 << 170 + 34 + 12 << 167 + 20 << -1;
}

void TestRazidRules::hotSpots()
{
    QFETCH(int, level);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, ring);
    QCOMPARE(hitRing(level, x, y), ring);
}

QTEST_MAIN(TestRazidRules)
#include "tst_razid_rules.moc"
