// DUREV against a recording shell: the five operations, the move and the
// drawing, on a small synthetic sprite sheet whose every region has its own
// colours, so a wrong source rectangle or raster operation shows at once.
#include "puzzles/Durev.h"
#include "support/FakeShell.h"
#include "support/Show.h"
#include "support/SyntheticSheet.h"

#include <QtTest>

using namespace quirlo;
using durev::Board;
using test::show;
using test::showRects;
using test::FakeShell;

namespace {

constexpr int kDial = 78;
const QRect kLevelZone(431, 126, 49, 49);

QRgb backgroundAt(int x, int y) { return qRgb(x & 0xff, y & 0xff, 0x80 | (x >> 8)); }
// Deliberately lopsided, so a mirrored or shifted copy does not match.
bool insideOutline(int u, int v) { return u >= 6 && u < 72 && v >= 6 && v < 72 && !(u < 24 && v < 24); }
QRgb imageAt(int d, int u, int v) { return qRgb(10 + 20 * d, 3 * u, 3 * v); }

// The sheet in the layout the game expects: background, the twelve images in
// three columns of four, the mask; everything else loud magenta.
void drawSheet(Bitmap &sheet)
{
    test::startSheet(sheet, backgroundAt);
    for (int d = 0; d < 12; ++d)
        test::drawSprite(sheet, QPoint(500 + kDial * (d / 4), kDial * (d % 4)), QSize(kDial, kDial), insideOutline,
                         [d](int u, int v) { return imageAt(d, u, v); });
    test::drawMask(sheet, QPoint(734, 0), QSize(kDial, kDial), insideOutline);
}

QRect dialRect(int i) { return QRect(durev::dialX(i), durev::dialY(i), kDial, kDial); }

// What the playing area must show at (x, y) for a board, the level number aside.
QRgb expectedAt(const Board &b, int x, int y)
{
    for (int i = 0; i < 9; ++i) {
        const QRect r = dialRect(i);
        if (r.contains(x, y)) {
            const int u = x - r.x();
            const int v = y - r.y();
            return insideOutline(u, v) ? imageAt(b[i], u, v) : backgroundAt(x, y);
        }
    }
    return backgroundAt(x, y);
}

// The first pixel of `area` outside the level zone that differs from the board, or "".
QString firstMismatch(const Bitmap &area, const Board &b)
{
    return test::firstMismatch(area, [&](int x, int y) { return expectedAt(b, x, y); }, kLevelZone);
}

// A script that makes the next shuffle one forward turn of durev 4:
// 101 passes, the first k = 1 on durev 4, then 50 pairs that cancel.
std::deque<int> oneTurnOfFour()
{
    std::deque<int> s{0, 0, 4, 0};
    for (int pair = 0; pair < 50; ++pair)
        s.insert(s.end(), {0, 0, 0, 0, 0, 1});
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Board)

class TestDurev : public QObject {
    Q_OBJECT
private slots:
    void init();
    void paint();
    void moveRedrawsOnlyTurnedGloggs_data();
    void moveRedrawsOnlyTurnedGloggs();
    void hitTable_data();
    void hitTable();
    void statusAndSolve();
    void setUpShufflesAndDrawsNothing();
    void newShuffleShufflesAndPaints();
    void changeLevel_data();
    void changeLevel();
    void setLevelForcesRange();
    void sheetSmallerThanRegions_data();
    void sheetSmallerThanRegions();

private:
    std::unique_ptr<FakeShell> shell;
    std::unique_ptr<Durev> game;
};

void TestDurev::init()
{
    shell = std::make_unique<FakeShell>();
    drawSheet(shell->sheet);
    // Stale content in the shared composing bitmap must never show through.
    shell->work.fill(shell->work.rect(), qRgb(0, 200, 0));
    shell->area.fill(shell->area.rect(), qRgb(0, 0, 200));
    shell->clearRecords();
    game = std::make_unique<Durev>(*shell);
}

void TestDurev::paint()
{
    game->setLevel(7);
    const Board b{0, 1, 2, 3, 4, 5, 6, 11, 10};
    game->setBoard(b);
    game->PuzzlePaint();

    const QString mismatch = firstMismatch(shell->area, b);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // The level number: black ink on the background, centred on x = 454, top at y = 139.
    QRect ink;
    bool black = false;
    for (int y = kLevelZone.top(); y <= kLevelZone.bottom(); ++y)
        for (int x = kLevelZone.left(); x <= kLevelZone.right(); ++x) {
            const QRgb got = shell->area.pixel(x, y);
            const QRgb bg = backgroundAt(x, y);
            if (got == bg)
                continue;
            QVERIFY2(qRed(got) <= qRed(bg) && qGreen(got) <= qGreen(bg) && qBlue(got) <= qBlue(bg),
                     qPrintable(QStringLiteral("text pixel (%1, %2) is not darker").arg(x).arg(y)));
            black = black || (qRed(got) < 0x40 && qGreen(got) < 0x40 && qBlue(got) < 0x40);
            ink |= QRect(x, y, 1, 1);
        }
    QVERIFY(black);
    QVERIFY2(ink.top() >= 139 && ink.top() <= 146, qPrintable(QString::number(ink.top())));
    const int centre2 = ink.left() + ink.right(); // twice the centre
    QVERIFY2(std::abs(centre2 - 2 * 454) <= 4, qPrintable(QStringLiteral("ink %1..%2").arg(ink.left()).arg(ink.right())));
}

void TestDurev::moveRedrawsOnlyTurnedGloggs_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<std::vector<int>>("turned");
    QTest::newRow("L1 left on 4") << 1 << 150 << 150 << int(mbLeft) << std::vector<int>{4};
    QTest::newRow("L6 left on 4") << 6 << 150 << 150 << int(mbLeft) << std::vector<int>{0, 2, 4, 6, 8};
    QTest::newRow("L9 right on 1") << 9 << 150 << 60 << int(mbRight) << std::vector<int>{6, 7, 8};
}

