// Deal numbers and the fairness of the best-times list, through the play
// cycle as the window drives it.
#include "resources/Resources.h"
#include "support/PlayFakes.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quirlo;
using namespace quirlo::test;

namespace {

// Everything that makes a deal: the board, RODE's palette, RAZID's colours
// and the pattern of its random level.
std::vector<int> wholeDeal(const RealGames &real, int game)
{
    std::vector<int> v = real.board(game);
    if (game == 2) {
        const auto &p = static_cast<Dinker *>(real.cycle.puzzle(2))->palette();
        v.insert(v.end(), p.begin(), p.end());
    }
    if (game == 3) {
        const razid::Game &g = static_cast<Razid *>(real.cycle.puzzle(3))->game();
        v.insert(v.end(), g.colours.begin(), g.colours.end());
        v.insert(v.end(), g.randomPattern.begin(), g.randomPattern.end());
    }
    return v;
}

// The deal the rules make from a generator seeded with `seed`: the shuffle
// exactly as it drew from the program's source before deals had numbers.
std::vector<int> rulesDeal(int game, int level, int colours, std::uint32_t seed)
{
    Random r(seed);
    switch (game) {
    case 0: { durev::Board b{}; durev::shuffle(b, level, r); return {b.begin(), b.end()}; }
    case 1: { zeduzi::Board b{}; zeduzi::shuffle(b, level, r); return {b.begin(), b.end()}; }
    case 2: {
        rode::Board b{};
        rode::Palette p{};
        rode::shuffle(b, p, level, colours, r);
        std::vector<int> v;
        for (const auto &plate : b)
            v.insert(v.end(), plate.begin(), plate.end());
        v.insert(v.end(), p.begin(), p.end());
        return v;
    }
    default: {
        razid::Game g;
        razid::setUp(g, level, r);
        std::vector<int> v(g.board.begin(), g.board.end());
        v.insert(v.end(), g.colours.begin(), g.colours.end());
        v.insert(v.end(), g.randomPattern.begin(), g.randomPattern.end());
        return v;
    }
    }
}

// A puzzle that reports its presses as moves, solving on demand.
struct MovingPuzzle : FakePuzzle {
    using FakePuzzle::FakePuzzle;
    void PuzzleMouseDown(int x, int y, int button) override
    {
        FakePuzzle::PuzzleMouseDown(x, y, button);
        shell_.moveMade(Move{0, button});
    }
};

} // namespace

class TestDeals : public QObject {
    Q_OBJECT
    QTemporaryDir sheets, plain;
    FakeUi ui;
    Bitmap box{500, 333}, timbox{77, 20}, digits;

private slots:
    void initTestCase() { digits.assign(resourceBitmap(rbDigitStrip)); }

