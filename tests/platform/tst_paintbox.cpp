/*
 * Tests PaintBox: mouse presses reach onMouseDown with a button number and widget coordinates,
 * onPaint redraws the canvas once per invalidation, and writes to the canvas of a shown box are
 * painted at once without returning to the event loop. Each test shows the box and waits for it to
 * be exposed before checking.
 */
#include "platform/graphics/PaintBox.h"
#include "support/PaintCounter.h"

#include <QtTest>

using namespace quirlo;

using test::PaintCounter;

class TstPaintBox : public QObject {
    Q_OBJECT
private slots:
    void mouseButtons_data();
    void mouseButtons();
    void paintsThroughOnPaint();
    void canvasWriteShowsAtOnce();
};

void TstPaintBox::mouseButtons_data()
{
    QTest::addColumn<Qt::MouseButton>("qtButton");
    QTest::addColumn<int>("button"); // -1: not passed on
    QTest::newRow("left") << Qt::LeftButton << 0;
    QTest::newRow("right") << Qt::RightButton << 1;
    QTest::newRow("middle") << Qt::MiddleButton << 2;
    QTest::newRow("back") << Qt::BackButton << -1;
}

void TstPaintBox::mouseButtons()
{
    QFETCH(Qt::MouseButton, qtButton);
    QFETCH(int, button);
    PaintBox box(50, 40);
    QList<QList<int>> presses;
    // Left, right and middle are passed on as 0, 1 and 2 with the press position unchanged; other
    // buttons are dropped.
    box.onMouseDown = [&](int b, int x, int y) { presses << QList<int>{b, x, y}; };
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mousePress(&box, qtButton, Qt::NoModifier, QPoint(12, 34));
    if (button < 0)
        QVERIFY(presses.isEmpty());
    else
        QCOMPARE(presses, (QList<QList<int>>{{button, 12, 34}}));
}

// onPaint runs once per invalidation, and its own drawing does not set off
// further paints.
void TstPaintBox::paintsThroughOnPaint()
{
    PaintBox box(30, 20);
    QCOMPARE(box.size(), QSize(30, 20));
    QCOMPARE(box.canvas().rect(), QRect(0, 0, 30, 20));
    int calls = 0;
    box.onPaint = [&] {
        ++calls;
        box.canvas().fill(box.canvas().rect(), 0xff00ff00);
        box.canvas().line(0, 0, 29, 0, 0xffff0000);
    };
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTRY_COMPARE(calls, 1);
    // The grabbed picture shows what onPaint drew, and the grabs leave calls at 1.
    QCOMPARE(box.grab().toImage().pixel(5, 5), QRgb(0xff00ff00));
    QCOMPARE(box.grab().toImage().pixel(5, 0), QRgb(0xffff0000));
    QCOMPARE(calls, 1);

    // An explicit invalidate runs onPaint once more.
    box.invalidate();
    QTRY_COMPARE(calls, 2);
}

// Animations block the event loop; each frame must reach the screen without it.
void TstPaintBox::canvasWriteShowsAtOnce()
{
    PaintBox box(30, 20);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Pending events from showing are handled first, so the counter sees only the paints caused by
    // canvas writes.
    QCoreApplication::processEvents();
    PaintCounter counter;
    box.installEventFilter(&counter);
    box.canvas().fill(QRect(2, 2, 5, 5), 0xff0000ff);
    QCOMPARE(counter.paints, 1);
    // A fill entirely outside the canvas changes no pixel, so no paint follows.
    box.canvas().fill(QRect(100, 100, 5, 5), 0xff0000ff); // changes nothing
    QCOMPARE(counter.paints, 1);

    // A hidden box is not painted when its canvas changes.
    box.hide();
    box.canvas().fill(QRect(2, 2, 5, 5), 0xffffffff);
    QCOMPARE(counter.paints, 1);
}

QTEST_MAIN(TstPaintBox)
#include "tst_paintbox.moc"
