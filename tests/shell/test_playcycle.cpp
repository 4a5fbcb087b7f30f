#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "resources/Resources.h"
#include "shell/play/Music.h"
#include "shell/play/PlayCycle.h"
#include "support/FakeMusicPlayer.h"
#include "support/PlayFakes.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <random>
#include <vector>

using namespace quirlo;
using namespace quirlo::test;
using quirlo::test::FakeMusicPlayer;
using quirlo::test::FakeUi;
using quirlo::test::RealGames;

class TestPlayCycle : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Random rng{7};
    FakeUi ui;
    Bitmap box{500, 333}, timbox{77, 20}, digits;
    std::unique_ptr<PlayCycle> cycle;
    FakePuzzle *durev = nullptr, *zeduzi = nullptr;

    QTemporaryDir realSheets;
    // Four sheets large enough for every region the puzzles read.
    QString realDir() { return writeRealSheets(realSheets); }

    void writeSheet(const QString &name)
    {
        QImage img(812, 333, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(dir.filePath(name), "BMP"));
    }

private slots:
    void initTestCase()
    {
        writeSheet(QStringLiteral("b1.bmp"));
        writeSheet(QStringLiteral("b2.bmp"));
        digits.assign(resourceBitmap(rbDigitStrip));
        QCOMPARE(digits.width(), 121);
        QCOMPARE(digits.height(), 20);
    }

    void init()
    {
        ui = FakeUi();
        cycle = std::make_unique<PlayCycle>(ui, rng, box, timbox, digits, dir.path() + QLatin1Char('/'));
        auto d = std::make_unique<FakePuzzle>(*cycle);
        auto z = std::make_unique<FakePuzzle>(*cycle);
        durev = d.get();
        zeduzi = z.get();
        cycle->setPuzzle(0, std::move(d));
        cycle->setPuzzle(1, std::move(z));
        QString why;
        QVERIFY2(cycle->start(0, &why), qPrintable(why));
    }

    void startSetsUpOnlyTheCurrentGame()
    {
        QCOMPARE(durev->setUps, 1);
        QCOMPARE(zeduzi->setUps, 0);
        QCOMPARE(cycle->GameStatus[0], std::uint8_t(gsShuffled));
        for (int g = 1; g < 4; ++g)
            QCOMPARE(cycle->GameStatus[g], std::uint8_t(gsNotSetUp));
        QCOMPARE(cycle->WorkBitmap().width(), 666);
        QCOMPARE(cycle->WorkBitmap().height(), 333);
        QCOMPARE(cycle->SpriteSheet().width(), 812);
    }

    void startFailsOnMissingSheet()
    {
        PlayCycle other(ui, rng, box, timbox, digits, dir.path() + QStringLiteral("/nowhere/"));
        other.setPuzzle(0, std::make_unique<FakePuzzle>(other));
        QString why;
        QVERIFY(!other.start(0, &why));
        QVERIFY(why.contains(QStringLiteral("b1.bmp")));
    }

    // A sheet read ahead counts only for the very file the start would read.
    void startTakesASheetReadAhead()
    {
        const QString nowhere = dir.path() + QStringLiteral("/nowhere/");
        Bitmap ahead(40, 30);
        PlayCycle taken(ui, rng, box, timbox, digits, nowhere);
        taken.setPuzzle(0, std::make_unique<FakePuzzle>(taken));
        taken.offerSheet(nowhere + QStringLiteral("b1.bmp"), ahead);
        QString why;
        QVERIFY2(taken.start(0, &why), qPrintable(why));
        QCOMPARE(taken.SpriteSheet().width(), 40);

        PlayCycle otherGame(ui, rng, box, timbox, digits, nowhere);
        otherGame.setPuzzle(0, std::make_unique<FakePuzzle>(otherGame));
        otherGame.offerSheet(nowhere + QStringLiteral("b2.bmp"), ahead);
        QVERIFY(!otherGame.start(0, &why));
        QVERIFY(why.contains(QStringLiteral("b1.bmp")));
    }

    void firstMoveRunsTheClock()
    {
        cycle->TimerTimer();
        QCOMPARE(cycle->GameClock[0], 0);   // shuffled: the clock stands
        cycle->boxMouseDown(0, 10, 20);
        QCOMPARE(durev->presses.back(), QPoint(10, 20));
        QCOMPARE(cycle->GameStatus[0], std::uint8_t(gsRunning));
        cycle->TimerTimer();
        cycle->TimerTimer();
        QCOMPARE(cycle->GameClock[0], 2);
    }

    void giveUp_data()
    {
        QTest::addColumn<bool>("option");   // the Option button, else Mix
        QTest::addColumn<bool>("answer");
        QTest::newRow("mix, no") << false << false;
        QTest::newRow("mix, yes") << false << true;
        QTest::newRow("option, no") << true << false;
        QTest::newRow("option, yes") << true << true;
    }
    void giveUp()
    {
        QFETCH(bool, option);
        QFETCH(bool, answer);
        cycle->boxMouseDown(0, 1, 1);
        cycle->TimerTimer();
        const int position = durev->position;
        ui.giveUpAnswer = answer;
        // The question is asked with the clock stopped.
        bool timerDuringQuestion = true;
        ui.duringDialog = [&] { timerDuringQuestion = ui.timerOn; };
        if (option)
            cycle->OptionBtnMouseDown(1);
        else
            cycle->MixBtnClick();
        QCOMPARE(ui.giveUpAsked, 1);
        QVERIFY(!timerDuringQuestion);
        QVERIFY(ui.timerOn);
        if (answer) {
            QCOMPARE(cycle->GameStatus[0], std::uint8_t(gsShuffled));
            QCOMPARE(cycle->GameClock[0], 0);
            QVERIFY(durev->position != position);
            QCOMPARE(durev->lvl, option ? 9 : 1);
        } else {
            QCOMPARE(cycle->GameStatus[0], std::uint8_t(gsRunning));
            QCOMPARE(cycle->GameClock[0], 1);
            QCOMPARE(durev->position, position);
            QCOMPARE(durev->lvl, 1);
            QVERIFY(durev->levelButtons.empty());
        }
    }

    void mixWithoutRunningAsksNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("shuffled") << int(gsShuffled);
        QTest::newRow("solved") << int(gsSolved);
    }
    void mixWithoutRunningAsksNothing()
    {
        QFETCH(int, status);
        cycle->GameStatus[0] = std::uint8_t(status);
        cycle->GameClock[0] = 55;
        cycle->MixBtnClick();
        cycle->OptionBtnMouseDown(2);
        QCOMPARE(ui.giveUpAsked, 0);
        QCOMPARE(durev->shuffles, 2);
        QCOMPARE(durev->levelButtons, std::vector<int>{2});
        QCOMPARE(durev->lvl, 1);   // the middle button keeps the level
        QCOMPARE(cycle->GameClock[0], 0);
        QCOMPARE(cycle->GameStatus[0], std::uint8_t(gsShuffled));
    }

    void pauseOnlyWhileRunning()
    {
        cycle->PauseBtnClick();
        QCOMPARE(ui.pauses, 0);
        cycle->boxMouseDown(0, 1, 1);
        cycle->GameClock[0] = 42;
        bool timerDuringPause = true;
        ui.duringDialog = [&] {
            timerDuringPause = ui.timerOn;
            cycle->TimerTimer();   // a tick could not arrive; even if it did, nothing else changes
        };
        cycle->PauseBtnClick();
        QCOMPARE(ui.pauses, 1);
        QVERIFY(!timerDuringPause);
        QVERIFY(ui.timerOn);
        cycle->GameStatus[0] = gsSolved;
        cycle->PauseBtnClick();
        QCOMPARE(ui.pauses, 1);
    }

    void switchKeepsStatusAndClock()
    {
        cycle->boxMouseDown(0, 1, 1);
        for (int i = 0; i < 5; ++i)
            cycle->TimerTimer();
        const int position = durev->position;
        cycle->SelectGame(1);
        QCOMPARE(cycle->GameIndex, std::uint8_t(1));
        QCOMPARE(zeduzi->setUps, 1);
        QCOMPARE(cycle->GameStatus[1], std::uint8_t(gsShuffled));
        for (int i = 0; i < 7; ++i)
            cycle->TimerTimer();   // ZEDUZI is not running: no clock moves
        QCOMPARE(cycle->GameClock[0], 5);
        QCOMPARE(cycle->GameClock[1], 0);
        cycle->SelectGame(0);
        QCOMPARE(durev->setUps, 1);
        QCOMPARE(durev->position, position);
        QCOMPARE(cycle->GameStatus[0], std::uint8_t(gsRunning));
        cycle->TimerTimer();
        QCOMPARE(cycle->GameClock[0], 6);
        cycle->SelectGame(1);
        QCOMPARE(zeduzi->setUps, 1);   // set up once per run
        QCOMPARE(ui.selected, 3);
        cycle->SelectGame(1);          // the current game: nothing happens
        QCOMPARE(ui.selected, 3);
    }

    void switchToUnavailableOrBrokenGame()
    {
        cycle->SelectGame(2);   // no puzzle there
        QCOMPARE(cycle->GameIndex, std::uint8_t(0));
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("b2.bmp"))));
        cycle->SelectGame(1);
        writeSheet(QStringLiteral("b2.bmp"));
        QCOMPARE(cycle->GameIndex, std::uint8_t(0));
        QCOMPARE(ui.failures.size(), 1);
        QVERIFY(ui.failures.front().contains(QStringLiteral("b2.bmp")));
        QCOMPARE(zeduzi->setUps, 0);
        QCOMPARE(cycle->SpriteSheet().width(), 812);   // the old sheet is still there
    }

    void solvedOnlyOnce()
    {
        cycle->boxMouseDown(0, 1, 1);
        cycle->GameClock[0] = 123;
        durev->solveOnNextPress = true;
        cycle->boxMouseDown(0, 2, 2);
        cycle->boxMouseDown(0, 3, 3);
        cycle->PuzzleSolved();
        QCOMPARE(cycle->GameStatus[0], std::uint8_t(gsSolved));
        QCOMPARE(ui.effects, std::vector<int>{5});
        QCOMPARE(ui.solvedShown, 1);
        QCOMPARE(ui.bestTimes.size(), size_t(1));
        QCOMPARE(ui.bestTimes[0].first, QStringLiteral("glog01"));
        QCOMPARE(ui.bestTimes[0].second, 123);
        cycle->TimerTimer();
        QCOMPARE(cycle->GameClock[0], 123);   // solved: the clock stands
    }

    // A hint marks the deal: its solve shows the message and only views the
    // list; the mark belongs to that game's deal and goes with a new one.
    void helpedDealOnlyViewsTheList()
    {
        auto solveNow = [&](FakePuzzle *p) {
            p->solveOnNextPress = true;
            cycle->boxMouseDown(0, 5, 5);
            p->solveOnNextPress = false;
        };
        cycle->boxMouseDown(0, 1, 1);
        cycle->markHelped();
        cycle->markHelped();   // every later hint of the deal changes nothing
        cycle->GameClock[0] = 55;
        // Refusing to give up keeps the deal and its mark.
        ui.giveUpAnswer = false;
        cycle->MixBtnClick();
        cycle->OptionBtnMouseDown(0);
        QVERIFY(cycle->helped());
        // The other game's deal is not helped; coming back keeps the mark.
        cycle->SelectGame(1);
        QVERIFY(!cycle->helped());
        cycle->SelectGame(0);
        QVERIFY(cycle->helped());
        // A restart deals the same board again: what the hints showed still counts.
        ui.giveUpAnswer = true;
        cycle->Restart();
        QVERIFY(cycle->helped());
        cycle->GameClock[0] = 55;
        for (int i = 0; i < 20; ++i)
            cycle->boxMouseDown(0, 2, 2);
        solveNow(durev);
        QCOMPARE(ui.solvedShown, 1);
        QCOMPARE(ui.bestTimes.size(), size_t(1));
        QCOMPARE(ui.bestTimes[0], std::make_pair(QStringLiteral("glog01"), 0));
        QCOMPARE(cycle->GameClock[0], 55);   // the clock itself is left as it was

        // A new shuffle is a new deal: solved unhelped, it enters the list.
        cycle->MixBtnClick();
        QVERIFY(!cycle->helped());
        cycle->GameClock[0] = 40;
        solveNow(durev);
        QCOMPARE(ui.bestTimes.back(), std::make_pair(QStringLiteral("glog01"), 40));

        // A level change and a fresh start clear it too.
        cycle->markHelped();
        cycle->OptionBtnMouseDown(0);
        QVERIFY(!cycle->helped());
        cycle->markHelped();
        QString why;
        QVERIFY(cycle->start(0, &why));
        QVERIFY(!cycle->helped());
        cycle->markHelped();
        cycle->GameClock[0] = 12;
        solveNow(durev);
        QCOMPARE(ui.bestTimes.back(), std::make_pair(QStringLiteral("glog02"), 0));
        QCOMPARE(ui.solvedShown, 3);
    }

    void soundOffSolvesWithoutFanfare()
    {
        cycle->SoundOn = false;
        durev->solveOnNextPress = true;
        cycle->boxMouseDown(0, 1, 1);
        QCOMPARE(ui.solvedShown, 1);
        QCOMPARE(ui.bestTimes.size(), size_t(1));
        QVERIFY(ui.effects.empty());
        cycle->SoundOn = true;
        cycle->PlayEffect(1);
        QCOMPARE(ui.effects, std::vector<int>{1});
    }

    void tickKeepsTheMusicGoing()
    {
        QFile piece(dir.filePath(QStringLiteral("a.mid")));
        QVERIFY(piece.open(QIODevice::WriteOnly));
        piece.close();
        FakeMusicPlayer player;
        Music music(player, dir.path() + QLatin1Char('/'));
        QVERIFY(!cycle->musicWanted());   // no music attached
        cycle->setMusic(&music);
        music.search();
        QVERIFY(cycle->musicWanted());
        cycle->TimerTimer();   // the first tick starts the piece, with no game running
        QCOMPARE(player.calls, (QStringList{"open a.mid", "play"}));
        player.finish();
        cycle->boxMouseDown(0, 1, 1);
        cycle->TimerTimer();   // a piece that ended starts again; the clock counts too
        QCOMPARE(player.calls.size(), 3);
        QCOMPARE(cycle->GameClock[0], 1);
        music.down = false;
        music.MidiBtnClick();
        QVERIFY(!cycle->musicWanted());
        cycle->TimerTimer();
        QCOMPARE(player.calls.last(), QStringLiteral("pause"));
        cycle->setMusic(nullptr);
        QFile::remove(piece.fileName());
    }

    void scoreKeys_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("key");
        QTest::newRow("durev 1") << 0 << 1 << "glog01";
        QTest::newRow("durev 9") << 0 << 9 << "glog09";
        QTest::newRow("zeduzi 3") << 1 << 3 << "ham03";
        QTest::newRow("rode 4") << 2 << 4 << "rode04";
        QTest::newRow("razid 10") << 3 << 10 << "rond10";
    }
    void scoreKeys()
    {
        QFETCH(int, game);
        QFETCH(int, level);
        QFETCH(QString, key);
        cycle->setLevel(game, level);
        cycle->GameIndex = std::uint8_t(game);
        cycle->HighScoreBtnClick();
        QCOMPARE(ui.bestTimes.back(), std::make_pair(key, 0));
        QCOMPARE(ui.timerStops, 1);
        QVERIFY(ui.timerOn);
    }

    void helpTopicByLanguage()
    {
        cycle->HelpBtnClick(true);
        cycle->HelpBtnClick(false);
        QCOMPARE(ui.helpTopics, QStringList({"Das_Spiel", "The_game"}));
        QVERIFY(ui.timerOn);
    }

    // The six-digit display, compared with the dot matrix pixel by pixel.
    void timeDisplay_data()
    {
        QTest::addColumn<int>("clock");
        QTest::addColumn<QString>("shown");   // six cells, blank as ' '
        QTest::newRow("0") << 0 << "     0";
        QTest::newRow("7") << 7 << "     7";
        QTest::newRow("305") << 305 << "   305";
        QTest::newRow("100000") << 100000 << "100000";
        QTest::newRow("1234567 wraps") << 1234567 << "234567";
        QTest::newRow("1000003 wraps to leading blanks") << 1000003 << "     3";
    }
    void timeDisplay()
    {
        QFETCH(int, clock);
        QFETCH(QString, shown);
        static const char *const rows[11] = {
            ".##.#..##..##..##..##..#.##.", "..#..##.#.#...#...#...#...#.", ".##.#..#...#..#..#..#...####",
            ".##.#..#...#..#....##..#.##.", "#...#...#...#.#.####..#...#.", "#####...###....#...##..#.##.",
            ".##.#..##...###.#..##..#.##.", "####...#...#..#...#..#...#..", ".##.#..##..#.##.#..##..#.##.",
            ".##.#..##..#.###...##..#.##.", "............................"};
        timbox.fill(timbox.rect(), qRgb(9, 9, 9));
        cycle->GameClock[0] = clock;
        cycle->timboxPaint();
        for (int pos = 0; pos < 6; ++pos) {
            const QChar c = shown[pos];
            const char *dots = rows[c == QLatin1Char(' ') ? 10 : c.digitValue()];
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 11; ++x) {
                    QRgb want = qRgb(0, 0, 0);
                    if (x % 3 != 2 && y % 3 != 2 && x < 11 && y < 20)
                        want = dots[(y / 3) * 4 + x / 3] == '#' ? qRgb(0, 255, 0) : qRgb(0, 64, 0);
                    const QRgb got = timbox.pixel(13 * pos + x, y);
                    if (got != want)
                        QFAIL(qPrintable(QStringLiteral("cell %1 pixel (%2,%3): %4 instead of %5")
                                             .arg(pos).arg(x).arg(y).arg(got, 8, 16).arg(want, 8, 16)));
                }
            // The 2-pixel gaps between cells are left alone.
            if (pos < 5)
                QCOMPARE(timbox.pixel(13 * pos + 11, 5), qRgb(9, 9, 9));
        }
    }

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
QTEST_MAIN(TestPlayCycle)
#include "test_playcycle.moc"
