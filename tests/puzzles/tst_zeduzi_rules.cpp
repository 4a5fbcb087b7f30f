// ZEDUZI's rules on a bare board: turning a ring and shuffling.
#include "puzzles/ZeduziRules.h"
#include "support/FakeShell.h"
#include "support/Show.h"

#include <QtTest>

using namespace quirlo;
using zeduzi::Board;
using test::show;

Q_DECLARE_METATYPE(Board)

class TestZeduziRules : public QObject {
    Q_OBJECT
private slots:
    void turnOnce_data();
    void turnOnce();
    void turnsAreSixCycles();
    void shuffleDrawOrder();
    void shufflePassCount_data();
    void shufflePassCount();
    void shuffleEndingSolvedStaysSolved();
};

// One turn from a solved arrangement, the expected board worked out by hand.
// Level 4 has thirteen different colours, so every moved ball shows.
void TestZeduziRules::turnOnce_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ring");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<Board>("expected");

    QTest::newRow("L1 ring 0 anticlockwise: seat 2 -> 12, seat 3 -> 3")
        << 1 << 0 << false << Board{3, 3, 12, 3, 12, 2, 12, 1, 2, 12, 1, 2, 1};
    QTest::newRow("L1 ring 0 clockwise: seat 1 -> 12, seat 4 -> 3")
        << 1 << 0 << true << Board{3, 12, 3, 12, 3, 2, 12, 1, 2, 12, 1, 2, 1};
    QTest::newRow("L4 ring 0 clockwise")
        << 4 << 0 << true << Board{10, 1, 4, 12, 13, 6, 2, 8, 11, 3, 5, 9, 7};
    QTest::newRow("L4 ring 1 clockwise")
        << 4 << 1 << true << Board{4, 10, 13, 6, 2, 11, 1, 8, 9, 12, 5, 3, 7};
    QTest::newRow("L4 ring 2 anticlockwise")
        << 4 << 2 << false << Board{4, 10, 13, 1, 8, 6, 2, 5, 11, 12, 7, 9, 3};
    QTest::newRow("ring out of range turns nothing")
        << 4 << 3 << true << zeduzi::solvedBoard(4);
}

void TestZeduziRules::turnOnce()
{
    QFETCH(int, level);
    QFETCH(int, ring);
    QFETCH(bool, clockwise);
    QFETCH(Board, expected);

    Board b = zeduzi::solvedBoard(level);
    zeduzi::turn(b, ring, clockwise);
    QCOMPARE(show(b), show(expected));
    QCOMPARE(zeduzi::isSolved(b, level), ring >= zeduzi::kRings);
}

// Every turn is one cycle of six: no fewer than six turns, or one turn each
// way, bring the board back; and the two directions are each other's inverse.
void TestZeduziRules::turnsAreSixCycles()
{
    const Board start = zeduzi::solvedBoard(4);
    for (int r = 0; r < zeduzi::kRings; ++r)
        for (const bool cw : {true, false}) {
            Board b = start;
            for (int k = 1; k <= 6; ++k) {
                zeduzi::turn(b, r, cw);
                QVERIFY2((b == start) == (k == 6), qPrintable(QStringLiteral("ring %1, %2 turns").arg(r).arg(k)));
            }
            b = start;
            zeduzi::turn(b, r, cw);
            zeduzi::turn(b, r, !cw);
            QCOMPARE(show(b), show(start));
        }
}

// 101 passes: ring 2 once anticlockwise, then a hundred times ring 0
// clockwise three times (fifty full circles).
void TestZeduziRules::shuffleDrawOrder()
{
    test::ScriptedRandom rng;
    rng.script = {1, 2, 1, 0};
    for (int pass = 0; pass < 100; ++pass)
        rng.script.insert(rng.script.end(), {0, 0, 2});
    Board b{};
    zeduzi::shuffle(b, 2, rng);

    Board expected = zeduzi::solvedBoard(2);
    zeduzi::turn(expected, 2, false);
    QCOMPARE(show(b), show(expected));
    QVERIFY(rng.script.empty());
    std::vector<int> calls{1000};
    for (int pass = 0; pass < 101; ++pass)
        calls.insert(calls.end(), {3, 2, 3});
    QCOMPARE(show(rng.calls), show(calls));
}

void TestZeduziRules::shufflePassCount_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("passes");
    QTest::newRow("fewest") << 0 << 100;
    QTest::newRow("most") << 999 << 1099;
}

void TestZeduziRules::shufflePassCount()
{
    QFETCH(int, first);
    QFETCH(int, passes);
    test::ScriptedRandom rng;
    rng.script = {first};
    Board b{};
    zeduzi::shuffle(b, 1, rng);
    QCOMPARE(int(rng.calls.size()), 1 + 3 * passes);
}

// A shuffle that comes back to the solved arrangement is left so.
void TestZeduziRules::shuffleEndingSolvedStaysSolved()
{
    test::ScriptedRandom rng;
    rng.script = {0};
    for (int pass = 0; pass < 50; ++pass)
        rng.script.insert(rng.script.end(), {1, 0, 0, 1, 1, 0});   // one turn of ring 1 each way
    Board b{};
    zeduzi::shuffle(b, 3, rng);
    QVERIFY(rng.script.empty());
    QCOMPARE(show(b), show(zeduzi::solvedBoard(3)));
    QVERIFY(zeduzi::isSolved(b, 3));
}

QTEST_MAIN(TestZeduziRules)
#include "tst_zeduzi_rules.moc"
