// RODE against a recording shell: the five operations, the move, the two
// animated turns and the drawing, on a synthetic sprite sheet whose regions
// each have their own colours, so a wrong source rectangle or raster
// operation shows at once.
#include "puzzles/Dinker.h"
#include "support/FakeShell.h"
#include "support/Show.h"
#include "support/SyntheticSheet.h"

#include <QSet>
#include <QtTest>
#include <functional>

using namespace quirlo;
using namespace quirlo::rode;
using test::FakeShell;
using test::show;
using test::showRects;

namespace {

constexpr QRgb kBlack = 0xff000000u, kWhite = 0xffffffffu;

bool inDisc(int u, int v, int cx, int cy, int r) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; }
QRgb backgroundAt(int x, int y) { return qRgb(x & 0xff, y & 0xff, 0x40 | (x >> 8)); }
// The plate leans to one side in each frame, so a wrong frame shows.
bool onPlate(int b, int u, int v) { return inDisc(u, v, 37 - b, 37, 32); }
QRgb plateAt(int b, int u, int v) { return qRgb(200, 40 * b + 2 * u, 2 * v); }
bool onButton(int u, int v) { return inDisc(u, v, 8, 8, 6); }
QRgb buttonAt(int k) { return qRgb(10 + 5 * k, 250 - 5 * k, 77); }
QRgb levelPicture(int l) { return qRgb(40 * l, 1, 2); }
QRgb colourPicture(int m) { return qRgb(3, 40 * m, 4); }

void drawSheet(Bitmap &sheet)
{
    test::startSheet(sheet, backgroundAt);
    for (int b = 0; b < 4; ++b) {
        const auto inside = [b](int u, int v) { return onPlate(b, u, v); };
        test::drawSprite(sheet, QPoint(500, 75 * b), QSize(75, 75), inside, [b](int u, int v) { return plateAt(b, u, v); });
        test::drawMask(sheet, QPoint(575, 75 * b), QSize(75, 75), inside);
    }
    // Swept area: every frame's plate, and clear of the neighbours (centres 71.7 apart).
    for (int v = 0; v < 75; ++v)
        for (int u = 0; u < 75; ++u) {
            bool swept = false;
            for (int b = 0; b < 4; ++b)
                swept = swept || onPlate(b, u, v);
            sheet.setPixel(500 + u, 300 + v, swept ? kWhite : kBlack);
            sheet.setPixel(575 + u, 300 + v, swept ? kBlack : kWhite);
        }
    for (int k = 0; k < kKinds; ++k)
        test::drawSprite(sheet, QPoint(650 + 16 * (k / 21), 16 * (k % 21)), QSize(16, 16), onButton,
                         [k](int, int) { return buttonAt(k); });
    test::drawMask(sheet, QPoint(0, 333), QSize(16, 16), onButton);
    for (int l = 1; l <= 4; ++l)
        sheet.fill(QRect(16 + 30 * (l - 1), 333, 30, 30), levelPicture(l));
    for (int m = 1; m <= 5; ++m)
        sheet.fill(QRect(136 + 20 * (m - 1), 333, 20, 30), colourPicture(m));
}

QRect square(int p) { return QRect(kPlateTable[p].x, kPlateTable[p].y, kSquare, kSquare); }

// Every plate's buttons different from each other, so every turn changes it.
Board distinctBoard()
{
    Board b{};
    for (int p = 1; p <= kPlates; ++p)
        for (int j = 0; j < kEdges; ++j)
            b[p][j] = (p + 7 * j) % kKinds;
    return b;
}

Board solvedBoard(int level)
{
    Board b{};
    int next = 0;
    for (auto &plate : b)
        plate.fill(-1);
    for (int p = 1; p <= plateCount(level); ++p)
        for (int j = 0; j < kEdges; ++j)
            if (b[p][j] < 0) {
                b[p][j] = next++ % kKinds;
                if (const int q = neighbour(p, j, level))
                    b[q][opposite(j)] = b[p][j];
            }
    return b;
}

// A shell with the synthetic sheet and a RODE on it, painted, records cleared.
struct Rig {
    FakeShell shell{682, 375};
    Dinker rode{shell};
    explicit Rig(int level = 1, const Board &board = distinctBoard())
    {
        drawSheet(shell.sheet);
        rode.setLevel(level);
        rode.setBoard(board);
        rode.PuzzlePaint();
        shell.clearRecords();
    }
};

int changedPlate(const Board &before, const Board &after)
{
    int changed = 0;
    for (int p = 1; p <= kPlates; ++p)
        if (before[p] != after[p]) {
            if (changed != 0)
                return -1;
            changed = p;
        }
    return changed;
}

