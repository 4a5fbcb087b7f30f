// The record of play as the player makes it: which deals a run writes and
// what it keeps of them, the figures and the plot of the statistics window.
#include "record/PlayRecord.h"
#include "record/StatsWindow.h"
#include "record/TimePlot.h"
#include "resources/Resources.h"
#include "support/PlayFakes.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace quirlo;
using namespace quirlo::test;

namespace {

// After the base handling, every press also reports a move to the shell, so the record counts each
// press as a move.
struct MovingPuzzle : FakePuzzle {
    using FakePuzzle::FakePuzzle;
    void PuzzleMouseDown(int x, int y, int button) override
    {
        FakePuzzle::PuzzleMouseDown(x, y, button);
        shell_.moveMade(Move{0, button});
    }
};

// Builds a solved row; the kind is "counted" or "helped", following the flag.
DealRecord solve(std::int64_t when, std::int32_t clock, bool counted = true)
{
    DealRecord r;
    r.finishedMs = when;
    r.solved = true;
    r.clock = clock;
    r.counted = counted;
    r.kind = QString::fromLatin1(counted ? "counted" : "helped");
    return r;
}

} // namespace

class TestPlayRecord : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    FakeUi ui;
    // The box and time box bitmaps, and the digit strip, are handed to the cycle in init.
    Bitmap box{500, 333}, timbox{77, 20}, digits;
    // A fixed seed gives every test the same sequence of deals.
    Random source{17};
    std::unique_ptr<PlayCycle> cycle;
    // These pointers are non-owning; setPuzzle hands ownership to the cycle.
    MovingPuzzle *puzzles[2] = {};
    // record.now adds 1000 on each call, so the finishedMs values strictly increase.
    std::int64_t clockMs = 1'750'000'000'000;

    void press() { cycle->boxMouseDown(0, 5, 5); }
    // The puzzle is armed only around this one press, so later presses do not solve.
    void solveNow(std::int32_t clock)
    {
        cycle->GameClock[cycle->GameIndex] = clock;
        puzzles[cycle->GameIndex]->solveOnNextPress = true;
        press();
        puzzles[cycle->GameIndex]->solveOnNextPress = false;
    }

