// The play cycle with the real puzzles: undo and redo, restart, an undo
// that solves, what its watchers hear, and ZEDUZI's platforms stamped into
// its sheet at every visit.
#include "PlayCycleFixture.h"

#include <QFile>
#include <algorithm>
#include <random>
#include <vector>

using namespace quirlo;
using namespace quirlo::test;

class TestPlayCyclePuzzles : public PlayCycleFixture {
    Q_OBJECT

private slots:
    void initTestCase() { sheets(); }
    void init() { fresh(); }

    void undoRedo_data()
    {
        QTest::addColumn<int>("game");
        QTest::newRow("DUREV") << 0;
        QTest::newRow("ZEDUZI") << 1;
        QTest::newRow("RODE") << 2;
        QTest::newRow("RAZID") << 3;
    }

    // Turns, a visit to another puzzle, more turns; undo all gives the dealt
    // board back, each undo sounding like a press and never turning the clock
    // back; redo all gives the turned board; a turn after undo ends redo.
    void undoRedo()
    {
        QFETCH(int, game);
        const int other = (game + 1) % kGames;
        RealGames real(ui, rng, box, timbox, digits, realDir());
        PlayCycle &c = real.cycle;
        c.setLevel(0, 5);
        c.setLevel(3, 7);   // RAZID's large layout
        QString why;
        QVERIFY2(c.start(game, &why), qPrintable(why));
        c.boxPaint();
        const std::vector<int> dealt = real.board(game);
        std::mt19937 gen(static_cast<unsigned>(game) + 1);

        c.Undo();   // before the first move: nothing to take back
        QCOMPARE(real.board(game), dealt);
        real.playRandomly(game, 12, gen);
        c.SelectGame(other);
        real.playRandomly(other, 3, gen);
        c.SelectGame(game);
        c.boxPaint();
        real.playRandomly(game, 12, gen);
        c.TimerTimer();
        QCOMPARE(c.GameStatus[game], std::uint8_t(gsRunning));
        const std::vector<int> turned = real.board(game);
        QVERIFY(turned != dealt);

        ui.effects.clear();
        int undone = 0;
        for (std::int32_t clock = c.GameClock[game]; c.history(game).canUndo(); ++undone) {
            c.Undo();
            QVERIFY(c.GameClock[game] >= clock);
            clock = c.GameClock[game];
        }
        QCOMPARE(real.board(game), dealt);
        QCOMPARE(int(ui.effects.size()), undone);
        QVERIFY(std::all_of(ui.effects.begin(), ui.effects.end(), [game](int e) { return e == game + 1; }));
        c.Undo();
        QCOMPARE(real.board(game), dealt);

        while (c.history(game).canRedo())
            c.Redo();
        QCOMPARE(real.board(game), turned);

        c.Undo();
        c.Undo();
        const QPoint at = RealGames::pressPoint(game, real.targets(game).front());
        c.boxMouseDown(0, at.x(), at.y());
        QVERIFY(!c.history(game).canRedo());
        const std::vector<int> after = real.board(game);
        c.Redo();
        QCOMPARE(real.board(game), after);
        for (int i = 0; i < 3; ++i)
            c.Undo();
        for (int i = 0; i < 3; ++i)
            c.Redo();
        QCOMPARE(real.board(game), after);
    }

    void restart_data() { undoRedo_data(); }

    // Restart deals the board of the last shuffle again, clock 0 and shuffled,
    // after the give-up question while the clock runs; No changes nothing.
    void restart()
    {
        QFETCH(int, game);
        RealGames real(ui, rng, box, timbox, digits, realDir());
        PlayCycle &c = real.cycle;
        QString why;
        QVERIFY2(c.start(game, &why), qPrintable(why));
        c.MixBtnClick();   // the copy is taken at every shuffle, not only the first
        const std::vector<int> dealt = real.board(game);
        std::mt19937 gen(static_cast<unsigned>(game) + 11);
        while (real.board(game) == dealt || c.status() != gsRunning)
            real.playRandomly(game, 3, gen);
        c.TimerTimer();
        c.TimerTimer();
        const std::vector<int> turned = real.board(game);
        const std::int32_t clock = c.GameClock[game];

        ui.giveUpAsked = 0;
        ui.giveUpAnswer = false;
        c.Restart();
        QCOMPARE(ui.giveUpAsked, 1);
        QCOMPARE(real.board(game), turned);
        QCOMPARE(c.GameClock[game], clock);
        QCOMPARE(c.GameStatus[game], std::uint8_t(gsRunning));
        QVERIFY(c.history(game).canUndo());
        QVERIFY(ui.timerOn);

        ui.giveUpAnswer = true;
        box.fill(box.rect(), 0xff000000u);
        c.Restart();
        QCOMPARE(ui.giveUpAsked, 2);
        QCOMPARE(real.board(game), dealt);
        QCOMPARE(c.GameClock[game], 0);
        QCOMPARE(c.GameStatus[game], std::uint8_t(gsShuffled));
        QVERIFY(box.pixel(250, 160) != qRgb(0, 0, 0));   // painted again
        QVERIFY(!c.history(game).canUndo() && !c.history(game).canRedo());
        c.Undo();
        QCOMPARE(real.board(game), dealt);

        c.Restart();   // not running: no question
        QCOMPARE(ui.giveUpAsked, 2);
        QCOMPARE(real.board(game), dealt);
    }

