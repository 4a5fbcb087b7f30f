// What each puzzle says a press would turn, against its hit tables and
// against what the press then really does.
#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/PressTargets.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "support/FakeShell.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace quirlo;
using test::FakeShell;

namespace {

// Bundles, for one puzzle, what the tests call: the targets at a level, the target id at a pixel
// as (level, x, y), the level zone, a factory that builds the puzzle over a shell, and the level
// range the loops walk.
struct PuzzleAnswers {
    std::function<std::vector<PressTarget>(int)> targets;
    std::function<int(int, int, int)> at;
    std::function<QRect()> zone;
    std::function<std::unique_ptr<Puzzle>(PuzzleServices &)> make;
    // Both bounds are inclusive: targetsAgreeWithTheirHitAreas checks every level from minLevel up
    // to and including maxLevel.
    int minLevel, maxLevel;
};

// Maps a game index to its bundle: 0 is DUREV, 1 ZEDUZI, 2 the rode functions with a Dinker
// puzzle, and any other value RAZID. The tables use index 3 for RAZID, which reaches it through
// the default branch.
PuzzleAnswers answers(int game)
{
    switch (game) {
    case 0:
        return {durev::pressTargets, durev::targetAt, durev::levelZone,
                [](PuzzleServices &s) { return std::make_unique<Durev>(s); }, 1, 9};
    case 1:
        return {zeduzi::pressTargets, zeduzi::targetAt, zeduzi::levelZone,
                [](PuzzleServices &s) { return std::make_unique<Zeduzi>(s); }, 1, 4};
    case 2:
        return {rode::pressTargets, rode::targetAt, rode::levelZone,
                [](PuzzleServices &s) { return std::make_unique<Dinker>(s); }, 1, 4};
    default:
        return {razid::pressTargets, razid::targetAt, razid::levelZone,
                [](PuzzleServices &s) { return std::make_unique<Razid>(s); }, 1, 10};
    }
}

} // namespace

class TestPressTargets : public QObject {
    Q_OBJECT
private slots:
    void pointTable_data();
    void pointTable();
    void targetsAgreeWithTheirHitAreas_data();
    void targetsAgreeWithTheirHitAreas();
    void levelZoneIsTheLevelButton_data();
    void levelZoneIsTheLevelButton();
    void durevOutlinesWhatAPressTurns();
    void razidOffersTheLevelsRings();
};