void TestDurev::moveRedrawsOnlyTurnedGloggs()
{
    QFETCH(int, level);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(std::vector<int>, turned);

    game->setLevel(level);
    game->setBoard(Board{3, 3, 3, 3, 3, 3, 3, 3, 3});
    game->PuzzlePaint();
    const QImage before = shell->area.image().copy();
    shell->clearRecords();

    game->PuzzleMouseDown(x, y, button);

    // One block per turned durev, in turning order, nothing else written.
    std::vector<QRect> blocks;
    for (const int i : turned)
        blocks.push_back(dialRect(i));
    QCOMPARE(showRects(shell->areaChanges), showRects(blocks));

    QRegion redrawn;
    for (const QRect &r : blocks)
        redrawn += r;
    for (int py = 0; py < 333; ++py)
        for (int px = 0; px < 500; ++px)
            if (!redrawn.contains(QPoint(px, py)) && shell->area.pixel(px, py) != (before.pixel(px, py) | 0xff000000u))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(px).arg(py)));
    const QString mismatch = firstMismatch(shell->area, game->board());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestDurev::hitTable_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("clicked"); // -1: no durev
    QTest::addColumn<int>("option");  // the button handed to the level button, -1: none

    QTest::newRow("left of the board") << 35 << 100 << int(mbLeft) << -1 << -1;
    QTest::newRow("above the board") << 100 << 35 << int(mbLeft) << -1 << -1;
    QTest::newRow("first pixel of durev 0") << 40 << 40 << int(mbLeft) << 0 << -1;
    QTest::newRow("gap right of durev 0") << 125 << 50 << int(mbLeft) << 0 << -1;
    QTest::newRow("last pixel of durev 8's cell") << 309 << 309 << int(mbRight) << 8 << -1;
    QTest::newRow("right of the board") << 310 << 100 << int(mbLeft) << -1 << -1;
    QTest::newRow("below the board") << 100 << 310 << int(mbLeft) << -1 << -1;
    QTest::newRow("level zone, left") << 440 << 150 << int(mbLeft) << -1 << int(mbLeft);
    QTest::newRow("level zone, right") << 440 << 150 << int(mbRight) << -1 << int(mbRight);
    QTest::newRow("level zone, middle") << 440 << 150 << int(mbMiddle) << -1 << int(mbMiddle);
    QTest::newRow("level zone, top-left corner") << 431 << 126 << int(mbLeft) << -1 << int(mbLeft);
    QTest::newRow("level zone, bottom-right corner") << 479 << 174 << int(mbLeft) << -1 << int(mbLeft);
    QTest::newRow("left of the level zone") << 430 << 150 << int(mbLeft) << -1 << -1;
    QTest::newRow("below the level zone") << 450 << 175 << int(mbLeft) << -1 << -1;
    QTest::newRow("middle button on a durev") << 150 << 150 << int(mbMiddle) << -1 << -1;
}

