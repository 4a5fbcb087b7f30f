// DUREV's rules on a bare board: the turn table, turning and shuffling.
#include "puzzles/DurevRules.h"
#include "support/FakeShell.h"
#include "support/Show.h"

#include <QtTest>
#include <random>

using namespace quirlo;
using durev::Board;
using test::show;

Q_DECLARE_METATYPE(Board)

class TestDurevRules : public QObject {
    Q_OBJECT
private slots:
    void turnFromSolved_data();
    void turnFromSolved();
    void everyDurevOnce_data();
    void everyDurevOnce();
    void turnsAreCycles();
    void shuffleDrawOrder();
    void shufflePassCount_data();
    void shufflePassCount();
    void possibleBoards();
};

// One click on a solved board, the expected board worked out by hand from the
// level lists; at least one row per level, both buttons, every kind of step.
void TestDurevRules::turnFromSolved_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<Board>("expected");

    QTest::newRow("L1 left on 4 turns only 4, 11 -> 0") << 1 << 4 << true << Board{11, 11, 11, 11, 0, 11, 11, 11, 11};
    QTest::newRow("L1 right on 4 turns only 4, 11 -> 10") << 1 << 4 << false << Board{11, 11, 11, 11, 10, 11, 11, 11, 11};
    QTest::newRow("L1 left on 8") << 1 << 8 << true << Board{11, 11, 11, 11, 0, 0, 11, 0, 0};
    QTest::newRow("L2 left on 4") << 2 << 4 << true << Board{11, 0, 11, 0, 0, 0, 11, 0, 11};
    QTest::newRow("L3 left on 0") << 3 << 0 << true << Board{0, 0, 0, 0, 11, 11, 0, 11, 11};
    QTest::newRow("L4 left on 8") << 4 << 8 << true << Board{0, 11, 11, 11, 0, 11, 11, 11, 0};
    QTest::newRow("L5 left on 4 leaves 4") << 5 << 4 << true << Board{0, 0, 0, 0, 11, 0, 0, 0, 0};
    QTest::newRow("L6 left on 4: corners +2, centre +1") << 6 << 4 << true << Board{1, 11, 1, 11, 0, 11, 1, 11, 1};
    QTest::newRow("L6 right on 1 negates -1") << 6 << 1 << false << Board{0, 0, 0, 0, 11, 0, 11, 11, 11};
    QTest::newRow("L6 left on 7") << 6 << 7 << true << Board{11, 11, 11, 10, 11, 10, 10, 10, 10};
    QTest::newRow("L7 left on 0") << 7 << 0 << true << Board{0, 10, 11, 10, 11, 11, 11, 11, 11};
    QTest::newRow("L8 left on 4 turns 4 back by two") << 8 << 4 << true << Board{0, 11, 0, 11, 9, 11, 0, 11, 0};
    QTest::newRow("L8 right on 4") << 8 << 4 << false << Board{10, 11, 10, 11, 1, 11, 10, 11, 10};
    QTest::newRow("L9 left on 4") << 9 << 4 << true << Board{0, 10, 0, 10, 0, 10, 0, 10, 0};
    QTest::newRow("L9 left on 8") << 9 << 8 << true << Board{0, 0, 0, 0, 11, 11, 0, 11, 11};
}

void TestDurevRules::turnFromSolved()
{
    QFETCH(int, level);
    QFETCH(int, clicked);
    QFETCH(bool, forward);
    QFETCH(Board, expected);

    Board b = durev::solvedBoard();
    std::vector<int> reported;
    durev::turn(b, level, clicked, forward, [&](int i) {
        // Each durev is reported right after it moved, before the next one moves.
        QCOMPARE(b[i], expected[i]);
        for (int j = i + 1; j < durev::kGloggs; ++j)
            QCOMPARE(b[j], durev::kUp);
        reported.push_back(i);
    });
    QCOMPARE(show(b), show(expected));

    // Exactly the moved gloggs are reported, in ascending order.
    std::vector<int> moved;
    for (int i = 0; i < durev::kGloggs; ++i)
        if (expected[i] != durev::kUp)
            moved.push_back(i);
    QCOMPARE(show(reported), show(moved));
}

// Clicking durevs 0 to 8 once each from solved adds up every column of a
// level's list, so a slip in any single entry changes this board.
void TestDurevRules::everyDurevOnce_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Board>("expected");
    QTest::newRow("level 1") << 1 << Board{2, 2, 2, 2, 4, 2, 2, 2, 2};
    QTest::newRow("level 2") << 2 << Board{2, 3, 2, 3, 4, 3, 2, 3, 2};
    QTest::newRow("level 3") << 3 << Board{4, 4, 4, 4, 4, 4, 4, 4, 4};
    QTest::newRow("level 4") << 4 << Board{1, 3, 1, 3, 4, 3, 1, 3, 1};
    QTest::newRow("level 5") << 5 << Board{2, 4, 2, 4, 7, 4, 2, 4, 2};
    QTest::newRow("level 6") << 6 << Board{11, 10, 11, 10, 0, 10, 11, 10, 11};
    QTest::newRow("level 7") << 7 << Board{11, 11, 11, 11, 4, 11, 11, 11, 11};
    QTest::newRow("level 8") << 8 << Board{3, 10, 3, 10, 9, 10, 3, 10, 3};
    QTest::newRow("level 9") << 9 << Board{1, 11, 1, 11, 0, 11, 1, 11, 1};
}

void TestDurevRules::everyDurevOnce()
{
    QFETCH(int, level);
    QFETCH(Board, expected);
    Board b = durev::solvedBoard();
    for (int c = 0; c < durev::kGloggs; ++c)
        durev::turn(b, level, c, true);
    QCOMPARE(show(b), show(expected));
}

