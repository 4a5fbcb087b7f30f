// ZEDUZI against a recording shell: the five operations, the move, the roll
// and the drawing, on a small synthetic sprite sheet whose every region has
// its own colours, so a wrong source rectangle or raster operation shows.
#include "puzzles/Zeduzi.h"
#include "support/FakeShell.h"
#include "support/Show.h"
#include "support/SyntheticSheet.h"

#include <QtTest>

using namespace quirlo;
using zeduzi::Board;
using zeduzi::kRingTable;
using zeduzi::kSeatTable;
using test::FakeShell;
using test::show;
using test::showRects;

namespace {

// kCell is the side of a seat square and of a platform tile; kBall is the side of a ball sprite,
// which ballRect places 6 pixels in from each seat edge, since 35 - 2 * 6 = 23.
constexpr int kCell = 35, kBall = 23;
// The 45 by 50 size matches each level's picture block, which drawSheet places at x 500 on the
// sheet.
const QRect kLevelPicture(400, 160, 45, 50);

// Each background pixel's colour comes from its own coordinates, so a copy from a shifted source
// rectangle shows. For example, (300, 10) gives red 300 & 0xff = 44, green 10 and blue 0x80 | 1.
QRgb backgroundAt(int x, int y) { return qRgb(x & 0xff, y & 0xff, 0x80 | (x >> 8)); }
// Red depends on the seat, green on the level and blue on the pixel inside the tile. For example,
// seat 2, level 3, pixel (3, 30) gives red 0x54, green 0xb0 and blue 42; the largest blue value, 4
// * 34 + 34 = 170, still fits a byte.
QRgb tileAt(int seat, int level, int u, int v) { return qRgb(0x40 + 10 * seat, 0x20 + 0x30 * level, 4 * u + v); }
// Deliberately lopsided, so a mirrored or shifted copy does not match.
bool insideOutline(int u, int v) { return u >= 2 && u < 21 && v >= 2 && v < 21 && !(u < 8 && v < 8); }
// Red carries the ball colour and green and blue the pixel position; at u = 22 green is 177, which
// still fits a byte.
QRgb ballAt(int colour, int u, int v) { return qRgb(0x10 * colour, 8 * u + 1, 8 * v + 1); }
// Red drops by 0x20 per level, so level 4 starts at 0x70 and no two level pictures match.
QRgb levelPictureAt(int level, int u, int v) { return qRgb(0xf0 - 0x20 * level, 5 * u, 5 * v); }

// The sheet in the layout the game expects; everything else loud magenta.
void drawSheet(Bitmap &sheet)
{
    // The background goes down first; the loops below overwrite the regions the game reads.
    test::startSheet(sheet, backgroundAt);
    // There is one row of thirteen tiles per level, stacked from y 333 one tile height apart, so
    // level 4's row starts at 333 + 3 * 35 = 438.
    for (int level = 1; level <= 4; ++level)
        for (int i = 0; i < 13; ++i)
            for (int v = 0; v < kCell; ++v)
                for (int u = 0; u < kCell; ++u)
                    sheet.setPixel(kCell * i + u, 333 + kCell * (level - 1) + v, tileAt(i, level, u, v));
    // Balls of colours 1 to 13 sit side by side on the row at y 473, at x = 23 * (colour - 1), so
    // the last one ends at x 299.
    for (int c = 1; c <= 13; ++c)
        test::drawSprite(sheet, QPoint(kBall * (c - 1), 473), QSize(kBall, kBall), insideOutline,
                         [c](int u, int v) { return ballAt(c, u, v); });
    // The mask in the outline shape follows directly after the thirteenth ball, at 13 * 23 = 299.
    test::drawMask(sheet, QPoint(299, 473), QSize(kBall, kBall), insideOutline);
    // The level pictures form one column at x 500, 50 pixels each, with level 1 on top; with the
    // ball row this fixes the sheet at 545 by 496.
    for (int level = 1; level <= 4; ++level)
        for (int v = 0; v < 50; ++v)
            for (int u = 0; u < 45; ++u)
                sheet.setPixel(500 + u, 50 * (level - 1) + v, levelPictureAt(level, u, v));
}

// cellRect is seat i's square on screen, taken from kSeatTable; it is also where seat i's platform
// tile is stamped.
QRect cellRect(int i) { return QRect(kSeatTable[i].x, kSeatTable[i].y, kCell, kCell); }
// The ball square is inset by 6 on every side: 35 - 12 = 23, which is kBall.
QRect ballRect(int i) { return cellRect(i).adjusted(6, 6, -6, -6); }
// areaRect is the block a roll of this ring redraws, 152 by 172 from the ring table's area corner.
QRect areaRect(int ring) { return QRect(kRingTable[ring].area.x, kRingTable[ring].area.y, 152, 172); }

// The background with the platforms of `level` stamped in.
QRgb groundAt(int level, int x, int y)
{
    // The first seat square that contains the pixel decides which tile shows, offset by the
    // pixel's place inside that square.
    for (int i = 0; i < 13; ++i)
        if (cellRect(i).contains(x, y))
            return tileAt(i, level, x - cellRect(i).x(), y - cellRect(i).y());
    return backgroundAt(x, y);
}

// What a fresh paint shows at (x, y).
QRgb expectedAt(const Board &b, int level, int x, int y)
{
    // The order of checks is the stacking order: the level picture lies over the balls, and the
    // balls lie over the ground.
    if (kLevelPicture.contains(x, y))
        return levelPictureAt(level, x - kLevelPicture.x(), y - kLevelPicture.y());
    for (int i = 0; i < 13; ++i) {
        const QRect r = ballRect(i);
        // Only pixels inside the outline show the ball; the corners of its square fall through to
        // the ground.
        if (r.contains(x, y) && insideOutline(x - r.x(), y - r.y()))
            return ballAt(b[i], x - r.x(), y - r.y());
    }
    return groundAt(level, x, y);
}

QString firstMismatch(const Bitmap &area, const Board &b, int level)
{
    // An empty string means every pixel matched; the callers test this with isEmpty.
    return test::firstMismatch(area, [&](int x, int y) { return expectedAt(b, level, x, y); });
}

// A script that makes the next shuffle one clockwise turn of ring 1: 100
// passes, the first that turn, then 99 of two clockwise turns of ring 0
// (33 full circles).
std::deque<int> oneTurnOfRingOne()
{
    // Each pass takes three values, read as in the rules tests: ring, direction (0 is clockwise)
    // and one less than the number of turns. The leading 0 picks the fewest passes, 100, and the
    // first pass turns ring 1 clockwise once.
    std::deque<int> s{0, 1, 0, 0};
    // These 99 passes make 198 clockwise turns of ring 0, a multiple of six, so only the first
    // pass shows in the result.
    for (int pass = 0; pass < 99; ++pass)
        s.insert(s.end(), {0, 0, 1});
    return s;
}

// The board is taken by value, so the caller's board is left unchanged while the turned copy is
// returned as the expected result.
Board turned(Board b, int ring, bool clockwise)
{
    zeduzi::turn(b, ring, clockwise);
    return b;
}

} // namespace