private slots:
    void initTestCase()
    {
        digits.assign(resourceBitmap(rbDigitStrip));
        for (int g = 0; g < 2; ++g) {
            // A plain 812 by 333 BMP sheet is saved per game under the name the cycle looks for,
            // so start can load both sheets.
            QImage img(812, 333, QImage::Format_RGB32);
            img.fill(Qt::darkCyan);
            QVERIFY(img.save(dir.filePath(PlayCycle::sheetFileName(g)), "BMP"));
        }
    }

    void init()
    {
        // A fresh FakeUi means best times and solved counts from one test do not carry into the
        // next.
        ui = FakeUi();
        // The directory path ends with a slash because the cycle uses it as a prefix for sheet
        // file names.
        cycle = std::make_unique<PlayCycle>(ui, source, box, timbox, digits, dir.path() + QLatin1Char('/'));
        for (int g = 0; g < 2; ++g) {
            auto p = std::make_unique<MovingPuzzle>(*cycle);
            puzzles[g] = p.get();
            cycle->setPuzzle(g, std::move(p));
        }
        QString why;
        QVERIFY(cycle->start(0, &why));
    }

    // A run as a player has it: each deal that ends is one row, in order,
    // and only deals that end are written.
    void aRunWritesTheDealsThatEnd()
    {
        QTemporaryDir data;
        RecordStore store(data.filePath(QStringLiteral("Quirlo.db")));
        PlayRecord record(*cycle, store);
        record.now = [this] { return clockMs += 1000; };

        // The deal number is read before any press, to compare with the first row.
        const std::uint32_t first = cycle->marks(0).deal;
        press();
        press();
        // Two presses plus the solving press give the three moves expected in row 0.
        solveNow(91);                          // 1: solved, counted
        cycle->Restart();
        press();
        solveNow(30);                          // 2: the replay, practice
        cycle->MixBtnClick();                  //    untouched: nothing
        cycle->MixBtnClick();
        // This press is the single move that row 2 keeps.
        press();
        cycle->SelectGame(1);                  //    a switch ends nothing
        press();
        cycle->SelectGame(0);
        const std::uint32_t givenUp = cycle->marks(0).deal;
        // Typing a deal number ends the current deal as given up, which writes row 2.
        QVERIFY(cycle->PlayDeal(4711));        // 3: given up by a typed number
        press();
        cycle->markHelped();
        solveNow(55);                          // 4: typed and helped

        const auto rows = store.readAll();
        // Exactly four rows are expected: deals never touched, and the game switches, add none.
        QCOMPARE(rows.size(), std::size_t(4));
        QCOMPARE(rows[0].deal, first);
        QVERIFY(rows[0].solved && rows[0].counted);
        QCOMPARE(rows[0].clock, 91);
        QCOMPARE(rows[0].moves, 3);
        QCOMPARE(rows[0].kind, QStringLiteral("counted"));
        QCOMPARE(rows[1].deal, first);
        QVERIFY(rows[1].solved && !rows[1].counted);
        QCOMPARE(rows[1].kind, QStringLiteral("restarted"));
        QCOMPARE(rows[1].restarts, 1);
        QCOMPARE(rows[1].moves, 5);
        QCOMPARE(rows[2].deal, givenUp);
        QVERIFY(!rows[2].solved && !rows[2].counted);
        QCOMPARE(rows[2].moves, 1);
        QCOMPARE(rows[3].deal, 4711u);
        QCOMPARE(rows[3].kind, QStringLiteral("typed"));
        QCOMPARE(rows[3].hints, 1);
        QVERIFY(rows[0].finishedMs < rows[3].finishedMs);
        // The best-times list took only the first solve's time.
        int listed = 0;
        // Only a time above zero counts as listed.
        for (const auto &[key, time] : ui.bestTimes)
            listed += time > 0;
        QCOMPARE(listed, 1);
    }

    // A store that cannot be written: play goes on, one message a run.
    void troubleToldOnce()
    {
        QTemporaryDir data;
        // A plain file named Zintar occupies the path the store needs as a directory, so every
        // write fails.
        QFile blocker(data.filePath(QStringLiteral("Zintar")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        RecordStore store(data.filePath(QStringLiteral("Zintar/Quirlo.db")));
        PlayRecord record(*cycle, store);
        QStringList told;
        record.onTrouble = [&told](const QString &m) { told << m; };
        for (int i = 0; i < 3; ++i) {
            press();
            solveNow(40 + i);
            cycle->MixBtnClick();
        }
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].contains(QStringLiteral("Quirlo.db")));
        // The solved notice is still shown for all three solves.
        QCOMPARE(ui.solvedShown, 3);
    }

    void figures()
    {
        std::vector<DealRecord> rows;
        const std::int32_t times[] = {100, 80, -1, 60, 90, -1, 50};   // -1: given up
        for (int i = 0; i < 7; ++i) {
            DealRecord r = solve(i * 1000, times[i]);
            r.solved = times[i] >= 0;
            r.counted = r.solved;
            r.hints = i == 4;
            r.shortest = i < 2 ? 10 : -1;
            r.moves = 12;
            rows.push_back(r);
        }
        rows.push_back(solve(9000, 20, false));   // practice: a run, not a time
        DealRecord rode = solve(9500, 70);
        rode.puzzle = 2;
        rode.colours = 3;
        rows.push_back(rode);
        // The second row, with puzzle 2 and colours 3, has a different key and becomes the second
        // stats entry.
        const auto stats = computeStats(rows);
        QCOMPARE(stats.size(), std::size_t(2));
        const GameStats &s = stats[0];
        // Played counts all eight rows; solved counts the five timed deals plus the practice run.
        QCOMPARE(s.played, 8);
        QCOMPARE(s.solved, 6);
        QCOMPARE(s.best, 50);
        // The counted times sorted are 50, 60, 80, 90 and 100, so the median is 80; their mean is
        // 380 / 5 = 76.
        QCOMPARE(s.median, 80);
        QCOMPARE(s.lastTenMean, 76.0);
        // From the end, the practice solve and the 50 make a run of two before the give-up; no
        // earlier run is longer.
        QCOMPARE(s.currentRun, 2);
        QCOMPARE(s.longestRun, 2);
        QCOMPARE(s.hints, 1);
        QCOMPARE(s.compared, 2);
        // Only the two rows with a shortest value are compared: 2 * 12 moves against 2 * 10
        // shortest.
        QCOMPARE(s.moves, 24);
        QCOMPARE(s.shortest, 20);
        QCOMPARE((stats[1].key), (GameKey{2, 1, 3}));
        // The running median over a window of 3 starts 100, median(100, 80) = 90, median(100, 80,
        // 60) = 80.
        QCOMPARE(runningMedian(s.solves, 3), (std::vector<std::int32_t>{100, 90, 80, 80, 60, -1}));
    }

    // The window shows the current game's figures and a plot of its solves,
    // the practice ones apart; a damaged file is told here, not at start.
    void windowAndPlot()
    {
        QTemporaryDir data;
        const QString path = data.filePath(QStringLiteral("Quirlo.db"));
        {
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(3000, 'x'));
        }
        RecordStore store(path);
        PlayRecord record(*cycle, store);
        // The reference function returns 75 for every pair, so the plot has a reference to draw.
        StatsWindow w(nullptr, record, store, [](int, int) { return 75; });
        w.load({0, 1, 0});
        // The damaged file is reported in the window's notice, which names the moved-aside copy;
        // no rows load.
        QVERIFY(w.notice()->isVisibleTo(&w));
        QVERIFY(w.notice()->text().contains(QStringLiteral("Quirlo.db.damaged-")));
        QCOMPARE(w.choice()->count(), 0);

        for (int i = 0; i < 12; ++i)
            QVERIFY(store.append(solve(1000 * i, 50 + 10 * (i % 4), i % 5 != 2)));
        w.load({0, 1, 0});
        QVERIFY(!w.notice()->isVisibleTo(&w));   // told once
        QCOMPARE(w.choice()->count(), 1);
        QVERIFY2(w.figuresText().contains(QStringLiteral("Played: 12")), qPrintable(w.figuresText()));
        QVERIFY(w.figuresText().contains(QStringLiteral("Best: 10.0 s")));
        w.resize(500, 400);
        w.grab();
        // Twelve points are drawn with practice included; hiding practice leaves ten.
        QCOMPARE(w.plot()->drawnPoints(), 12);
        QCOMPARE(w.plot()->drawnMedian(), 10);
        QVERIFY(w.plot()->drawnReference());
        w.plot()->setShowPractice(false);
        w.grab();
        QCOMPARE(w.plot()->drawnPoints(), 10);
    }
};

QTEST_MAIN(TestPlayRecord)
#include "test_playrecord.moc"
