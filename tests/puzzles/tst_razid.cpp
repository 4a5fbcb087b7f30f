// RAZID against a recording shell: paint, presses, the animated turn and the
// level change, on a synthetic sprite sheet whose every region has colours
// of its own, so a wrong source rectangle, offset or raster operation shows.
#include "puzzles/Razid.h"
#include "support/FakeShell.h"
#include "support/Show.h"
#include "support/SyntheticSheet.h"

#include <QtTest>

using namespace quirlo;
using namespace quirlo::razid;
using test::FakeShell;
using test::show;
using test::showRects;

namespace {

// These are the only colours, besides the sheet's own, that checkArea accepts: white on the board
// for guide lines and silver in the panel for pattern lines.
constexpr QRgb kWhite = 0xffffffffu;
constexpr QRgb kSilver = 0xffc0c0c0u;

// The colour follows the low seven bits of x and y, so a copy shifted by fewer than 128 pixels
// mismatches. Its red is at most 0x7f, while panelAt's red is at least 0x80, so the two regions
// never share a colour.
QRgb backgroundAt(int x, int y) { return qRgb(x & 0x7f, y & 0x7f, 0x20); }
QRgb panelAt(int x, int y) { return qRgb(0x80 | (y & 0x3f), x & 0x3f, 0x40); }
// Lopsided outlines: a mirrored or shifted copy does not match.
bool insideDisc(int u, int v) { return (u - 12) * (u - 12) + (v - 12) * (v - 12) <= 120 && !(u < 9 && v < 9); }
// The small outline is a disc of radius squared 30 about (6, 6), with its top-left 4 x 4 corner
// cut away.
bool insideSmall(int u, int v) { return (u - 6) * (u - 6) + (v - 6) * (v - 6) <= 30 && !(u < 4 && v < 4); }
// Red follows the sprite row, green the variant and blue u + v, so a wrong row, variant or offset
// shows. u + v is at most 48, so blue stays at or below 0xb0.
QRgb faceAt(int row, int variant, int u, int v) { return qRgb(0x90 + 0x10 * row, 0x40 + 0x30 * variant, 0x80 + u + v); }
// u + v is at most 22 in a 12-pixel sprite, so blue peaks at 0xf6 and never overflows a byte.
QRgb smallFaceAt(int row, int variant, int u, int v) { return qRgb(0x10 + 0x10 * row, 0xa0 + 0x18 * variant, 0xe0 + u + v); }
// Red 0xd0 + level tells the ten pictures apart, while green u and blue v pin the offset within
// the 40 x 41 picture.
QRgb levelPicAt(int level, int u, int v) { return qRgb(0xd0 + level, u, v); }

// Lays out the sheet the puzzle reads from. Columns below 333 are background and the rest panel.
// Full discs sit at (500 + 25 * variant, 25 * row) and small discs at (500 + 12 * variant, 175 +
// 12 * row), with masks for both. Level pictures of 40 x 41 sit in a column at x = 536 for levels
// 1 to 4 and at x = 576 for levels 5 to 10. For example, level 3 sits at (536, 232) and level 7 at
// (576, 82).
void drawSheet(Bitmap &sheet)
{
    test::startSheet(sheet, [](int x, int y) { return x < 333 ? backgroundAt(x, y) : panelAt(x, y); });
    for (int row = 0; row < 6; ++row)
        for (int variant = 0; variant < 3; ++variant) {
            test::drawSprite(sheet, QPoint(500 + 25 * variant, 25 * row), QSize(25, 25), insideDisc,
                             [=](int u, int v) { return faceAt(row, variant, u, v); });
            test::drawSprite(sheet, QPoint(500 + 12 * variant, 175 + 12 * row), QSize(12, 12), insideSmall,
                             [=](int u, int v) { return smallFaceAt(row, variant, u, v); });
        }
    test::drawMask(sheet, QPoint(500, 150), QSize(25, 25), insideDisc);
    test::drawMask(sheet, QPoint(500, 247), QSize(12, 12), insideSmall);
    for (int level = 1; level <= 10; ++level) {
        const QPoint at = level <= 4 ? QPoint(536, 150 + 41 * (level - 1)) : QPoint(576, 41 * (level - 5));
        for (int v = 0; v < 41; ++v)
            for (int u = 0; u < 40; ++u)
                sheet.setPixel(at.x() + u, at.y() + v, levelPicAt(level, u, v));
    }
}

// The 25 x 25 square that a full-size disc sprite covers at a place.
QRect discRect(int place) { return QRect(discX(place), discY(place), 25, 25); }

// Checks the whole playing area against a board: discs in their squares over
// the background and white guide lines, the panel with the pattern and the
// level picture. Returns the first fault, or "".
QString checkArea(const Bitmap &area, const Game &g, int level)
{
    // Only places 1 to discCount(level) carry discs, so squares of higher places must show
    // background.
    const int count = discCount(level);
    // The message carries the pixel, the kind of fault and the colour found, in hex.
    auto fault = [&](int x, int y, const char *what) {
        return QStringLiteral("(%1, %2) %3: %4").arg(x).arg(y).arg(QLatin1String(what)).arg(area.pixel(x, y), 8, 16);
    };
    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 333; ++x) {
            const QRgb got = area.pixel(x, y);
            bool onDisc = false;
            // A pixel inside a disc's lopsided outline must be that disc's face. The disc code
            // gives a colour, which g.colours maps to a sprite row, and a variant, compared at the
            // pixel's offset within the square.
            for (int p = 1; p <= count && !onDisc; ++p) {
                const QRect r = discRect(p);
                if (r.contains(x, y) && insideDisc(x - r.x(), y - r.y())) {
                    const DiscCode c = g.board[p];
                    if (got != faceAt(g.colours[colourOf(c)], variantOf(c), x - r.x(), y - r.y()))
                        return fault(x, y, "wrong face");
                    onDisc = true;
                }
            }
            // Outside every outline, including the cut-away corner of a disc's square, only the
            // background or a white guide line may show.
            if (!onDisc && got != backgroundAt(x, y) && got != kWhite)
                return fault(x, y, "neither background nor guide line");
        }
    // The panel shows this level's target pattern as small discs.
    const Pattern &want = pattern(g, level);
    for (int y = 0; y < 333; ++y)
        for (int x = 333; x < 500; ++x) {
            const QRgb got = area.pixel(x, y);
            // The block from (430, 270) to (469, 310) holds the level picture. For example, (431,
            // 271) must be levelPicAt(level, 1, 1).
            if (x >= 430 && x < 470 && y >= 270 && y < 311) {
                if (got != levelPicAt(level, x - 430, y - 270))
                    return fault(x, y, "level picture");
                continue;
            }
            bool onDisc = false;
            for (int p = 1; p <= count && !onDisc; ++p) {
                // A small disc sits at half the place's offset from (394, 94). Integer division
                // truncates toward zero, so a negative odd offset rounds toward the centre.
                const int left = 394 + kPlaceOffsets[p].dx / 2, top = 94 + kPlaceOffsets[p].dy / 2;
                if (QRect(left, top, 12, 12).contains(x, y) && insideSmall(x - left, y - top)) {
                    const DiscCode c = want[p];
                    if (got != smallFaceAt(g.colours[colourOf(c)], variantOf(c), x - left, y - top))
                        return fault(x, y, "wrong small face");
                    onDisc = true;
                }
            }
            // Outside the level picture and the small discs, only the panel or a silver pattern
            // line may show.
            if (!onDisc && got != panelAt(x, y) && got != kSilver)
                return fault(x, y, "neither panel nor pattern line");
        }
    // An empty string means every pixel matched.
    return {};
}