// Each row gives a game index, a level, a pixel and the expected target id, with -1 where nothing
// answers. Most rows sit on the first or last pixel of a hit area, or one pixel past it, so an
// off-by-one in a bound fails a row.
void TestPressTargets::pointTable_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("level");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("target");

    // DUREV: hit cells of 90 pixels from (40, 40), the level zone beside them.
    QTest::newRow("durev dial 0") << 0 << 1 << QPoint(79, 79) << 0;
    // Dial 0's cell runs from x = 40 to 129, so x = 125 still answers 0.
    QTest::newRow("durev gap after dial 0") << 0 << 1 << QPoint(125, 60) << 0;
    QTest::newRow("durev dial 4") << 0 << 5 << QPoint(169, 169) << 4;
    // Dial 8 is the third column and third row, 40 + 2 * 90 = 220 up to 309, so 309 is its last
    // pixel.
    QTest::newRow("durev dial 8 last pixel") << 0 << 9 << QPoint(309, 309) << 8;
    QTest::newRow("durev just left of dial 0") << 0 << 1 << QPoint(39, 79) << -1;
    // 310 = 40 + 3 * 90 is the first pixel past the three columns.
    QTest::newRow("durev just right of the grid") << 0 << 1 << QPoint(310, 79) << -1;
    QTest::newRow("durev level zone") << 0 << 3 << QPoint(455, 150) << -1;
    QTest::newRow("durev empty corner") << 0 << 3 << QPoint(480, 10) << -1;
    // ZEDUZI: 101-pixel squares.
    QTest::newRow("zeduzi top ring") << 1 << 1 << QPoint(207, 112) << 0;
    QTest::newRow("zeduzi lower left first pixel") << 1 << 2 << QPoint(93, 170) << 1;
    // Together with the next row, this pins the right edge of the lower right square at x = 320.
    QTest::newRow("zeduzi lower right last pixel") << 1 << 4 << QPoint(320, 270) << 2;
    QTest::newRow("zeduzi just past lower right") << 1 << 4 << QPoint(321, 270) << -1;
    QTest::newRow("zeduzi just above top ring") << 1 << 1 << QPoint(200, 61) << -1;
    QTest::newRow("zeduzi level zone") << 1 << 1 << QPoint(425, 175) << -1;
    // RODE: the plate's central square, bounds excluded; plates beyond the level miss.
    QTest::newRow("rode plate 1") << 2 << 1 << QPoint(248, 57) << 1;
    QTest::newRow("rode plate 1 first pixel") << 2 << 1 << QPoint(222, 31) << 1;
    // x = 221 is the plate's bound and is excluded, while 222 in the row above is its first pixel.
    QTest::newRow("rode plate 1 bound") << 2 << 1 << QPoint(221, 31) << -1;
    QTest::newRow("rode plate 22 at level 4") << 2 << 4 << QPoint(434, 165) << 22;
    // The pixel that answers 22 at level 4 answers nothing at level 3, because plate 22 lies
    // beyond that level.
    QTest::newRow("rode plate 22 at level 3") << 2 << 3 << QPoint(434, 165) << -1;
    QTest::newRow("rode plate 11 at level 2") << 2 << 2 << QPoint(124, 129) << 11;
    QTest::newRow("rode level zone") << 2 << 1 << QPoint(450, 300) << -1;
    // RAZID: 21 x 21 around each hot spot; ring 0 is the inner circle at the centre.
    QTest::newRow("razid centre") << 3 << 1 << QPoint(170, 167) << 0;
    // The hit square reaches 10 pixels either side of the centre (170, 167): +9 and +10 hit, and
    // +11 misses.
    QTest::newRow("razid 9 px off the centre") << 3 << 1 << QPoint(179, 167) << 0;
    QTest::newRow("razid 10 px off the centre") << 3 << 5 << QPoint(170, 177) << 0;
    QTest::newRow("razid 11 px off the centre") << 3 << 1 << QPoint(181, 167) << -1;
    // Offset 12 from the disc's origin lies inside disc 1 of the inner ring but off every hot
    // spot, so a press there turns nothing.
    QTest::newRow("razid on a disc of the inner ring") << 3 << 1
        << QPoint(razid::discX(1) + 12, razid::discY(1) + 12) << -1;
    QTest::newRow("razid level corner") << 3 << 10 << QPoint(460, 300) << -1;
}

// Looks up the row's game and asks its targetAt for the pixel at the row's level.
void TestPressTargets::pointTable()
{
    QFETCH(int, game);
    QFETCH(int, level);
    QFETCH(QPoint, at);
    QFETCH(int, target);
    QCOMPARE(answers(game).at(level, at.x(), at.y()), target);
}

void TestPressTargets::targetsAgreeWithTheirHitAreas_data()
{
    QTest::addColumn<int>("game");
    // One row per game index, 0 to 3.
    for (int g = 0; g < 4; ++g)
        QTest::newRow(QByteArray::number(g).constData()) << g;
}

// Every target, at every level: its spot and the corners of its hit area
// answer its id, the pixels just outside do not, and it outlines something.
void TestPressTargets::targetsAgreeWithTheirHitAreas()
{
    QFETCH(int, game);
    const PuzzleAnswers a = answers(game);
    for (int level = a.minLevel; level <= a.maxLevel; ++level) {
        const auto targets = a.targets(level);
        // Every level must offer at least one target.
        QVERIFY(!targets.empty());
        for (const PressTarget &t : targets) {
            const QString where = QStringLiteral("level %1 target %2").arg(level).arg(t.id);
            // A target whose press turns nothing would outline nothing.
            QVERIFY2(!t.turns.empty(), qPrintable(where));
            QVERIFY2(t.hit.contains(t.spot), qPrintable(where));
            QVERIFY2(a.at(level, t.spot.x(), t.spot.y()) == t.id, qPrintable(where));
            // QRect's right() and bottom() are the last pixels inside, so all four corners are
            // pixels of the hit area.
            for (const QPoint p : {t.hit.topLeft(), t.hit.topRight(), t.hit.bottomLeft(), t.hit.bottomRight()})
                QVERIFY2(a.at(level, p.x(), p.y()) == t.id, qPrintable(where));
            // The pixels just left of and above the top-left corner, and just right of and below
            // the bottom-right corner, must not answer this id. They may answer another target.
            for (const QPoint p : {t.hit.topLeft() - QPoint(1, 0), t.hit.topLeft() - QPoint(0, 1),
                                   t.hit.bottomRight() + QPoint(1, 0), t.hit.bottomRight() + QPoint(0, 1)})
                QVERIFY2(a.at(level, p.x(), p.y()) != t.id, qPrintable(where));
        }
        const QRect zone = a.zone();
        // The centre of the level zone must answer no target at every level, so a press there
        // never turns anything.
        QCOMPARE(a.at(level, zone.center().x(), zone.center().y()), kNoTarget);
    }
}