// Q_DECLARE_METATYPE lets Board travel through QVariant, which QtTest data columns need.
Q_DECLARE_METATYPE(Board)

class TestZeduzi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void paintStampsTheLevelsPlatforms();
    void rollRedrawsOnlyItsRingArea_data();
    void rollRedrawsOnlyItsRingArea();
    void rollFramesFollowTheSeats();
    void hitTable_data();
    void hitTable();
    void firstMoveStartsTheClockBeforeTheRoll_data();
    void firstMoveStartsTheClockBeforeTheRoll();
    void solvedBoardStillRolls();
    void setUpShufflesAndDrawsNothing();
    void changeLevel_data();
    void changeLevel();
    void setLevelForcesRange();
    void sheetSmallerThanRegions_data();
    void sheetSmallerThanRegions();

private:
    // init recreates the shell for every test function and every data row.
    std::unique_ptr<FakeShell> shell;
    // The game is built on *shell, so it is declared after it.
    std::unique_ptr<Zeduzi> game;
};

void TestZeduzi::init()
{
    // At 545 by 496 the sheet exactly covers the regions drawSheet writes.
    shell = std::make_unique<FakeShell>(545, 496);
    drawSheet(shell->sheet);
    // Stale content in the shared composing bitmap must never show through.
    shell->work.fill(shell->work.rect(), qRgb(0, 200, 0));
    // The blue fill makes any area pixel the game fails to write show up in firstMismatch.
    shell->area.fill(shell->area.rect(), qRgb(0, 0, 200));
    // Records are cleared so that only the game's own writes are counted.
    shell->clearRecords();
    game = std::make_unique<Zeduzi>(*shell);
}