// QImage::copy makes a deep copy, so the snapshot keeps the pixels as they were when taken.
QImage snapshot(const Bitmap &b) { return b.image().copy(); }

} // namespace

class TestRazid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void paint_data();
    void paint();
    void turn_data();
    void turn();
    void pressTable_data();
    void pressTable();
    void statusAfterTheTurnAndSolve();
    void middleButtonChecksOnly();
    void setUpDrawsNothing();
    void changeLevel_data();
    void changeLevel();
    void setLevelForcesRange();
    void sheetSmallerThanRegions_data();
    void sheetSmallerThanRegions();

private:
    // Both are rebuilt by init before every test function.
    std::unique_ptr<FakeShell> shell;
    std::unique_ptr<Razid> game;
};

void TestRazid::init()
{
    // A width of 616 holds the level pictures for levels 5 to 10, which end at x = 615.
    shell = std::make_unique<FakeShell>(616, 333);
    drawSheet(shell->sheet);
    // Stale content in the shared composing bitmap must never show through.
    shell->work.fill(shell->work.rect(), qRgb(0, 200, 0));
    // Blue 200 matches neither backgroundAt nor panelAt, so any pixel that paint leaves untouched
    // fails checkArea.
    shell->area.fill(shell->area.rect(), qRgb(0, 0, 200));
    // Drops the records of the drawing above, so only the puzzle's own calls are counted.
    shell->clearRecords();
    game = std::make_unique<Razid>(*shell);
}