void TestDurevRules::turnsAreCycles()
{
    std::mt19937 gen(7);
    for (int level = 1; level <= 9; ++level) {
        for (int c = 0; c < 9; ++c) {
            for (int trial = 0; trial < 5; ++trial) {
                Board start;
                for (auto &p : start)
                    p = static_cast<int>(gen() % 12);
                const QByteArray where = QStringLiteral("level %1, durev %2, board %3").arg(level).arg(c).arg(show(start)).toUtf8();

                Board b = start;
                durev::turn(b, level, c, true);
                QVERIFY2(b != start, where);
                for (const auto p : b)
                    QVERIFY2(p >= 0 && p < 12, where);
                durev::turn(b, level, c, false);
                QVERIFY2(b == start, where);

                for (int k = 0; k < 12; ++k) {
                    durev::turn(b, level, c, true);
                    if (k < 11 && trial == 0)
                        QVERIFY2(b != start, where); // no step is a multiple of 12
                }
                QVERIFY2(b == start, where);
            }
        }
    }
}

void TestDurevRules::shuffleDrawOrder()
{
    test::ScriptedRandom rng;
    // 101 passes: the first turns durev 4 three times backward (level 1 moves
    // only durev 4 for it), the other 100 cancel in pairs.
    rng.script = {0, 2, 4, 1};
    for (int pair = 0; pair < 50; ++pair)
        rng.script.insert(rng.script.end(), {0, 0, 0, 0, 0, 1});

    Board b{0, 1, 2, 3, 4, 5, 6, 7, 8}; // a shuffle starts from all pointers up
    durev::shuffle(b, 1, rng);

    QCOMPARE(show(b), show(Board{11, 11, 11, 11, 8, 11, 11, 11, 11}));
    QVERIFY(rng.script.empty());
    std::vector<int> expected{1000};
    for (int pass = 0; pass < 101; ++pass)
        expected.insert(expected.end(), {11, 9, 2});
    QCOMPARE(show(rng.calls), show(expected));
}

void TestDurevRules::shufflePassCount_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("passes");
    QTest::newRow("fewest") << 0 << 101;
    QTest::newRow("most") << 999 << 1100;
}

void TestDurevRules::shufflePassCount()
{
    QFETCH(int, first);
    QFETCH(int, passes);
    test::ScriptedRandom rng;
    rng.script = {first};
    Board b = durev::solvedBoard();
    durev::shuffle(b, 5, rng);
    QCOMPARE(rng.calls.size(), std::size_t(1 + 3 * passes));
    for (const auto p : b)
        QVERIFY(p >= 0 && p < 12);
}

// A kept board is taken only when the level's turns reach it. The oracle
// walks every position the turns reach from the solved board, modulo 4 and
// modulo 3 apart (12 = 4 * 3, turns add up in any order); random boards of
// every level, reached and not, must be judged as it judges them, and every
// shuffle and turned board is possible.
void TestDurevRules::possibleBoards()
{
    std::mt19937 gen(77);
    int refused = 0, taken = 0;
    for (int level = durev::kMinLevel; level <= durev::kMaxLevel; ++level) {
        const auto closure = [level](int m) {
            // Dial i is digit i of a state in base m.
            std::array<int, durev::kGloggs> power{};
            int states = 1;
            for (int i = 0; i < durev::kGloggs; ++i) {
                power[i] = states;
                states *= m;
            }
            std::vector<char> seen(states, 0);
            std::vector<int> todo{0};
            seen[0] = 1;
            while (!todo.empty()) {
                const int s = todo.back();
                todo.pop_back();
                std::array<int, durev::kGloggs> digit{};
                for (int i = 0, rest = s; i < durev::kGloggs; ++i, rest /= m)
                    digit[i] = rest % m;
                for (int clicked = 0; clicked < durev::kGloggs; ++clicked) {
                    int next = 0;
                    for (int i = 0; i < durev::kGloggs; ++i)
                        next += ((digit[i] + durev::kTurnTable[level][clicked][i]) % m + m) % m * power[i];
                    if (!seen[next]) {
                        seen[next] = 1;
                        todo.push_back(next);
                    }
                }
            }
            return seen;
        };
        const std::vector<char> mod4 = closure(4), mod3 = closure(3);
        const auto code = [](const Board &b, int m) {
            int c = 0;
            for (int i = durev::kGloggs - 1; i >= 0; --i)
                c = c * m + ((b[i] - durev::kUp) % m + m) % m;
            return c;
        };
        for (int n = 0; n < 150; ++n) {
            Board b;
            for (auto &d : b)
                d = static_cast<std::int32_t>(gen() % 12);
            const bool want = mod4[code(b, 4)] && mod3[code(b, 3)];
            QCOMPARE(durev::possible(b, level), want);
            (want ? taken : refused)++;
            test::ScriptedRandom rng(static_cast<std::uint32_t>(n));
            Board dealt = durev::solvedBoard();
            durev::shuffle(dealt, level, rng);
            QVERIFY(durev::possible(dealt, level));
            QVERIFY(durev::play(dealt, level, {int(gen() % 9), int(gen() % 2)}));
            QVERIFY(durev::possible(dealt, level));
        }
        Board out = durev::solvedBoard();
        out[4] = 12;
        QVERIFY(!durev::possible(out, level));
    }
    QVERIFY(refused > 100 && taken > 100);
}

QTEST_APPLESS_MAIN(TestDurevRules)
#include "tst_durev_rules.moc"