void TestZeduzi::paintStampsTheLevelsPlatforms()
{
    game->setLevel(3);
    // Thirteen different colours mean a ball copied to the wrong seat cannot match.
    const Board b{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    game->setBoard(b);
    game->PuzzlePaint();

    QString mismatch = firstMismatch(shell->area, b, 3);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The whole board, the level picture, then each ball's square alone.
    std::vector<QRect> blocks{QRect(0, 0, 500, 333), kLevelPicture};
    for (int i = 0; i < 13; ++i)
        blocks.push_back(ballRect(i));
    QCOMPARE(showRects(shell->areaChanges), showRects(blocks));
    // The sheet itself now carries the platforms, for every later background copy.
    for (int i = 0; i < 13; ++i)
        QCOMPARE(shell->sheet.pixel(cellRect(i).x() + 3, cellRect(i).y() + 30), tileAt(i, 3, 3, 30));

    // Another level stamps over the old stamp; so does a paint on a freshly
    // loaded sheet (the shell reloads it at every switch back).
    game->setLevel(1);
    game->PuzzlePaint();
    mismatch = firstMismatch(shell->area, b, 1);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Redrawing the sheet stands for the shell reloading it; the level 4 paint must stamp the
    // platforms again.
    drawSheet(shell->sheet);
    game->setLevel(4);
    game->PuzzlePaint();
    mismatch = firstMismatch(shell->area, b, 4);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestZeduzi::rollRedrawsOnlyItsRingArea_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("ring");
    // The direction follows from the expected board: the left button turns anticlockwise, while
    // the right and middle buttons both turn clockwise.
    QTest::newRow("ring 0 left") << 207 << 112 << int(mbLeft) << 0;
    QTest::newRow("ring 1 right") << 143 << 220 << int(mbRight) << 1;
    QTest::newRow("ring 2 middle") << 270 << 220 << int(mbMiddle) << 2;
}

void TestZeduzi::rollRedrawsOnlyItsRingArea()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(int, ring);

    game->setLevel(4);
    game->setBoard(zeduzi::solvedBoard(4));
    game->PuzzlePaint();
    // The copy is taken before records are cleared; below, alpha is forced to opaque with |
    // 0xff000000 before pixels are compared with the area.
    const QImage before = shell->area.image().copy();
    shell->clearRecords();

    game->PuzzleMouseDown(x, y, button);

    // One sound effect and ten delays adding up to 300 are expected, one delay per frame.
    QCOMPARE(show(shell->effects), QStringLiteral("2"));
    QCOMPARE(shell->delayCalls, 10);
    QCOMPARE(shell->delayTotal, std::uint64_t(300));
    // Ten frames, each one block of the ring area, nothing else written.
    QCOMPARE(showRects(shell->areaChanges), showRects(std::vector<QRect>(10, areaRect(ring))));
    // Every pixel of the 500 by 333 board outside the ring's area must be unchanged.
    for (int py = 0; py < 333; ++py)
        for (int px = 0; px < 500; ++px)
            if (!areaRect(ring).contains(px, py) && shell->area.pixel(px, py) != (before.pixel(px, py) | 0xff000000u))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(px).arg(py)));
    // Frame 10 is exactly a fresh paint of the new board.
    const Board expected = turned(zeduzi::solvedBoard(4), ring, button != mbLeft);
    QCOMPARE(show(game->board()), show(expected));
    const QString mismatch = firstMismatch(shell->area, expected, 4);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// Every frame: the ring area of the stamped background with the six balls