void TestRazid::paint_data()
{
    QTest::addColumn<int>("level");
    // The rows cover both layouts and the random level 10.
    QTest::newRow("small layout, level 1") << 1;
    QTest::newRow("small layout, faces, level 4") << 4;
    QTest::newRow("large layout, level 5") << 5;
    QTest::newRow("random pattern, level 10") << 10;
}

void TestRazid::paint()
{
    QFETCH(int, level);
    game->setLevel(level);
    game->PuzzleSetUp();
    game->PuzzlePaint();
    const QString fault = checkArea(shell->area, game->game(), level);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Guide lines of the layout only: 7-8 runs in the small layout alone
    // and crosses (234, 204) between the two discs; 18-7 is in both.
    const bool small = level <= 4;
    // White at (234, 204) must appear exactly when the layout is small.
    QCOMPARE(shell->area.pixel(234, 204) == kWhite, small);
    for (int y = 160; y < 175; ++y)
        QCOMPARE(shell->area.pixel(244, y), kWhite);
    // The outer places show no disc in the small layout.
    const QRect outer = discRect(23);
    QCOMPARE(shell->area.pixel(outer.center().x(), outer.center().y()) == backgroundAt(outer.center().x(), outer.center().y()),
             small);
    // The pattern picture's line 18-7 at half scale, silver.
    QCOMPARE(shell->area.pixel(437, 100), kSilver);
}

void TestRazid::turn_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ring");
    QTest::addColumn<int>("button");
    // The rows cover inner and outer rings, both layouts and both turning buttons.
    QTest::newRow("ring 0 left") << 1 << 0 << int(mbLeft);
    QTest::newRow("ring 1 right") << 2 << 1 << int(mbRight);
    QTest::newRow("ring 12 left") << 4 << 12 << int(mbLeft);
    QTest::newRow("ring 21 right") << 6 << 21 << int(mbRight);
    QTest::newRow("ring 34 left") << 10 << 34 << int(mbLeft);
}

void TestRazid::turn()
{
    QFETCH(int, level);
    QFETCH(int, ring);
    QFETCH(int, button);
    game->setLevel(level);
    game->PuzzleSetUp();
    game->PuzzlePaint();
    // The snapshot and start board serve as the reference for what the turn may change.
    const QImage before = snapshot(shell->area);
    const Board start = game->game().board;
    shell->clearRecords();

    // Every frame as it reaches the playing area.
    std::vector<QImage> frames;
    // The hook replaces the shell's own recording, so it pushes the rectangle itself and snapshots
    // each frame.
    shell->area.setChangeHook([&](const QRect &r) {
        shell->areaChanges.push_back(r);
        frames.push_back(snapshot(shell->area));
    });
    const Ring &r = kRingTable[ring];
    // A ring's hot spot is its offset from the board centre (170, 167).
    game->PuzzleMouseDown(170 + r.hot.dx, 167 + r.hot.dy, button);

    Board expected = start;
    // A right press turns the ring forward and a left press backward.
    if (button == mbRight)
        turnForward(expected, ring);
    else
        turnBackward(expected, ring);
    QCOMPARE(show(game->game().board), show(expected));
    // One sound effect, numbered 4, plays per turn, with four delays summing to 160.
    QCOMPARE(show(shell->effects), QStringLiteral("4"));
    QCOMPARE(shell->delayCalls, 4);
    QCOMPARE(shell->delayTotal, std::uint64_t(160));

    // Four blocks, each the bounding rectangle of the ring's discs.
    QRect bounds;
    for (int k = 0; k < r.length; ++k)
        bounds |= discRect(r.places[k]);
    // The four area updates, one per frame, must each be exactly that union.
    QCOMPARE(showRects(shell->areaChanges), showRects(std::vector<QRect>(4, bounds)));
    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 500; ++x)
            if (!bounds.contains(x, y) && frames.back().pixel(x, y) != before.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(x).arg(y)));

    // Half way, the disc of the ring's first place sits half way to its neighbour.
    const int p1 = r.places[0];
    // Forward moves the first place's disc toward places[1] and backward toward the last place.
    // For ring 1 turned by a right press, place 1's disc heads for place 6.
    const int q = button == mbRight ? r.places[1] : r.places[r.length - 1];
    const QPoint mid(discX(p1) + (discX(q) - discX(p1)) / 2, discY(p1) + (discY(q) - discY(p1)) / 2);
    const DiscCode c = start[p1];
    // Frame index 1 is checked at offset (12, 15), a pixel inside the disc outline away from its
    // cut corner. ORing in 0xff000000 forces full alpha, so only the colour is compared.
    QCOMPARE(frames[1].pixel(mid.x() + 12, mid.y() + 15) | 0xff000000u,
             faceAt(game->game().colours[colourOf(c)], variantOf(c), 12, 15));

    // The last frame shows the new board as a fresh paint does.
    const QString fault = checkArea(shell->area, game->game(), level);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QImage after = snapshot(shell->area);
    game->PuzzlePaint();
    QVERIFY(after == snapshot(shell->area));
}