    // The same number, puzzle, level and colours give the same deal in any
    // run, whatever was dealt before, and it is the deal today's shuffle
    // makes from a generator seeded with that number.
    void sameNumberSameDeal_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("colours");
        QTest::addColumn<uint>("number");
        const struct { int game, level, colours; } rows[] = {
            {0, 1, 0}, {0, 5, 0}, {0, 9, 0}, {1, 1, 0}, {1, 3, 0}, {1, 4, 0}, {2, 1, 1},
            {2, 2, 3}, {2, 4, 5}, {3, 1, 0}, {3, 6, 0}, {3, 10, 0},
        };
        for (const auto &r : rows)
            for (const uint number : {1u, 4711u, uint(kMaxDealNumber)})
                QTest::addRow("game%d-level%d-colours%d-%u", r.game, r.level, r.colours, number)
                    << r.game << r.level << r.colours << number;
    }
    void sameNumberSameDeal()
    {
        QFETCH(int, game);
        QFETCH(int, level);
        QFETCH(int, colours);
        QFETCH(uint, number);
        const QString dir = writeRealSheets(sheets);
        std::vector<int> deals[2];
        for (int run = 0; run < 2; ++run) {
            Random source(run == 0 ? 1 : 977);
            RealGames real(ui, source, box, timbox, digits, dir);
            real.cycle.setLevel(game, level);
            real.cycle.setSetting(game, colours);
            QString why;
            QVERIFY2(real.cycle.start(game, &why), qPrintable(why));
            for (int i = 0; i < run * 3; ++i)
                real.cycle.MixBtnClick();
            QVERIFY(real.cycle.PlayDeal(number));
            QCOMPARE(real.cycle.marks(game).deal, number);
            QVERIFY(real.cycle.marks(game).typed);
            deals[run] = wholeDeal(real, game);
        }
        QCOMPARE(deals[0], deals[1]);
        QCOMPARE(deals[0], rulesDeal(game, level, colours, number));
    }

    // A shuffle of the game's own draws its number from the program's source
    // first, then deals from it; the start, a new shuffle and a level change
    // alike, and each number comes back when typed in.
    void dealtNumbersComeFromTheSource()
    {
        const QString dir = writeRealSheets(sheets);
        Random source(2024), mirror(2024);
        RealGames real(ui, source, box, timbox, digits, dir);
        real.cycle.setLevel(3, 10);
        QString why;
        QVERIFY(real.cycle.start(3, &why));
        for (int step = 0; step < 4; ++step) {
            const std::uint32_t expected = drawDealNumber(mirror);
            QCOMPARE(real.cycle.marks(3).deal, expected);
            QVERIFY(!real.cycle.marks(3).typed);
            QCOMPARE(wholeDeal(real, 3), rulesDeal(3, real.cycle.level(3), 0, expected));
            if (step % 2)
                real.cycle.MixBtnClick();
            else
                real.cycle.OptionBtnMouseDown(mbMiddle);   // a new deal at the same level
        }
    }

    void refusedNumbersChangeNothing_data()
    {
        QTest::addColumn<uint>("number");
        QTest::newRow("zero") << 0u;
        QTest::newRow("past the last") << uint(kMaxDealNumber) + 1;
        QTest::newRow("all bits") << 0xffffffffu;
    }
    void refusedNumbersChangeNothing()
    {
        QFETCH(uint, number);
        const QString dir = writeRealSheets(sheets);
        Random source(5);
        RealGames real(ui, source, box, timbox, digits, dir);
        QString why;
        QVERIFY(real.cycle.start(0, &why));
        const auto before = wholeDeal(real, 0);
        const std::uint32_t deal = real.cycle.marks(0).deal;
        ui.giveUpAsked = 0;
        QVERIFY(!real.cycle.PlayDeal(number));
        QCOMPARE(wholeDeal(real, 0), before);
        QCOMPARE(real.cycle.marks(0).deal, deal);
        QCOMPARE(ui.giveUpAsked, 0);
    }

    // While the clock runs a typed deal asks to give up (once: the window
    // may have asked before it asked for the number); No keeps the deal.
    void typedDealWhileRunning()
    {
        Random source(6);
        RealGames real(ui, source, box, timbox, digits, writeRealSheets(sheets));
        QString why;
        QVERIFY(real.cycle.start(0, &why));
        const QPoint at = RealGames::pressPoint(0, 2);
        real.cycle.boxMouseDown(0, at.x(), at.y());
        const auto running = wholeDeal(real, 0);
        ui.giveUpAsked = 0;
        ui.giveUpAnswer = false;
        QVERIFY(!real.cycle.PlayDeal(4711));
        QCOMPARE(ui.giveUpAsked, 1);
        QCOMPARE(wholeDeal(real, 0), running);
        QCOMPARE(real.cycle.status(), std::uint8_t(gsRunning));
        QVERIFY(real.cycle.PlayDeal(4711, true));
        QCOMPARE(ui.giveUpAsked, 1);
        QCOMPARE(real.cycle.marks(0).deal, 4711u);
        QCOMPARE(real.cycle.status(), std::uint8_t(gsShuffled));
        ui.giveUpAnswer = true;
    }

    // Which solves enter the list (the list gets the clock) and which are
    // practice (time 0, a plain view), and the word the record keeps.
    void fairness_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QString>("word");
        // d: the game deals, t: a typed number, m: a move, r: restart, h: a hint,
        // u: undo, R: the deal carried over from an earlier run; s solves.
        QTest::newRow("dealt") << "dmms" << true << "counted";
        QTest::newRow("typed") << "tmms" << false << "typed";
        QTest::newRow("restart before the first move") << "drrms" << true << "counted";
        QTest::newRow("restart after the first move") << "dmrms" << false << "restarted";
        QTest::newRow("restart after a solve, replayed") << "dmsrms" << false << "restarted";
        QTest::newRow("helped") << "dmhms" << false << "helped";
        QTest::newRow("resumed") << "dmRms" << true << "counted";
        QTest::newRow("resumed after a hint") << "dhRms" << false << "helped";
        QTest::newRow("undone back to the deal, solved") << "dmums" << true << "counted";
        QTest::newRow("a new deal after a restart") << "dmrdms" << true << "counted";
    }
    void fairness()
    {
        QFETCH(QString, steps);
        QFETCH(bool, counts);
        QFETCH(QString, word);
        Random source(3);
        ui = FakeUi();
        PlayCycle cycle(ui, source, box, timbox, digits, writeRealSheets(plain));
        auto owned = std::make_unique<MovingPuzzle>(cycle);
        MovingPuzzle *p = owned.get();
        cycle.setPuzzle(0, std::move(owned));
        QString why;
        QVERIFY(cycle.start(0, &why));
        for (const QChar c : steps) {
            switch (c.toLatin1()) {
            case 'd': cycle.MixBtnClick(); break;
            case 't': QVERIFY(cycle.PlayDeal(4711)); break;
            case 'm': cycle.boxMouseDown(0, 5, 5); break;
            case 'r': cycle.Restart(); break;
            case 'h': cycle.markHelped(); break;
            case 'u': cycle.Undo(); break;
            case 'R': cycle.marks(0).resumed = true; break;
            case 's':
                cycle.GameClock[0] = 77;
                p->solveOnNextPress = true;
                cycle.boxMouseDown(0, 5, 5);
                p->solveOnNextPress = false;
                break;
            }
        }
        QVERIFY(!ui.bestTimes.empty());
        QCOMPARE(ui.bestTimes.back().second, counts ? 77 : 0);
        QCOMPARE(QString::fromLatin1(fairnessWord(quirlo::fairness(cycle.marks(0)))), word);
    }

    // The counts a record takes: moves (presses and redos), undos, restarts
    // and hints over all tries of one deal; a new deal starts from nothing.
    void marksCountTheDeal()
    {
        const QString dir = writeRealSheets(sheets);
        Random source(8);
        RealGames real(ui, source, box, timbox, digits, dir);
        QString why;
        QVERIFY(real.cycle.start(0, &why));
        const QPoint at = RealGames::pressPoint(0, 4);
        for (int i = 0; i < 3; ++i)
            real.cycle.boxMouseDown(0, at.x(), at.y());
        real.cycle.Undo();
        real.cycle.Undo();
        real.cycle.Redo();
        real.cycle.markHelped();
        real.cycle.Restart();
        real.cycle.boxMouseDown(1, at.x(), at.y());
        const DealMarks m = real.cycle.marks(0);
        QCOMPARE(m.moves, 5);
        QCOMPARE(m.undos, 2);
        QCOMPARE(m.restarts, 1);
        QCOMPARE(m.hints, 1);
        QVERIFY(m.restartedAfterMove);
        const std::uint32_t deal = m.deal;
        real.cycle.MixBtnClick();
        QCOMPARE(real.cycle.marks(0).moves, 0);
        QCOMPARE(real.cycle.marks(0).restarts, 0);
        QVERIFY(!real.cycle.marks(0).helped);
        QVERIFY(real.cycle.marks(0).deal != deal);
    }
};

QTEST_MAIN(TestDeals)
#include "test_deals.moc"
