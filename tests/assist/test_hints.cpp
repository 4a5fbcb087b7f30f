// The hints as a player uses them: ask, wait for the worker, press the
// hinted target through the puzzle itself, again and again until solved;
// a press of one's own in between, a solver out of time, and where a hinted
// press lands.
#include "assist/Hints.h"
#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "support/FakeShell.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quirlo;
using quirlo::test::FakeShell;

namespace {

// Asks until the answer is no longer Thinking, as the window would on ready().
Hints::Answer askAndWait(Hints &hints, const Puzzle &puzzle)
{
    Hints::Answer a = hints.request(*HintBoard::of(puzzle));
    if (a.state != Hints::State::Thinking)
        return a;
    QSignalSpy spy(&hints, &Hints::ready);
    if (!spy.wait(60000))
        qFatal("no hint within a minute");
    return hints.request(*HintBoard::of(puzzle));
}

// Plays hints through the puzzle's own press until it reports the solve;
// returns how many presses it took, and checks that only the first asked
// the worker.
int playHints(Hints &hints, Puzzle &puzzle, FakeShell &shell)
{
    int presses = 0, thinking = 0;
    for (int guard = 0; guard < 2000 && shell.solvedCalls == 0; ++guard) {
        if (hints.request(*HintBoard::of(puzzle)).state == Hints::State::Thinking)
            ++thinking;
        const Hints::Answer a = askAndWait(hints, puzzle);
        if (a.state != Hints::State::Ready)
            break;
        const QPoint at = HintBoard::of(puzzle)->pressPoint(a.move);
        puzzle.PuzzleMouseDown(at.x(), at.y(), a.move.button);
        ++presses;
    }
    if (thinking != 1)
        qWarning("asked the worker %d times", thinking);
    return thinking == 1 ? presses : -1;
}

} // namespace

class TestHints : public QObject {
    Q_OBJECT
private slots:
    void followingTheHintsSolves_data();
    void followingTheHintsSolves();
    void ownPressRecomputes();
    void noneInTimeIsSaidOnce();
    void pressPointsHitTheirTargets();
};

void TestHints::followingTheHintsSolves_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("level");
    QTest::newRow("DUREV 5") << 0 << 5;
    QTest::newRow("DUREV 9") << 0 << 9;
    QTest::newRow("ZEDUZI 3") << 1 << 3;
    QTest::newRow("RODE 4") << 2 << 4;
    QTest::newRow("RAZID 1") << 3 << 1;
    QTest::newRow("RAZID 10") << 3 << 10;
}

void TestHints::followingTheHintsSolves()
{
    QFETCH(int, game);
    QFETCH(int, level);
    FakeShell shell(1200, 400);
    std::unique_ptr<Puzzle> puzzle;
    switch (game) {
    case 0: puzzle = std::make_unique<Durev>(shell); break;
    case 1: puzzle = std::make_unique<Zeduzi>(shell); break;
    case 2: puzzle = std::make_unique<Dinker>(shell); puzzle->setSetting(5); break;
    default: puzzle = std::make_unique<Razid>(shell); break;
    }
    puzzle->setLevel(level);
    shell.rng.reseed(std::uint32_t(40 + level));
    puzzle->PuzzleSetUp();
    shell.setStatus(gsShuffled);
    QVERIFY(!HintBoard::of(*puzzle)->solved());
    Hints hints;
    const int presses = playHints(hints, *puzzle, shell);
    QVERIFY(presses > 0);
    QCOMPARE(shell.solvedCalls, 1);
    QVERIFY(HintBoard::of(*puzzle)->solved());
    QCOMPARE(hints.request(*HintBoard::of(*puzzle)).state, Hints::State::Solved);
}

// A press of the player's own leaves the path: the next question solves
// anew from there, and the hints still lead to the solve.
void TestHints::ownPressRecomputes()
{
    FakeShell shell;
    Durev durev(shell);
    durev.setLevel(5);
    shell.rng.reseed(3);
    durev.PuzzleSetUp();
    Hints hints;
    const Hints::Answer first = askAndWait(hints, durev);
    QCOMPARE(first.state, Hints::State::Ready);
    // Twice the other way on another dial: certainly off the path.
    const Move own{(first.move.target + 1) % 9, 1 - first.move.button};
    for (int k = 0; k < 2; ++k) {
        const QPoint at = HintBoard::of(durev)->pressPoint(own);
        durev.PuzzleMouseDown(at.x(), at.y(), own.button);
    }
    QCOMPARE(hints.request(*HintBoard::of(durev)).state, Hints::State::Thinking);
    QVERIFY(playHints(hints, durev, shell) > 0);
    QCOMPARE(shell.solvedCalls, 1);
}

// A solver with no time answers NoneInTime once; asking again tries again.
void TestHints::noneInTimeIsSaidOnce()
{
    FakeShell shell;
    Zeduzi zeduzi(shell);
    zeduzi.setLevel(4);
    zeduzi.PuzzleSetUp();
    Hints hints(std::chrono::milliseconds(0));
    QCOMPARE(askAndWait(hints, zeduzi).state, Hints::State::NoneInTime);
    QCOMPARE(hints.request(*HintBoard::of(zeduzi)).state, Hints::State::Thinking);
    // Forgetting calls the running solver off; nothing arrives afterwards.
    hints.clear();
    QSignalSpy spy(&hints, &Hints::ready);
    QVERIFY(!spy.wait(200));
}

// Each hinted target has a press point that the puzzle's own hit test maps
// back to it, at every level.
void TestHints::pressPointsHitTheirTargets()
{
    const HintBoard d{durev::solvedBoard(), 1};
    for (int t = 0; t < durev::kGloggs; ++t) {
        const QPoint p = d.pressPoint({t, 0});
        QCOMPARE(durev::hitDurev(p.x(), p.y()), t);
    }
    const HintBoard z{zeduzi::solvedBoard(1), 1};
    for (int t = 0; t < zeduzi::kRings; ++t) {
        const QPoint p = z.pressPoint({t, 0});
        QCOMPARE(zeduzi::hitRing(p.x(), p.y()), t);
    }
    for (int level = rode::kMinLevel; level <= rode::kMaxLevel; ++level) {
        const HintBoard r{rode::Board{}, level};
        for (int t = 1; t <= rode::plateCount(level); ++t) {
            const QPoint p = r.pressPoint({t, 0});
            QCOMPARE(rode::hitPlate(p.x(), p.y(), level), t);
        }
    }
    for (int level = razid::kMinLevel; level <= razid::kMaxLevel; ++level) {
        const HintBoard g{razid::Game{}, level};
        for (const int ring : razid::playableRings(level)) {
            const QPoint p = g.pressPoint({ring, 1});
            QCOMPARE(razid::hitRing(level, p.x(), p.y()), ring);
        }
    }
}

QTEST_GUILESS_MAIN(TestHints)
#include "test_hints.moc"