// Passes everything on to a FakeShell and writes the order of events into
// `log`: E effect, D a block drawn on the playing area, C clock step, W wait,
// S solved.
class OrderShell final : public PuzzleServices {
public:
    explicit OrderShell(FakeShell &inner) : f(inner)
    {
        f.area.setChangeHook([this](const QRect &) {
            log += QLatin1Char('D');
            if (onDraw)
                onDraw();
        });
    }
    void PlayEffect(int e) override { log += QLatin1Char('E'); f.PlayEffect(e); }
    void Delay(std::uint32_t ms) override { log += QLatin1Char('W'); f.Delay(ms); }
    void PuzzleSolved() override { log += QLatin1Char('S'); f.PuzzleSolved(); }
    void timboxPaint() override { f.timboxPaint(); }
    void OptionBtnMouseDown(int b) override { f.OptionBtnMouseDown(b); }
    std::uint8_t status() const override { return f.status(); }
    void setStatus(std::uint8_t s) override { f.setStatus(s); }
    std::int32_t clock() const override { return f.clock(); }
    void addClock(std::int32_t u) override { log += QLatin1Char('C'); f.addClock(u); }
    RandomSource &random() override { return f.random(); }
    const Bitmap &SpriteSheet() const override { return f.SpriteSheet(); }
    Bitmap &StampableSheet() override { return f.StampableSheet(); }
    Bitmap &WorkBitmap() override { return f.WorkBitmap(); }
    Bitmap &box() override { return f.box(); }

    FakeShell &f;
    QString log;
    std::function<void()> onDraw;
};

} // namespace

class TestDinker : public QObject {
    Q_OBJECT
private slots:
    void press_data();
    void press();
    void levelChange();
    void turn_data();
    void turn();
    void turnOrder_data();
    void turnOrder();
    void paintComposesPlates();
    void smallSheetReadsNothingOutside();
    void plaqueShowsTheKindsInPlay_data();
    void plaqueShowsTheKindsInPlay();
};

// One table for where a press lands and what it does.
void TestDinker::press_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("turned");   // plate turned, 0 none
    QTest::addColumn<int>("status");   // afterwards, from shuffled
    QTest::addColumn<QString>("option");
    QTest::newRow("x + 10 of plate 1 misses") << 1 << 221 << 50 << int(mbLeft) << 0 << 0 << "";
    QTest::newRow("x + 11 hits plate 1") << 1 << 222 << 50 << int(mbLeft) << 1 << 1 << "";
    QTest::newRow("x + 64 hits plate 1") << 1 << 275 << 50 << int(mbRight) << 1 << 1 << "";
    QTest::newRow("x + 65 misses") << 1 << 276 << 50 << int(mbLeft) << 0 << 0 << "";
    QTest::newRow("y + 10 misses") << 1 << 240 << 30 << int(mbLeft) << 0 << 0 << "";
    QTest::newRow("y + 11 hits") << 1 << 240 << 31 << int(mbLeft) << 1 << 1 << "";
    QTest::newRow("level zone, left") << 1 << 450 << 300 << int(mbLeft) << 0 << 0 << "0";
    QTest::newRow("level zone, right") << 1 << 450 << 300 << int(mbRight) << 0 << 0 << "1";
    QTest::newRow("level zone, middle") << 1 << 421 << 329 << int(mbMiddle) << 0 << 0 << "2";
    QTest::newRow("beside the level zone") << 1 << 420 << 300 << int(mbLeft) << 0 << 0 << "";
    QTest::newRow("plate 11 is not in level 1") << 1 << 124 << 129 << int(mbLeft) << 0 << 0 << "";
    QTest::newRow("plate 11 in level 2") << 2 << 124 << 129 << int(mbLeft) << 11 << 1 << "";
    QTest::newRow("plate 22 in level 4") << 4 << 434 << 165 << int(mbRight) << 22 << 1 << "";
    QTest::newRow("plate 22 not in level 3") << 3 << 434 << 165 << int(mbRight) << 0 << 0 << "";
    QTest::newRow("middle on a plate starts the clock only") << 1 << 248 << 129 << int(mbMiddle) << 0 << 1 << "";
}