void TestRazid::pressTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("ring");    // turned, -1: none
    QTest::addColumn<int>("option");  // the button handed to the Option button, -1: none

    // Ring 3's hot spot is (197, 214). Offsets of plus or minus 10 on both axes hit it, while 11
    // on either axis misses.
    QTest::newRow("10 off ring 3, left") << 1 << 207 << 224 << int(mbLeft) << 3 << -1;
    QTest::newRow("10 off ring 3, right") << 1 << 187 << 204 << int(mbRight) << 3 << -1;
    QTest::newRow("11 off ring 3 in x") << 1 << 208 << 214 << int(mbLeft) << -1 << -1;
    QTest::newRow("11 off ring 3 in y") << 1 << 197 << 225 << int(mbLeft) << -1 << -1;
    // A press in the corner from (431, 271) to (499, 332) hands its button to the level button at
    // any level.
    QTest::newRow("corner (431, 271), left") << 1 << 431 << 271 << int(mbLeft) << -1 << int(mbLeft);
    QTest::newRow("corner (431, 271), right") << 7 << 431 << 271 << int(mbRight) << -1 << int(mbRight);
    QTest::newRow("far corner, middle") << 5 << 499 << 332 << int(mbMiddle) << -1 << int(mbMiddle);
    // x = 430 and y = 270 lie just outside the press corner, although the level picture starts
    // drawing at those coordinates.
    QTest::newRow("x = 430 is the board") << 1 << 430 << 300 << int(mbLeft) << -1 << -1;
    QTest::newRow("y = 270 is the board") << 1 << 460 << 270 << int(mbLeft) << -1 << -1;
    QTest::newRow("on a disc, off the hot spots") << 1 << 204 << 187 << int(mbLeft) << -1 << -1;
    // The same pixel answers ring 13 only in the large layout, and ring 10 only in the small one.
    QTest::newRow("ring 13 silent in the small layout") << 2 << 264 << 167 << int(mbLeft) << -1 << -1;
    QTest::newRow("ring 13 in the large layout") << 5 << 264 << 167 << int(mbLeft) << 13 << -1;
    QTest::newRow("ring 36 silent in the small layout") << 3 << 264 << 136 << int(mbRight) << -1 << -1;
    QTest::newRow("ring 4 silent in the large layout") << 8 << 170 << 229 << int(mbLeft) << -1 << -1;
    QTest::newRow("ring 10 silent in the large layout") << 9 << 170 << 105 << int(mbRight) << -1 << -1;
    QTest::newRow("ring 10 in the small layout") << 4 << 170 << 105 << int(mbRight) << 10 << -1;
}

