// The play cycle over two fake puzzles: the start and its sheets, the
// clock, giving up, pause, switching games, the solve and its best time,
// a helped deal, the music's tick, the best-times keys, help and the time
// display.
#include "PlayCycleFixture.h"
#include "shell/play/Music.h"
#include "support/FakeMusicPlayer.h"

#include <vector>

using namespace quirlo;
using namespace quirlo::test;

class TestPlayCycle : public PlayCycleFixture {
    Q_OBJECT

private slots:
    void initTestCase() { sheets(); }
    void init() { fresh(); }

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
};

// A GUI application: the real puzzles paint, and DUREV writes its level as text.
QTEST_MAIN(TestPlayCycle)
#include "test_playcycle.moc"