void TestDurev::hitTable()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(int, clicked);
    QFETCH(int, option);

    game->setLevel(1); // at level 1 every durev turns a different set
    const Board start{0, 0, 0, 0, 0, 0, 0, 0, 0};
    game->setBoard(start);

    game->PuzzleMouseDown(x, y, button);

    QCOMPARE(show(shell->optionButtons), option < 0 ? QString() : QString::number(option));
    Board expected = start;
    if (clicked >= 0)
        durev::turn(expected, 1, clicked, button == mbLeft);
    QCOMPARE(show(game->board()), show(expected));
    QCOMPARE(show(shell->effects), clicked < 0 ? QString() : QStringLiteral("1"));
    QCOMPARE(int(shell->gameStatus), clicked < 0 ? int(gsShuffled) : int(gsRunning));
    if (clicked < 0)
        QVERIFY(shell->areaChanges.empty());
    QCOMPARE(shell->solvedCalls, 0);
}

void TestDurev::statusAndSolve()
{
    game->setLevel(1);
    game->setBoard(Board{11, 11, 11, 11, 9, 11, 11, 11, 11});

    game->PuzzleMouseDown(150, 150, mbLeft); // 4: 9 -> 10
    QCOMPARE(int(shell->gameStatus), int(gsRunning));
    QCOMPARE(show(shell->effects), QStringLiteral("1"));
    QCOMPARE(shell->solvedCalls, 0);

    game->PuzzleMouseDown(150, 150, mbLeft); // 4: 10 -> 11, solved
    QCOMPARE(shell->solvedCalls, 1);
    QCOMPARE(int(shell->gameStatus), int(gsSolved));
    QCOMPARE(show(shell->effects), QStringLiteral("1 1"));

    // A solved board still turns and sounds; the status stays solved.
    game->PuzzleMouseDown(150, 150, mbRight);
    QCOMPARE(game->board()[4], 10);
    QCOMPARE(int(shell->gameStatus), int(gsSolved));
    QCOMPARE(show(shell->effects), QStringLiteral("1 1 1"));
    QCOMPARE(shell->solvedCalls, 1);
    game->PuzzleMouseDown(150, 150, mbLeft); // back to solved: reported again
    QCOMPARE(shell->solvedCalls, 2);
    QCOMPARE(int(shell->gameStatus), int(gsSolved));
}

void TestDurev::setUpShufflesAndDrawsNothing()
{
    // A shuffle that ends solved is left so and not reported: 101 passes of
    // three times k = 4 forward on durev 0 (twelve steps), then cancelling pairs.
    shell->rng.script = {0, 3, 0, 0, 3, 0, 0, 3, 0, 0};
    for (int pair = 0; pair < 49; ++pair)
        shell->rng.script.insert(shell->rng.script.end(), {0, 0, 0, 0, 0, 1});
    game->setBoard(Board{1, 2, 3, 4, 5, 6, 7, 8, 9});

    game->PuzzleSetUp();

    QVERIFY(shell->rng.script.empty());
    QCOMPARE(show(game->board()), show(durev::solvedBoard()));
    QCOMPARE(shell->solvedCalls, 0);
    QVERIFY(shell->effects.empty());
    QVERIFY(shell->areaChanges.empty());
    QCOMPARE(int(shell->gameStatus), int(gsShuffled));
}