// Reuses the one-row-per-game table.
void TestPressTargets::levelZoneIsTheLevelButton_data() { targetsAgreeWithTheirHitAreas_data(); }

// The zone the keyboard's Tab goes to is the one the puzzle hands to the
// level button, all of it and no more.
void TestPressTargets::levelZoneIsTheLevelButton()
{
    QFETCH(int, game);
    const PuzzleAnswers a = answers(game);
    FakeShell shell;
    // Builds the puzzle over the recording shell, whose optionButtons collects every button the
    // puzzle hands to the level button.
    auto puzzle = a.make(shell);
    const QRect z = a.zone();
    for (const QPoint p : {z.topLeft(), z.topRight(), z.bottomLeft(), z.bottomRight(), z.center()}) {
        // Cleared before each press, so each comparison sees that press alone.
        shell.optionButtons.clear();
        puzzle->PuzzleMouseDown(p.x(), p.y(), mbRight);
        // A right press at each corner and at the centre must hand over exactly one mbRight.
        QCOMPARE(shell.optionButtons, std::vector<int>{mbRight});
    }
    // One pixel diagonally outside the zone, a middle press must hand over nothing.
    for (const QPoint p : {z.topLeft() - QPoint(1, 1), z.bottomRight() + QPoint(1, 1)}) {
        // Pixels past x 499 or y 332 lie outside the 500 x 333 playing area and are skipped.
        if (p.x() > 499 || p.y() > 332)
            continue;   // RAZID's corner runs to the edge of the playing area
        shell.optionButtons.clear();
        puzzle->PuzzleMouseDown(p.x(), p.y(), mbMiddle);
        QVERIFY(shell.optionButtons.empty());
    }
}

// At each level, a left press on each dial turns exactly the dials the
// target outlines, one outline round each.
void TestPressTargets::durevOutlinesWhatAPressTurns()
{
    FakeShell shell;
    Durev d(shell);
    for (int level = 1; level <= 9; ++level) {
        // Sets the level field directly, so no shuffle runs between presses.
        d.gmode = level;
        for (const PressTarget &t : durev::pressTargets(level)) {
            durev::Board start{};
            // Each dial holds its own index, so any value that moves shows as a change.
            for (int i = 0; i < durev::kGloggs; ++i)
                start[i] = i;
            d.setBoard(start);
            d.PuzzleMouseDown(t.spot.x(), t.spot.y(), mbLeft);
            std::vector<int> changed;
            // Changed dials are collected in ascending index order.
            for (int i = 0; i < durev::kGloggs; ++i)
                if (d.board()[i] != start[i])
                    changed.push_back(i);
            // turnedBy must list the same dials in that same order.
            QCOMPARE(durev::turnedBy(level, t.id), changed);
            QCOMPARE(t.turns.size(), changed.size());
            for (std::size_t k = 0; k < changed.size(); ++k)
                QVERIFY(t.turns[k].bounds.contains(QPointF(durev::dialX(changed[k]) + 39, durev::dialY(changed[k]) + 39)));
        }
    }
}

// Levels 1..4 play the small board, 5..10 the large one; each ring outlines its own places.
void TestPressTargets::razidOffersTheLevelsRings()
{
    // Levels 1 and 4 both offer 13 rings, while level 5 offers 31.
    QCOMPARE(razid::pressTargets(1).size(), std::size_t(13));
    QCOMPARE(razid::pressTargets(4).size(), std::size_t(13));
    QCOMPARE(razid::pressTargets(5).size(), std::size_t(31));
    // At level 10 a target's id indexes kRingTable directly. Each ring gets one outline per place,
    // and outline k must contain the point 12 pixels into the disc at its k-th place.
    for (const PressTarget &t : razid::pressTargets(10)) {
        const razid::Ring &ring = razid::kRingTable[t.id];
        QCOMPARE(t.turns.size(), std::size_t(ring.length));
        for (int k = 0; k < ring.length; ++k)
            QVERIFY(t.turns[k].bounds.contains(QPointF(razid::discX(ring.places[k]) + 12, razid::discY(ring.places[k]) + 12)));
    }
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestPressTargets)
#include "tst_press_targets.moc"