void TestRazid::pressTable()
{
    QFETCH(int, level);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(int, ring);
    QFETCH(int, option);

    game->setLevel(level);
    game->PuzzleSetUp();
    game->PuzzlePaint();
    const Board start = game->game().board;
    shell->clearRecords();

    game->PuzzleMouseDown(x, y, button);

    // show of an empty record gives an empty string, which matches the rows with no option button.
    QCOMPARE(show(shell->optionButtons), option < 0 ? QString() : QString::number(option));
    Board expected = start;
    if (ring >= 0 && button == mbRight)
        turnForward(expected, ring);
    else if (ring >= 0)
        turnBackward(expected, ring);
    QCOMPARE(show(game->game().board), show(expected));
    QCOMPARE(show(shell->effects), ring < 0 ? QString() : QStringLiteral("4"));
    QCOMPARE(shell->delayCalls, ring < 0 ? 0 : 4);
    // The status stays shuffled when nothing turns and becomes running after a turn. No row solves
    // the board, so solvedCalls stays 0.
    QCOMPARE(int(shell->gameStatus), ring < 0 ? int(gsShuffled) : int(gsRunning));
    if (ring < 0)
        QVERIFY(shell->areaChanges.empty());
    QCOMPARE(shell->solvedCalls, 0);
}

void TestRazid::statusAfterTheTurnAndSolve()
{
    game->setLevel(4);
    game->PuzzleSetUp();
    // The board starts one forward turn of ring 1 away from level 4's pattern.
    game->game().board = kLevelPatterns[4];
    turnForward(game->game().board, 1);   // one left press on ring 1 solves it
    game->PuzzlePaint();
    shell->clearRecords();

    // The status must still be "shuffled" while the discs glide.
    std::vector<int> statusPerFrame;
    shell->area.setChangeHook([&](const QRect &) { statusPerFrame.push_back(shell->gameStatus); });
    // (224, 167) is taken here as ring 1's hot spot, the ring the two left presses below turn
    // backward.
    const int hx = 170 + 54, hy = 167;
    // A right press moves the board two forward turns from the pattern.
    game->PuzzleMouseDown(hx, hy, mbRight);   // away from the pattern
    QCOMPARE(show(statusPerFrame), QStringLiteral("0 0 0 0"));
    QCOMPARE(int(shell->gameStatus), int(gsRunning));
    QCOMPARE(shell->solvedCalls, 0);
    game->PuzzleMouseDown(hx, hy, mbLeft);
    // Two backward turns return the board to the pattern, which triggers one solve.
    game->PuzzleMouseDown(hx, hy, mbLeft);   // solved
    QCOMPARE(shell->solvedCalls, 1);
    QCOMPARE(int(shell->gameStatus), int(gsSolved));

    // A solved board still turns and sounds; the status stays solved.
    game->PuzzleMouseDown(hx, hy, mbRight);
    QCOMPARE(int(shell->gameStatus), int(gsSolved));
    QCOMPARE(shell->solvedCalls, 1);
    // Every one of the four turns since clearRecords sounded once, including the one made after
    // the solve.
    QCOMPARE(show(shell->effects), QStringLiteral("4 4 4 4"));
}

void TestRazid::middleButtonChecksOnly()
{
    game->setLevel(2);
    game->PuzzleSetUp();
    game->game().board = kLevelPatterns[2];
    game->PuzzlePaint();
    shell->clearRecords();

    // On a hot spot a middle press only checks the board. It turns nothing, draws nothing and
    // waits for nothing, and the board equals the pattern, so one solve is reported.
    game->PuzzleMouseDown(170, 167, mbMiddle);   // ring 0's hot spot
    QCOMPARE(shell->solvedCalls, 1);
    QCOMPARE(show(game->game().board), show(kLevelPatterns[2]));
    QVERIFY(shell->effects.empty());
    QVERIFY(shell->areaChanges.empty());
    QCOMPARE(shell->delayCalls, 0);

    game->PuzzleMouseDown(100, 40, mbMiddle);    // no hot spot: no check either
    QCOMPARE(shell->solvedCalls, 1);
}

void TestRazid::setUpDrawsNothing()
{
    game->setLevel(6);
    game->PuzzleSetUp();
    QVERIFY(shell->areaChanges.empty());
    // The draw counts are 2000 for the colour swaps (1000 pairs), 72 for the random pattern (two
    // per place) and 10000 for the shuffle (5000 pairs).
    QCOMPARE(int(shell->rng.calls.size()), 2000 + 72 + 10000);
    QCOMPARE(int(shell->gameStatus), int(gsShuffled));
    QCOMPARE(shell->solvedCalls, 0);
}