void TestDurev::newShuffleShufflesAndPaints()
{
    game->setLevel(2);
    shell->rng.script = oneTurnOfFour();
    game->PuzzleNewShuffle();

    QCOMPARE(show(game->board()), show(Board{11, 0, 11, 0, 0, 0, 11, 0, 11}));
    QVERIFY(!shell->areaChanges.empty());
    QCOMPARE(shell->areaChanges.front(), QRect(0, 0, 500, 333));
    const QString mismatch = firstMismatch(shell->area, game->board());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestDurev::changeLevel_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("to");
    QTest::newRow("left 1 -> 2") << 1 << int(mbLeft) << 2;
    QTest::newRow("left 9 -> 1") << 9 << int(mbLeft) << 1;
    QTest::newRow("right 5 -> 4") << 5 << int(mbRight) << 4;
    QTest::newRow("right 1 -> 9") << 1 << int(mbRight) << 9;
    QTest::newRow("middle keeps 6") << 6 << int(mbMiddle) << 6;
}

void TestDurev::changeLevel()
{
    QFETCH(int, from);
    QFETCH(int, button);
    QFETCH(int, to);
    game->setLevel(from);
    shell->gameStatus = gsRunning; // the shell, not the puzzle, resets it

    shell->rng.script = oneTurnOfFour();
    game->PuzzleChangeLevel(button);

    QCOMPARE(game->gmode, to);
    QCOMPARE(game->level(), to);
    // The new board is dealt at the new level.
    Board expected = durev::solvedBoard();
    durev::turn(expected, to, 4, true);
    QCOMPARE(show(game->board()), show(expected));
    QVERIFY(shell->rng.script.empty());
    QVERIFY(!shell->areaChanges.empty());
    QCOMPARE(shell->areaChanges.front(), QRect(0, 0, 500, 333));
    QCOMPARE(int(shell->gameStatus), int(gsRunning));
    QVERIFY(shell->effects.empty());
}

void TestDurev::setLevelForcesRange()
{
    game->setLevel(0);
    QCOMPARE(game->gmode, 1);
    game->setLevel(12);
    QCOMPARE(game->gmode, 9);
    game->setLevel(4);
    QCOMPARE(game->level(), 4);
}

void TestDurev::sheetSmallerThanRegions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("100 x 100") << 100 << 100;
    QTest::newRow("background only") << 500 << 333;
    QTest::newRow("a strip") << 812 << 10;
    QTest::newRow("empty") << 0 << 0;
}

// Sanitizers watch this one: a short sheet is drawn from as far as it goes.
void TestDurev::sheetSmallerThanRegions()
{
    QFETCH(int, width);
    QFETCH(int, height);
    FakeShell small(width, height);
    if (!small.sheet.isNull())
        small.sheet.fill(small.sheet.rect(), qRgb(90, 90, 90));
    Durev d(small);
    d.setLevel(3);
    d.PuzzleSetUp();
    d.PuzzlePaint();
    for (int i = 0; i < 9; ++i) {
        d.PuzzleMouseDown(durev::dialX(i) + 10, durev::dialY(i) + 10, mbLeft);
        d.PuzzleMouseDown(durev::dialX(i) + 10, durev::dialY(i) + 10, mbRight);
    }
    d.PuzzleNewShuffle();
    d.PuzzleChangeLevel(mbRight);
    QCOMPARE(d.gmode, 2);
    if (!small.sheet.isNull())
        QCOMPARE(small.area.pixel(0, 0), qRgb(90, 90, 90));
}

QTEST_MAIN(TestDurev)
#include "tst_durev.moc"