void TestDinker::press()
{
    QFETCH(int, level);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    QFETCH(int, turned);
    QFETCH(int, status);
    QFETCH(QString, option);
    Rig rig(level);
    const Board before = rig.rode.board();
    rig.rode.PuzzleMouseDown(x, y, button);
    QCOMPARE(changedPlate(before, rig.rode.board()), turned);
    QCOMPARE(int(rig.shell.gameStatus), status);
    QCOMPARE(show(rig.shell.optionButtons), option);
    QCOMPARE(show(rig.shell.effects), turned ? QStringLiteral("3") : QString());
    QCOMPARE(rig.shell.areaChanges.empty(), turned == 0);
    QCOMPARE(rig.shell.rng.calls.empty(), true);
    QCOMPARE(rig.rode.level(), level);
}

void TestDinker::levelChange()
{
    Rig rig;
    rig.rode.setSetting(3);
    QString levels;
    for (int i = 0; i < 5; ++i) {
        rig.rode.PuzzleChangeLevel(mbLeft);
        levels += QString::number(rig.rode.dmode);
        QCOMPARE(rig.rode.pmode, 3);
    }
    QCOMPARE(levels, QStringLiteral("23412"));

    rig.rode.setSetting(1);
    QString colours;
    for (int i = 0; i < 5; ++i) {
        rig.rode.PuzzleChangeLevel(mbRight);
        colours += QString::number(rig.rode.pmode);
        QCOMPARE(rig.rode.dmode, 2);
    }
    QCOMPARE(colours, QStringLiteral("23451"));

    // The middle button keeps both and deals anew, painted.
    const Board before = rig.rode.board();
    rig.shell.clearRecords();
    rig.rode.PuzzleChangeLevel(mbMiddle);
    QCOMPARE(rig.rode.dmode, 2);
    QCOMPARE(rig.rode.pmode, 1);
    QCOMPARE(rig.shell.rng.calls.front(), kKinds);
    QVERIFY(rig.rode.board() != before);
    QCOMPARE(rig.shell.areaChanges.front(), QRect(0, 0, 500, 333));
    for (int p = 1; p <= plateCount(2); ++p)
        for (const int k : rig.rode.board()[p])
            QVERIFY(k == rig.rode.palette()[0] || k == rig.rode.palette()[1]);
}

void TestDinker::turn_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("clockAdded");
    QTest::newRow("left, running") << int(mbLeft) << int(gsRunning) << 1;
    QTest::newRow("right, running") << int(mbRight) << int(gsRunning) << 1;
    QTest::newRow("left, first press starts the clock") << int(mbLeft) << int(gsShuffled) << 1;
    QTest::newRow("right on a solved board adds no time") << int(mbRight) << int(gsSolved) << 0;
}

void TestDinker::turn()
{
    QFETCH(int, button);
    QFETCH(int, status);
    QFETCH(int, clockAdded);
    const int p = 6;
    Rig rig(2);
    rig.shell.gameStatus = std::uint8_t(status);
    rig.shell.gameClock = 40;
    const QImage before = rig.shell.area.image().copy();
    Buttons expected = rig.rode.board()[p];
    rotate(expected, button == mbLeft ? 0 : 1);

    rig.rode.PuzzleMouseDown(square(p).center().x(), square(p).center().y(), button);

    QCOMPARE(show(rig.rode.board()[p]), show(expected));
    QCOMPARE(show(rig.shell.effects), QStringLiteral("3"));
    QCOMPARE(rig.shell.delayCalls, 3);
    QCOMPARE(rig.shell.delayTotal, std::uint64_t(90));
    QCOMPARE(rig.shell.gameClock, 40 + clockAdded);
    QCOMPARE(rig.shell.timboxPaints, clockAdded);
    QCOMPARE(rig.shell.solvedCalls, 0);
    // Four frames, each one block on the plate's square and nowhere else.
    QCOMPARE(showRects(rig.shell.areaChanges), showRects(QList<QRect>(4, square(p))));
    const QImage after = rig.shell.area.image();
    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 500; ++x)
            if (!square(p).contains(x, y) && after.pixel(x, y) != before.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 outside the plate changed").arg(x).arg(y)));

    // The result is what a fresh paint of the new board shows.
    Rig fresh(2, rig.rode.board());
    QVERIFY(after == fresh.shell.area.image());
}

// The sound first, the clock step at the middle frame, and the clockwise
// turn moves the buttons before its first frame.
void TestDinker::turnOrder_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("solvedAfter");
    QTest::newRow("left") << int(mbLeft) << false;
    QTest::newRow("right, solving") << int(mbRight) << true;
}