void TestRazid::changeLevel_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("to");
    QTest::newRow("left 4 -> 5") << 4 << int(mbLeft) << 5;
    // Level changes wrap around: a left press moves from 10 to 1, and a right press from 1 to 10.
    QTest::newRow("left 10 -> 1") << 10 << int(mbLeft) << 1;
    QTest::newRow("right 5 -> 4") << 5 << int(mbRight) << 4;
    QTest::newRow("right 1 -> 10") << 1 << int(mbRight) << 10;
    QTest::newRow("middle keeps 7") << 7 << int(mbMiddle) << 7;
}

void TestRazid::changeLevel()
{
    QFETCH(int, from);
    QFETCH(int, button);
    QFETCH(int, to);
    game->setLevel(from);
    game->PuzzleSetUp();
    const Board old = game->game().board;
    shell->gameStatus = gsRunning;   // the shell, not the puzzle, resets it
    shell->clearRecords();

    game->PuzzleChangeLevel(button);

    QCOMPARE(game->rmode, to);
    QCOMPARE(game->level(), to);
    // Changing the level reruns the whole set-up draw sequence exactly once.
    QCOMPARE(int(shell->rng.calls.size()), 2000 + 72 + 10000);
    // Draw 2072 is the first shuffle ring draw. It is taken from 13 rings in the small layout and
    // from 31 in the large one.
    QCOMPARE(shell->rng.calls[2072], to <= 4 ? 13 : 31);
    QVERIFY(game->game().board != old);
    // The new level is painted completely, with its own layout and level picture.
    const QString fault = checkArea(shell->area, game->game(), to);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(int(shell->gameStatus), int(gsRunning));
    // Changing the level plays no sound.
    QVERIFY(shell->effects.empty());
}

void TestRazid::setLevelForcesRange()
{
    // Out-of-range levels are clamped: 0 becomes 1 and 11 becomes 10.
    game->setLevel(0);
    QCOMPARE(game->rmode, 1);
    game->setLevel(11);
    QCOMPARE(game->rmode, 10);
    game->setLevel(7);
    QCOMPARE(game->level(), 7);
}

void TestRazid::sheetSmallerThanRegions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("100 x 100") << 100 << 100;
    // A 500 x 333 sheet holds the board and panel but no sprites, and a width of 560 cuts through
    // the level pictures that start at x = 536.
    QTest::newRow("board and panel only") << 500 << 333;
    QTest::newRow("no level pictures") << 560 << 200;
    QTest::newRow("a strip") << 616 << 10;
    QTest::newRow("empty") << 0 << 0;
}

// Sanitizers watch this one: a short sheet is drawn from as far as it goes.
void TestRazid::sheetSmallerThanRegions()
{
    QFETCH(int, width);
    QFETCH(int, height);
    FakeShell small(width, height);
    // A 0 x 0 sheet is null and cannot be filled.
    if (!small.sheet.isNull())
        small.sheet.fill(small.sheet.rect(), qRgb(90, 90, 90));
    Razid r(small);
    // Both layouts are exercised, and every playable ring is turned both ways.
    for (const int level : {1, 10}) {
        r.setLevel(level);
        r.PuzzleSetUp();
        r.PuzzlePaint();
        for (const std::int32_t ring : playableRings(level)) {
            const Ring &g = kRingTable[ring];
            r.PuzzleMouseDown(170 + g.hot.dx, 167 + g.hot.dy, mbLeft);
            r.PuzzleMouseDown(170 + g.hot.dx, 167 + g.hot.dy, mbRight);
        }
    }
    r.PuzzleNewShuffle();
    r.PuzzleChangeLevel(mbRight);
    // A right press from level 10 goes to level 9.
    QCOMPARE(r.rmode, 9);
    if (!small.sheet.isNull())
        QCOMPARE(small.area.pixel(0, 0), qRgb(90, 90, 90));
}

// Runs the tests inside a full application, as the bitmaps are drawn and read.
QTEST_MAIN(TestRazid)
#include "tst_razid.moc"