// at their truncated places between two seats.
void TestZeduzi::rollFramesFollowTheSeats()
{
    game->setLevel(4);
    const Board b = zeduzi::solvedBoard(4);
    game->setBoard(b);
    game->PuzzlePaint();
    std::vector<QImage> frames;
    // The hook copies ring 1's area after every area write, so frames holds one image per frame.
    shell->area.setChangeHook([&](const QRect &) { frames.push_back(shell->area.image().copy(areaRect(1))); });

    game->PuzzleMouseDown(100, 200, mbLeft);   // ring 1, anticlockwise

    QCOMPARE(int(frames.size()), 10);
    const QRect area = areaRect(1);
    // p lists ring 1's six seats in ring order.
    const auto &p = kRingTable[1].seats;
    for (int f = 1; f <= 10; ++f) {
        // Each expected frame is built from scratch: the level 4 ground first, then the balls over
        // it.
        QImage want(area.size(), QImage::Format_RGB32);
        for (int v = 0; v < area.height(); ++v)
            for (int u = 0; u < area.width(); ++u)
                want.setPixel(u, v, groundAt(4, area.x() + u, area.y() + v));
        for (int j = 0; j < 6; ++j) {
            const auto a = kSeatTable[p[j]];
            // Ball j moves from seat p[j] toward the previous seat in ring order, p[j + 5 mod 6].
            const auto to = kSeatTable[p[(j + 5) % 6]];
            // Integer division truncates toward zero. For example, a step of -35 at frame 3 gives
            // -105 / 10 = -10, not -11.
            const int bx = a.x + 6 + (to.x - a.x) * f / 10 - area.x();
            const int by = a.y + 6 + (to.y - a.y) * f / 10 - area.y();
            for (int v = 0; v < kBall; ++v)
                for (int u = 0; u < kBall; ++u)
                    if (insideOutline(u, v))
                        want.setPixel(bx + u, by + v, ballAt(b[p[j]], u, v));
        }
        QVERIFY2(frames[f - 1] == want, qPrintable(QStringLiteral("frame %1").arg(f)));
    }
}

void TestZeduzi::hitTable_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("ring");    // -1: none
    QTest::addColumn<int>("option");  // the button handed to the level button, -1: none

    // Rows in pairs pin ring 0's hit edges: x 157 and 257 hit the ring, while 156 and 258 miss it.
    QTest::newRow("ring 0, top-left corner") << 157 << 62 << int(mbLeft) << 0 << -1;
    QTest::newRow("ring 0, bottom-right corner") << 257 << 162 << int(mbRight) << 0 << -1;
    QTest::newRow("left of ring 0") << 156 << 62 << int(mbLeft) << -1 << -1;
    QTest::newRow("right of ring 0") << 258 << 100 << int(mbLeft) << -1 << -1;
    QTest::newRow("ring 1") << 193 << 200 << int(mbLeft) << 1 << -1;
    QTest::newRow("ring 2") << 220 << 200 << int(mbRight) << 2 << -1;
    QTest::newRow("between the lower rings") << 200 << 200 << int(mbLeft) << -1 << -1;
    QTest::newRow("middle button rolls clockwise") << 120 << 250 << int(mbMiddle) << 1 << -1;
    // A press in the level zone hands its button unchanged to the shell's option button and rolls
    // nothing.
    QTest::newRow("level zone, left") << 420 << 150 << int(mbLeft) << -1 << int(mbLeft);
    QTest::newRow("level zone, right") << 420 << 150 << int(mbRight) << -1 << int(mbRight);
    QTest::newRow("level zone, middle") << 420 << 150 << int(mbMiddle) << -1 << int(mbMiddle);
    // The level zone's corners are pinned the same way: x 401 to 449 hit, while 400 and 450 miss.
    QTest::newRow("level zone, top-left corner") << 401 << 141 << int(mbLeft) << -1 << int(mbLeft);
    QTest::newRow("level zone, bottom-right corner") << 449 << 209 << int(mbLeft) << -1 << int(mbLeft);
    QTest::newRow("left of the level zone") << 400 << 180 << int(mbLeft) << -1 << -1;
    QTest::newRow("right of the level zone") << 450 << 180 << int(mbLeft) << -1 << -1;
}