    // An undo that solves the board solves it as a press would; a solved
    // deal is finished, so nothing is undone or redone after that.
    void undoIntoSolvedFinishesTheDeal()
    {
        RealGames real(ui, rng, box, timbox, digits, realDir());
        PlayCycle &c = real.cycle;
        c.setLevel(0, 1);   // at level 1 a click on dial 4 turns it alone
        QString why;
        QVERIFY2(c.start(0, &why), qPrintable(why));
        auto *durevGame = static_cast<Durev *>(c.puzzle(0));
        durevGame->setBoard(durev::solvedBoard());
        const QPoint at = RealGames::pressPoint(0, 4);
        c.boxMouseDown(0, at.x(), at.y());
        QCOMPARE(c.GameStatus[0], std::uint8_t(gsRunning));
        c.Undo();
        QCOMPARE(durevGame->board(), durev::solvedBoard());
        QCOMPARE(c.GameStatus[0], std::uint8_t(gsSolved));
        QCOMPARE(ui.solvedShown, 1);
        c.Redo();
        c.Undo();
        QCOMPARE(durevGame->board(), durev::solvedBoard());
        QCOMPARE(ui.solvedShown, 1);
    }

    // A watcher hears of every change to a deal in order, the deal that a new
    // one replaces while it still stands, a solve before the press that made it,
    // and nothing of a question answered No.
    void watchersHearEveryChange()
    {
        struct Log : PlayWatcher {
            PlayCycle *c = nullptr;
            QStringList seen;
            void changed(int game, Change change) override
            {
                static const char *const name[] = {"move", "undo", "redo", "restart", "switch", "setup", "dealt"};
                seen << QStringLiteral("%1 %2").arg(QLatin1String(name[int(change)])).arg(game);
            }
            void dealEnding(int game) override
            {
                seen << QStringLiteral("ending %1 status %2 moves %3")
                            .arg(game)
                            .arg(c->GameStatus[game])
                            .arg(c->history(game).canUndo() ? "some" : "none");
            }
            void solved(int game) override { seen << QStringLiteral("solved %1").arg(game); }
        } log;
        RealGames real(ui, rng, box, timbox, digits, realDir());
        PlayCycle &c = real.cycle;
        log.c = &c;
        c.setLevel(0, 1);   // at level 1 a click on dial 4 turns it alone
        QString why;
        QVERIFY2(c.start(0, &why), qPrintable(why));
        c.addWatcher(&log);
        const QPoint at = RealGames::pressPoint(0, 4);
        c.boxMouseDown(0, at.x(), at.y());
        c.Undo();
        c.Redo();
        ui.giveUpAnswer = false;
        c.MixBtnClick();
        c.Restart();
        ui.giveUpAnswer = true;
        c.MixBtnClick();
        c.SelectGame(1);
        c.SelectGame(0);
        static_cast<Durev *>(c.puzzle(0))->setBoard(durev::solvedBoard());
        c.boxMouseDown(1, at.x(), at.y());   // right button: turned back, solved
        c.boxMouseDown(0, at.x(), at.y());
        c.Restart();
        c.OptionBtnMouseDown(0);
        c.removeWatcher(&log);
        c.MixBtnClick();
        const QStringList expected = {
            "move 0", "undo 0", "redo 0",
            QStringLiteral("ending 0 status %1 moves some").arg(gsRunning), "dealt 0",
            "setup 1", "switch 1", "switch 0",
            "move 0", "solved 0", "move 0",
            "restart 0",
            QStringLiteral("ending 0 status %1 moves none").arg(gsShuffled), "dealt 0",
        };
        QCOMPARE(log.seen, expected);
    }

    // ZEDUZI stamps its platforms into the sheet it is lent; every visit
    // brings a fresh sheet from the file, and the first paint stamps again.
    void zeduziStampsEveryVisit()
    {
        QTemporaryDir own;
        QImage b2(545, 496, QImage::Format_RGB32);
        b2.fill(Qt::darkBlue);
        for (int y = 333; y < 473; ++y)
            for (int x = 0; x < 455; ++x)
                b2.setPixel(x, y, qRgb(200, 100 + (y - 333) / 35, 0));   // the tiles, one shade per level
        QVERIFY(b2.save(own.filePath(QStringLiteral("b2.bmp")), "BMP"));
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("b1.bmp")), own.filePath(QStringLiteral("b1.bmp"))));
        PlayCycle c(ui, rng, box, timbox, digits, own.path() + QLatin1Char('/'));
        c.setPuzzle(0, std::make_unique<FakePuzzle>(c));
        c.setPuzzle(1, std::make_unique<Zeduzi>(c));
        c.setLevel(1, 2);
        QString why;
        QVERIFY2(c.start(0, &why), qPrintable(why));

        const QPoint seat0(190 + 17, 22 + 17);
        for (int visit = 0; visit < 2; ++visit) {
            c.SelectGame(1);
            QCOMPARE(c.GameIndex, std::uint8_t(1));
            QCOMPARE(c.SpriteSheet().pixel(seat0.x(), seat0.y()), qRgb(0, 0, 128));   // as loaded
            c.boxPaint();
            QCOMPARE(c.SpriteSheet().pixel(seat0.x(), seat0.y()), qRgb(200, 101, 0));  // level 2's tile
            QCOMPARE(box.pixel(192, 24), qRgb(200, 101, 0));   // the platform beside the ball
            c.SelectGame(0);
        }
    }
};

// A GUI application: the real puzzles paint, and DUREV writes its level as text.
QTEST_MAIN(TestPlayCyclePuzzles)
#include "test_playcycle_puzzles.moc"
