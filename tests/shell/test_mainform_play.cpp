// Play in the main window: presses on the board, the zoom that keeps them
// on their pixel, the time display's repaint and the timer that sleeps
// while nothing counts.
#include "MainFormFixture.h"
#include "support/PaintCounter.h"
#include "window/Zoom.h"

using namespace quirlo;
using namespace quirlo::test;

namespace {

// Like answerNextModal, but first notes whether the clock timer runs while
// the modal window is up.
void answerNextModalNotingTimer(const TMainForm &form, Qt::Key key, bool *timerWhileUp)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &form, key, timerWhileUp] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        poll->stop();
        *timerWhileUp = form.timerActive();
        QTest::keyClick(w, key);
        poll->deleteLater();
    });
    poll->start(10);
}

} // namespace

class TestMainFormPlay : public MainFormFixture {
    Q_OBJECT

private slots:
    void init() { fresh(); }

    void pressOnTheBoardPlays()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.show();   // without dialogs yet, the first activation shows nothing
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *box = form.findChild<QWidget *>(QStringLiteral("box"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(79, 79));
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        // The level zone around the number acts as the Option button, confirmation included.
        form.createDialogs();
        answerNextModal(Qt::Key_Escape);
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(440, 150));
        QCOMPARE(form.cycle().level(0), 1);
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        answerNextModal(Qt::Key_Return);
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(440, 150));
        QCOMPARE(form.cycle().level(0), 9);
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsShuffled));
        form.hide();
    }

    // At zoom 2 the window, toolbar and board are twice the size; a press
    // lands on the same board pixel as at 1x (the odd screen pixel too), and
    // a zoom change in the middle of a game leaves the game as it was.
    void zoomScalesAndMapsPresses()
    {
        auto boardAfterPress = [this](int zoom, QPoint at, QImage *board) {
            store(QStringLiteral("zoom"), QString::number(zoom));
            SettingsStore s(ini());
            Random random{11};
            TMainForm form(s, dataDir(), random);
            QVERIFY(form.FormCreate());
            QCOMPARE(form.size(), QSize(500, 366) * zoom);
            QCOMPARE(form.button("ExitBtn")->geometry(), QRect(QPoint(148, 4) * zoom, QSize(25, 25) * zoom));
            QCOMPARE(form.button("ExitBtn")->iconSize(), QSize(18, 18) * zoom);
            auto *box = form.findChild<PaintBox *>(QStringLiteral("box"));
            QCOMPARE(box->geometry(), QRect(QPoint(0, 33) * zoom, QSize(500, 333) * zoom));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTest::mouseClick(box, Qt::LeftButton, {}, at);
            QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
            *board = box->canvas().image().copy();

            form.setZoom(zoom == 1 ? 3 : 1);
            QCOMPARE(form.size(), QSize(500, 366) * (zoom == 1 ? 3 : 1));
            QCOMPARE(box->canvas().image(), *board);
            QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
            form.setZoom(9);
            QCOMPARE(zoomFactor(), 4);
            form.hide();
        };
        QImage at1, at2;
        boardAfterPress(1, QPoint(79, 79), &at1);
        boardAfterPress(2, QPoint(2 * 79 + 1, 2 * 79 + 1), &at2);
        QVERIFY(!at1.isNull());
        QCOMPARE(at2, at1);
    }

    void clockTickRepaintsTheTimeDisplayOnce()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("box")), Qt::LeftButton, {}, QPoint(79, 79));
        QCoreApplication::processEvents();
        auto *timbox = form.findChild<QWidget *>(QStringLiteral("timbox"));
        PaintCounter counter;
        timbox->installEventFilter(&counter);
        static_cast<ShellUi &>(form).setTimerEnabled(false);   // only the tick below, however slow the machine
        form.cycle().GameClock[0] = 111110;   // the tick changes all six digits
        form.cycle().TimerTimer();
        QCoreApplication::processEvents();
        QCOMPARE(form.cycle().GameClock[0], 111111);
        QCOMPARE(counter.paints, 1);
        timbox->removeEventFilter(&counter);
        form.hide();
    }

    // The timer wakes the program only while the clock counts or music is wanted.
    void timerRunsOnlyWhileNeeded()
    {
        store(QStringLiteral("music"), QStringLiteral("0"));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.timerActive());

        // The first move starts the count.
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("box")), Qt::LeftButton, {}, QPoint(79, 79));
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        QVERIFY(form.timerActive());
        QTRY_VERIFY_WITH_TIMEOUT(form.cycle().GameClock[0] >= 1, 2000);

        // Pause and the About box hold it while they are up.
        form.createDialogs();
        bool during = true;
        answerNextModalNotingTimer(form, Qt::Key_Return, &during);
        QTest::mouseClick(form.button("PauseBtn"), Qt::LeftButton);
        QVERIFY(!during);
        QVERIFY(form.timerActive());
        during = true;
        answerNextModalNotingTimer(form, Qt::Key_Escape, &during);
        QTest::mouseClick(form.button("InfoBtn"), Qt::LeftButton);
        QVERIFY(!during);
        QVERIFY(form.timerActive());

        // Solved: the clock stands and the timer sleeps. The solved message
        // comes first, then the best-times list offers the time a place.
        answerNextModal(Qt::Key_Return);
        answerNextModal(Qt::Key_Return);
        form.cycle().PuzzleSolved();
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsSolved));
        QVERIFY(!form.timerActive());

        // Music wanted keeps it going with the clock stopped; switched off, it sleeps.
        QToolButton *midi = form.button("MidiBtn");
        midi->setEnabled(true);
        QTest::mouseClick(midi, Qt::LeftButton);
        QVERIFY(midi->isChecked());
        QVERIFY(form.timerActive());
        QTest::mouseClick(midi, Qt::LeftButton);
        QVERIFY(!form.timerActive());

        // A new shuffle keeps it asleep until the next first move.
        form.cycle().MixBtnClick();
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsShuffled));
        QVERIFY(!form.timerActive());
        form.hide();
    }
};

QTEST_MAIN(TestMainFormPlay)
#include "test_mainform_play.moc"