void TestZeduzi::hitTable()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(int, ring);
    QFETCH(int, option);

    game->setLevel(4);
    const Board start = zeduzi::solvedBoard(4);
    game->setBoard(start);

    game->PuzzleMouseDown(x, y, button);

    // No option press leaves the record empty, so show gives an empty string.
    QCOMPARE(show(shell->optionButtons), option < 0 ? QString() : QString::number(option));
    const Board expected = ring < 0 ? start : turned(start, ring, button != mbLeft);
    QCOMPARE(show(game->board()), show(expected));
    QCOMPARE(show(shell->effects), ring < 0 ? QString() : QStringLiteral("2"));
    // A miss must leave the status as gsShuffled, which the fresh shell is expected to hold; a
    // roll sets it to gsRunning.
    QCOMPARE(int(shell->gameStatus), ring < 0 ? int(gsShuffled) : int(gsRunning));
    if (ring < 0) {
        QVERIFY(shell->areaChanges.empty());
        QCOMPARE(shell->delayCalls, 0);
    } else {
        // The first write of a roll is the ring's area block.
        QCOMPARE(shell->areaChanges.front(), areaRect(ring));
    }
    // Turning a solved board breaks the solution, and a miss moves nothing, so no solve is ever
    // reported.
    QCOMPARE(shell->solvedCalls, 0);
}

void TestZeduzi::firstMoveStartsTheClockBeforeTheRoll_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(mbLeft);
    QTest::newRow("right") << int(mbRight);
    QTest::newRow("middle") << int(mbMiddle);
}

void TestZeduzi::firstMoveStartsTheClockBeforeTheRoll()
{
    QFETCH(int, button);
    game->setLevel(2);
    // Starting one ring 2 turn away from solved means no roll of ring 0 here can solve the board.
    game->setBoard(turned(zeduzi::solvedBoard(2), 2, true));
    // The clock as each frame reaches the screen: it steps after frames 4 and 8.
    std::vector<int> clockAtFrame;
    shell->area.setChangeHook([&](const QRect &) { clockAtFrame.push_back(shell->gameClock); });
    game->PuzzleMouseDown(207, 112, button);   // ring 0
    QCOMPARE(show(clockAtFrame), QStringLiteral("0 0 0 0 1 1 1 1 2 2"));
    QCOMPARE(int(shell->gameStatus), int(gsRunning));
    QCOMPARE(shell->gameClock, 2);
    // There is one time box paint per clock step.
    QCOMPARE(shell->timboxPaints, 2);

    // The second move finds the clock already running and adds two more steps, from 2 to 4.
    game->PuzzleMouseDown(207, 112, button);
    QCOMPARE(shell->gameClock, 4);
    QCOMPARE(shell->solvedCalls, 0);
}

void TestZeduzi::solvedBoardStillRolls()
{
    game->setLevel(1);
    // An anticlockwise turn of ring 1 is undone by the clockwise press below.
    game->setBoard(turned(zeduzi::solvedBoard(1), 1, false));
    shell->gameStatus = gsRunning;
    shell->gameClock = 40;

    game->PuzzleMouseDown(193, 200, mbRight);   // ring 1 clockwise: solved
    QCOMPARE(shell->solvedCalls, 1);
    QCOMPARE(int(shell->gameStatus), int(gsSolved));
    // The winning roll still steps the clock twice, from 40 to 42.
    QCOMPARE(shell->gameClock, 42);

    // Solved: the ring rolls and sounds, but neither clock nor status moves.
    shell->clearRecords();
    game->PuzzleMouseDown(193, 200, mbLeft);
    QCOMPARE(show(shell->effects), QStringLiteral("2"));
    QCOMPARE(shell->delayCalls, 10);
    QCOMPARE(shell->gameClock, 42);
    QCOMPARE(shell->timboxPaints, 0);
    QCOMPARE(int(shell->gameStatus), int(gsSolved));
    QCOMPARE(shell->solvedCalls, 0);
    // The right button redoes the turn the left press just undid.
    game->PuzzleMouseDown(193, 200, mbRight);   // back to solved: reported again
    QCOMPARE(shell->solvedCalls, 1);
    QCOMPARE(shell->gameClock, 42);
}