void TestDinker::turnOrder()
{
    QFETCH(int, button);
    QFETCH(bool, solvedAfter);
    const int p = 3;
    Board board = solvedBoard(1);
    // One sixth counter-clockwise from solved: the right button turns it back.
    rotate(board[p], 0);
    Rig rig(1, board);
    OrderShell order(rig.shell);
    Dinker rode(order);
    rode.setBoard(board);
    rig.shell.gameStatus = gsRunning;
    std::vector<Buttons> seen;
    order.onDraw = [&] { seen.push_back(rode.board()[p]); };

    rode.PuzzleMouseDown(square(p).center().x(), square(p).center().y(), button);

    QCOMPARE(order.log, solvedAfter ? QStringLiteral("EDWDCWDWDS") : QStringLiteral("EDWDCWDWD"));
    Buttons moved = board[p];
    rotate(moved, button == mbLeft ? 0 : 1);
    QCOMPARE(int(seen.size()), 4);
    QCOMPARE(show(seen.front()), show(button == mbLeft ? board[p] : moved));
    QCOMPARE(show(seen.back()), show(moved));
}

void TestDinker::paintComposesPlates()
{
    Board board = solvedBoard(4);
    Rig rig(1, board);
    rig.rode.setSetting(5);
    rig.rode.PuzzlePaint();
    const QImage area = rig.shell.area.image();
    QCOMPARE(area.pixel(441, 296), levelPicture(1));
    QCOMPARE(area.pixel(489, 324), colourPicture(5));
    for (int p = 1; p <= kPlates; ++p) {
        const QRect s = square(p);
        const bool drawn = p <= 10;
        // The plate's own ground, away from the buttons.
        QCOMPARE(area.pixel(s.x() + 37, s.y() + 37) == plateAt(0, 37, 37), drawn);
        for (int j = 0; j < kEdges; ++j) {
            const Offset o = kButtonOffset[0][j];
            const QRgb at = area.pixel(s.x() + 37 + o.dx, s.y() + 37 + o.dy);
            QCOMPARE(at == buttonAt(board[p][j]), drawn);
        }
    }
    // The corner of a square, outside the swept area, shows the background.
    QCOMPARE(area.pixel(212, 21), backgroundAt(212, 21));

    // Solved at level 1: turning a plate away and back reports it once more.
    rig.shell.gameStatus = gsRunning;
    rig.rode.TurnLeft(3);
    QCOMPARE(rig.shell.solvedCalls, 0);
    rig.rode.TurnRight(3);
    QCOMPARE(rig.shell.solvedCalls, 1);
    QCOMPARE(int(rig.shell.gameStatus), int(gsSolved));
}

// A sheet too small for its regions: nothing is read outside a bitmap (the
// sanitizers watch), the playing area simply keeps what it had there.
void TestDinker::smallSheetReadsNothingOutside()
{
    FakeShell shell(120, 90);
    Dinker rode(shell);
    rode.setLevel(4);
    rode.PuzzleSetUp();
    rode.PuzzlePaint();
    rode.PuzzleMouseDown(248, 129, mbLeft);
    rode.PuzzleMouseDown(248, 129, mbRight);
    QCOMPARE(shell.delayCalls, 6);
}

void TestDinker::plaqueShowsTheKindsInPlay_data()
{
    QTest::addColumn<int>("setting");
    for (int m = kMinColours; m <= kMaxColours; ++m)
        QTest::addRow("%d kinds", m + 1) << m;
}

// The colour plaque's studs are the kinds the deal uses, in palette order,
// each its button picture halved; the slots beyond the setting stay dark.
// Each new deal (its own palette) paints them anew; the picture's frame stays.
void TestDinker::plaqueShowsTheKindsInPlay()
{
    QFETCH(int, setting);
    Rig rig;
    rig.rode.setSetting(setting);
    QSet<QRgb> seenFirst;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        rig.shell.rng.reseed(seed);
        rig.rode.PuzzleNewShuffle();
        const QImage area = rig.shell.area.image();
        const Palette &palette = rig.rode.palette();
        QSet<QRgb> shown;
        for (int i = 0; i < 6; ++i) {
            // The middle of stud i: the button's middle, whole.
            const QRgb at = area.pixel(470 + 2 + 8 * (i % 2) + 4, 295 + 3 + 8 * (i / 2) + 4);
            if (i <= setting) {
                QCOMPARE(at, buttonAt(palette[i]));
                shown << at;
            } else {
                QCOMPARE(at, QRgb(0xff181e28u));
            }
        }
        QCOMPARE(int(shown.size()), setting + 1);
        seenFirst << area.pixel(470 + 6, 295 + 7);
        QCOMPARE(area.pixel(489, 324), colourPicture(setting));
    }
    QVERIFY(seenFirst.size() > 1);
}

QTEST_MAIN(TestDinker)
#include "tst_dinker.moc"
