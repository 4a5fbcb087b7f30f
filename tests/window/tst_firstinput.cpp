// The first thing a player does, and only that, wakes work that waits for a
// hand on the game: a window being painted or entered is no such thing.
#include "window/FirstInput.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

using namespace quirlo;

class TstFirstInput : public QObject {
    Q_OBJECT
private slots:
    // Each row runs firstInputOnly once, driving the window with key clicks, mouse clicks or mouse
    // moves.
    void firstInputOnly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("key") << "key";
        QTest::newRow("press") << "press";
        QTest::newRow("move") << "move";
    }
    void firstInputOnly()
    {
        QFETCH(QString, how);
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QObject owner;
        int touched = 0;
        new FirstInput(qApp, &owner, [&] { ++touched; });
        // A repaint request and an Enter event come first; the 20 ms wait lets queued events be
        // delivered before checking that neither of them counted as input.
        window.update();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&window, &enter);
        QTest::qWait(20);
        QCOMPARE(touched, 0);
        for (int i = 0; i < 20; ++i) {
            if (how == "key")
                QTest::keyClick(&window, Qt::Key_A);
            else if (how == "press")
                QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10 + i, 10));
            else
                QTest::mouseMove(&window, QPoint(10 + i, 20));
            // Checked after every one of the 20 inputs: the count reaches 1 on the first and must
            // stay there, so the callback runs once however much input follows.
            QCOMPARE(touched, 1);
        }
    }

    void goesWithItsOwner()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int touched = 0;
        {
            // owner is destroyed at the end of this block, before the key press; touched staying 0
            // shows the callback no longer runs once its owner is gone.
            QObject owner;
            new FirstInput(qApp, &owner, [&] { ++touched; });
        }
        QTest::keyClick(&window, Qt::Key_A);
        QCOMPARE(touched, 0);
    }
};

QTEST_MAIN(TstFirstInput)
#include "tst_firstinput.moc"
