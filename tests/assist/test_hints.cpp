// The hints as a player uses them: ask, wait for the worker, press the
// hinted target through the puzzle itself, again and again until solved;
// a press of one's own in between, a solver out of time, and where a hinted
// press lands.
#include "assist/HintControl.h"
#include "assist/Hints.h"
#include "assist/PressMap.h"
#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "support/FakeShell.h"

#include <QSignalSpy>
#include <cmath>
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

// A turn as the board shows it: pieces going round `centre`, clockwise on
// the screen or not.
struct SeenTurn {
    QPointF centre;
    bool clockwise;
};

// Screen axes, y down: a positive cross product is a clockwise step.
qreal cross(QPointF c, QPointF a, QPointF b)
{
    return (a.x() - c.x()) * (b.y() - c.y()) - (a.y() - c.y()) * (b.x() - c.x());
}

// Pieces that moved between places (`from` to `to`, screen points): one turn
// about their common centre, all of them stepping the same way.
SeenTurn ringTurn(const std::vector<std::pair<QPointF, QPointF>> &steps)
{
    QPointF centre;
    for (const auto &s : steps)
        centre += s.first / qreal(steps.size());
    int cw = 0;
    for (const auto &s : steps)
        cw += cross(centre, s.first, s.second) > 0 ? 1 : -1;
    if (std::abs(cw) != int(steps.size()))
        qWarning("the pieces of one press go different ways");
    return {centre, cw > 0};
}

// What a press really does, worked out from the rules board before and after
// it and where the board draws each place.
std::vector<SeenTurn> seenTurns(int game, int level, Move m)
{
    std::vector<SeenTurn> out;
    switch (game) {
    case 0: {
        const HintBoard before{durev::Board{}, level};
        const auto after = std::get<durev::Board>(before.after(m).board);
        for (int g = 0; g < durev::kGloggs; ++g) {
            if (after[g] == 0)
                continue;
            // Position d points (d + 1) * 30 degrees clockwise from up.
            auto tip = [](int d) {
                const qreal a = (d + 1) * 30.0 * M_PI / 180.0;
                return QPointF(std::sin(a), -std::cos(a));
            };
            const int step = (after[g] + 6) % 12 - 6;   // -2..2 as the pointer goes the short way
            const QPointF c(durev::dialX(g) + durev::kDialSize / 2.0, durev::dialY(g) + durev::kDialSize / 2.0);
            out.push_back({c, cross({}, tip(0), tip(step)) > 0});
        }
        break;
    }
    case 1: {
        zeduzi::Board b{};
        for (int s = 0; s < zeduzi::kSeats; ++s)
            b[s] = 100 + s;
        const auto after = std::get<zeduzi::Board>(HintBoard{b, level}.after(m).board);
        auto at = [](int s) {
            return QPointF(zeduzi::kSeatTable[s].x, zeduzi::kSeatTable[s].y) +
                   QPointF(1, 1) * (zeduzi::kBallInset + zeduzi::kBall / 2.0);
        };
        std::vector<std::pair<QPointF, QPointF>> steps;
        for (int t = 0; t < zeduzi::kSeats; ++t)
            if (after[t] != b[t])
                steps.push_back({at(after[t] - 100), at(t)});
        out.push_back(ringTurn(steps));
        break;
    }
    case 2: {
        rode::Board b{};
        for (auto &plate : b)
            for (int e = 0; e < rode::kEdges; ++e)
                plate[e] = e;
        const auto after = std::get<rode::Board>(HintBoard{b, level}.after(m).board);
        const rode::Plate &pl = rode::kPlateTable[m.target];
        const QPointF c(pl.x + 37, pl.y + 37);
        // Edge 0 at the top, then clockwise a sixth at a time.
        auto at = [c](int e) { return c + 30 * QPointF(std::sin(e * M_PI / 3), -std::cos(e * M_PI / 3)); };
        std::vector<std::pair<QPointF, QPointF>> steps;
        for (int e = 0; e < rode::kEdges; ++e)
            steps.push_back({at(after[m.target][e]), at(e)});
        out.push_back(ringTurn(steps));
        break;
    }
    default: {
        razid::Game g;
        for (int p = 1; p <= razid::kPlaces; ++p)
            g.board[p] = razid::DiscCode(p);
        const auto after = std::get<razid::Game>(HintBoard{g, level}.after(m).board).board;
        auto at = [](int p) {
            return QPointF(razid::kPlaceOffsets[p].dx, razid::kPlaceOffsets[p].dy) +
                   QPointF(razid::kCentreX, razid::kCentreY);
        };
        std::vector<std::pair<QPointF, QPointF>> steps;
        for (int p = 1; p <= razid::kPlaces; ++p)
            if (after[p] != g.board[p])
                steps.push_back({at(after[p]), at(p)});
        out.push_back(ringTurn(steps));
        break;
    }
    }
    return out;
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
    void arrowsGoTheWayOfTheTurn_data();
    void arrowsGoTheWayOfTheTurn();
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

void TestHints::arrowsGoTheWayOfTheTurn_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("levels");
    QTest::newRow("DUREV") << 0 << durev::kMaxLevel;
    QTest::newRow("ZEDUZI") << 1 << zeduzi::kMaxLevel;
    QTest::newRow("RODE") << 2 << rode::kMaxLevel;
    QTest::newRow("RAZID") << 3 << razid::kMaxLevel;
}

// A hint's curved arrows go the way its press really turns the pieces (not
// the way the button lies), for every target at every level and both
// buttons; one arrow per centre the pieces turn about, sitting on it.
void TestHints::arrowsGoTheWayOfTheTurn()
{
    QFETCH(int, game);
    QFETCH(int, levels);
    int checked = 0;
    for (int level = 1; level <= levels; ++level)
        for (const PressTarget &t : pressTargets(game, level))
            for (int button : {0, 1}) {
                const auto arrows = turnArrows(t, button);
                const auto seen = seenTurns(game, level, {t.id, button});
                const QString where = QStringLiteral("level %1 target %2 button %3").arg(level).arg(t.id).arg(button);
                QVERIFY2(arrows.size() == seen.size(), qPrintable(where));
                for (const SeenTurn &turn : seen) {
                    const TurnArrow *a = nullptr;
                    for (const TurnArrow &cand : arrows)
                        if (std::hypot(cand.centre.x() - turn.centre.x(), cand.centre.y() - turn.centre.y()) < 8)
                            a = &cand;
                    QVERIFY2(a, qPrintable(where));
                    QVERIFY2(a->clockwise == turn.clockwise, qPrintable(where));
                    ++checked;
                }
            }
    QVERIFY(checked > 20);
    // No arrow for a press that is not a turn (the middle button).
    QVERIFY(turnArrows(pressTargets(game, 1).front(), 2).empty());
    // The words beside the hint name the button.
    QVERIFY(hintButtonWords(0).contains(QStringLiteral("left mouse button")));
    QVERIFY(hintButtonWords(1).contains(QStringLiteral("right mouse button")));
}

QTEST_GUILESS_MAIN(TestHints)
#include "test_hints.moc"