void TestZeduzi::setUpShufflesAndDrawsNothing()
{
    game->setLevel(2);
    shell->rng.script = oneTurnOfRingOne();
    game->PuzzleSetUp();
    // An empty script shows the shuffle read every scripted value.
    QVERIFY(shell->rng.script.empty());
    QCOMPARE(show(game->board()), show(turned(zeduzi::solvedBoard(2), 1, true)));
    QVERIFY(shell->areaChanges.empty());
    QVERIFY(shell->effects.empty());

    shell->rng.script = oneTurnOfRingOne();
    // Unlike PuzzleSetUp, PuzzleNewShuffle also paints, so the area must match the new board.
    game->PuzzleNewShuffle();
    QCOMPARE(show(game->board()), show(turned(zeduzi::solvedBoard(2), 1, true)));
    const QString mismatch = firstMismatch(shell->area, game->board(), 2);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestZeduzi::changeLevel_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("to");
    QTest::newRow("left 2 -> 3") << 2 << int(mbLeft) << 3;
    // Level changes wrap around: left goes from 4 to 1 and right from 1 to 4.
    QTest::newRow("left 4 -> 1") << 4 << int(mbLeft) << 1;
    QTest::newRow("right 3 -> 2") << 3 << int(mbRight) << 2;
    QTest::newRow("right 1 -> 4") << 1 << int(mbRight) << 4;
    QTest::newRow("middle keeps 3") << 3 << int(mbMiddle) << 3;
}

void TestZeduzi::changeLevel()
{
    QFETCH(int, from);
    QFETCH(int, button);
    QFETCH(int, to);
    game->setLevel(from);
    // An empty board ensures the result can only come from shuffling the new level's solved
    // arrangement.
    game->setBoard(Board{});
    shell->gameStatus = gsRunning; // the shell, not the puzzle, resets it

    shell->rng.script = oneTurnOfRingOne();
    game->PuzzleChangeLevel(button);

    QCOMPARE(game->hmode, to);
    QCOMPARE(game->level(), to);
    // The new board is dealt from the new level's arrangement, and painted.
    QCOMPARE(show(game->board()), show(turned(zeduzi::solvedBoard(to), 1, true)));
    QVERIFY(shell->rng.script.empty());
    const QString mismatch = firstMismatch(shell->area, game->board(), to);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(int(shell->gameStatus), int(gsRunning));
    QVERIFY(shell->effects.empty());
}

void TestZeduzi::setLevelForcesRange()
{
    // Out-of-range levels are clamped to 1 through 4.
    game->setLevel(0);
    QCOMPARE(game->hmode, 1);
    game->setLevel(9);
    QCOMPARE(game->hmode, 4);
    game->setLevel(2);
    QCOMPARE(game->level(), 2);
}

void TestZeduzi::sheetSmallerThanRegions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // 100 by 100 is smaller than every region; 500 by 333 holds only the background; a height of
    // 470 stops before the ball row at 473; 0 by 0 gives a null sheet.
    QTest::newRow("100 x 100") << 100 << 100;
    QTest::newRow("background only") << 500 << 333;
    QTest::newRow("no balls") << 545 << 470;
    QTest::newRow("a strip") << 545 << 10;
    QTest::newRow("empty") << 0 << 0;
}

// Sanitizers watch this one: a short sheet is drawn from, and stamped, as
// far as it goes.
void TestZeduzi::sheetSmallerThanRegions()
{
    QFETCH(int, width);
    QFETCH(int, height);
    FakeShell small(width, height);
    // Only the 0 by 0 case is null and cannot be filled.
    if (!small.sheet.isNull())
        small.sheet.fill(small.sheet.rect(), qRgb(90, 90, 90));
    Zeduzi z(small);
    z.setLevel(4);
    z.PuzzleSetUp();
    z.PuzzlePaint();
    for (int r = 0; r < 3; ++r) {
        const auto h = kRingTable[r].hit;
        // Each ring gets a press with each button at a point 50 pixels from its hit corner.
        z.PuzzleMouseDown(h.x + 50, h.y + 50, mbLeft);
        z.PuzzleMouseDown(h.x + 50, h.y + 50, mbRight);
    }
    z.PuzzleNewShuffle();
    z.PuzzleChangeLevel(mbLeft);
    // Left from level 4 wraps to level 1 even on a short sheet.
    QCOMPARE(z.hmode, 1);
    if (!small.sheet.isNull())
        QCOMPARE(small.area.pixel(0, 0), qRgb(90, 90, 90));
}

QTEST_MAIN(TestZeduzi)
#include "tst_zeduzi.moc"
