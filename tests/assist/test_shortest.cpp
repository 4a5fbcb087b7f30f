// The shortest solution of a deal, worked out beside play: not before the
// deal's first move, from the board as dealt, and kept only for that deal.
#include "assist/Shortest.h"
#include "resources/Resources.h"
#include "solvers/Solvers.h"
#include "support/PlayFakes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quirlo;
using namespace quirlo::test;

class TestShortest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    FakeUi ui;
    // digits stays empty until initTestCase loads the digit strip into it; each RealGames then
    // gets box, timbox and digits.
    Bitmap box{500, 333}, timbox{77, 20}, digits;

    // Each call writes the sheets again into the one temporary folder the class keeps, and returns
    // what RealGames takes.
    QString sheets() { return writeRealSheets(dir); }

private slots:
    void initTestCase() { digits.assign(resourceBitmap(rbDigitStrip)); }

    // Game 0 is tried at levels 1 and 7, games 2 and 3 at level 1 only.
    void lengthOfTheDealtBoard_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("level");
        QTest::newRow("DUREV 1") << 0 << 1;
        QTest::newRow("DUREV 7") << 0 << 7;
        QTest::newRow("RODE 1") << 2 << 1;
        QTest::newRow("RAZID 1") << 3 << 1;
    }
    void lengthOfTheDealtBoard()
    {
        QFETCH(int, game);
        QFETCH(int, level);
        Random source(31);
        RealGames real(ui, source, box, timbox, digits, sheets());
        ShortestSolution shortest(real.cycle);
        QSignalSpy found(&shortest, &ShortestSolution::found);
        real.cycle.setLevel(game, level);
        QString why;
        QVERIFY(real.cycle.start(game, &why));
        // The board is copied before the first press changes it, because the shortest length must
        // come from the board as dealt.
        const HintBoard dealt = *HintBoard::of(*real.cycle.puzzle(game));
        // Untouched, nothing is solved.
        QCoreApplication::processEvents();
        // With events processed and no move made, no signal has come: solving waits for the deal's
        // first move.
        QCOMPARE(found.count(), 0);
        // -1 stands for no shortest length known yet.
        QCOMPARE(real.cycle.marks(game).shortest, -1);

        const QPoint at = RealGames::pressPoint(game, real.targets(game).front());
        real.cycle.boxMouseDown(0, at.x(), at.y());
        // Up to a minute for the solver to finish.
        QVERIFY(found.wait(60000));
        const solvers::Solution direct = dealt.solve({});
        QVERIFY(direct.shortest);
        QCOMPARE(real.cycle.marks(game).shortest, int(direct.moves.size()));
    }

    // A deal that ends before its solver does gets nothing of it; the next
    // deal gets its own.
    void aNewDealDropsTheOldAnswer()
    {
        Random source(32);
        RealGames real(ui, source, box, timbox, digits, sheets());
        ShortestSolution shortest(real.cycle);
        QSignalSpy found(&shortest, &ShortestSolution::found);
        QString why;
        QVERIFY(real.cycle.start(0, &why));
        const QPoint at = RealGames::pressPoint(0, 0);
        real.cycle.boxMouseDown(0, at.x(), at.y());
        // Answering yes lets Mix end the deal while the first press's solver may still be running.
        ui.giveUpAnswer = true;
        real.cycle.MixBtnClick();
        const HintBoard dealt = *HintBoard::of(*real.cycle.puzzle(0));
        real.cycle.boxMouseDown(0, at.x(), at.y());
        QVERIFY(found.wait(60000));
        // Exactly one signal: the ended deal's answer was dropped and only the new deal's came.
        QCOMPARE(found.count(), 1);
        QCOMPARE(real.cycle.marks(0).shortest, int(dealt.solve({}).moves.size()));
    }
};

QTEST_MAIN(TestShortest)
#include "test_shortest.moc"
