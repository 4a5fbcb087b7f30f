// The main window on a 1280 x 1024 screen (the offscreen platform's screen is
// set by the test's environment): 2x is the most whose window fits.
#include "shell/Main.h"
#include "window/WindowFit.h"
#include "window/Zoom.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace quirlo;

namespace {

QString dataDir()
{
    return QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).absolutePath() + QLatin1Char('/');
}

const QSize kBase(500, 366);

// The enabled state of the zoom menu's items, read once it is up, then closed.
struct MenuState {
    bool larger = false, smaller = false;
    QList<bool> sizes;   // 1x..4x
};
MenuState zoomMenuOf(TMainForm &form)
{
    MenuState state;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        QList<QAction *> items;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                items << a;
        // The zoom items come first; the preview and hint items follow them.
        if (items.size() >= 6) {
            state.larger = items[0]->isEnabled();
            state.smaller = items[1]->isEnabled();
            for (int i = 2; i < 6; ++i)
                state.sizes << items[i]->isEnabled();
            seen = true;
        }
        menu->close();
    });
    poll.start(10);
    auto *panel = form.findChild<QWidget *>(QStringLiteral("ToolPanel"));
    emit panel->customContextMenuRequested(QPoint(160, 16) * zoomFactor());
    if (!seen)
        qWarning("no zoom menu came up");
    return state;
}

void ctrl(TMainForm &form, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&form, key, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("quirlo.ini")); }
    Random rng{5};

    void store(const QString &name, const QString &value)
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("common"), name, value);
        s.sync();
    }
    QString stored(const QString &name)
    {
        SettingsStore s(ini());
        return s.readText(QStringLiteral("common"), name, {});
    }
    void showActive(TMainForm &form)
    {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

private slots:
    void init()
    {
        QFile::remove(ini());
        store(QStringLiteral("tongue"), QStringLiteral("0"));
    }

    void screenIsAsConfigured()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1280, 1024));
    }

    // First start: three quarters of the screen; later: the whole screen.
    void fittingZooms_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("opening");
        QTest::addColumn<int>("most");
        QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 4 << 4;
        QTest::newRow("2560 x 1440") << QSize(2560, 1440) << 2 << 3;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 2 << 2;
        QTest::newRow("1366 x 768") << QSize(1366, 768) << 1 << 2;
        QTest::newRow("1280 x 1024") << QSize(1280, 1024) << 1 << 2;
        QTest::newRow("smaller than 1x") << QSize(480, 320) << 1 << 1;
    }
    void fittingZooms()
    {
        QFETCH(QSize, screen);
        QFETCH(int, opening);
        QFETCH(int, most);
        const QSize frame(6, 32);
        QCOMPARE(openingZoom(kBase, frame, screen), opening);
        QCOMPARE(largestFittingZoom(kBase, frame, screen), most);
        // The frame counts: a screen just the size of the 2x client holds 1x only.
        QCOMPARE(largestFittingZoom(kBase, frame, kBase * 2), 1);
        QCOMPARE(largestFittingZoom(kBase, QSize(), kBase * 2), 2);
    }

    // Ctrl++ pressed on and on stops at 2x; the menu greys what would not
    // fit. A stored 4x opens at 2x and stays stored until the player zooms.
    void zoomStopsAtTheScreen()
    {
        store(QStringLiteral("zoom"), QStringLiteral("4"));
        {
            SettingsStore s(ini());
            TMainForm form(s, dataDir(), rng);
            QVERIFY(form.FormCreate());
            form.placeFromRecord();
            QCOMPARE(form.size(), kBase * 2);
            QCOMPARE(zoomFactor(), 2);
            showActive(form);
            ctrl(form, Qt::Key_Plus, 5);
            QCOMPARE(form.size(), kBase * 2);
            const MenuState menu = zoomMenuOf(form);
            QCOMPARE(menu.sizes, (QList<bool>{true, true, false, false}));
            QVERIFY(!menu.larger);
            QVERIFY(menu.smaller);
            QVERIFY(form.close());
        }
        QCOMPARE(stored(QStringLiteral("zoom")), QStringLiteral("4"));
        {
            SettingsStore s(ini());
            TMainForm form(s, dataDir(), rng);
            QVERIFY(form.FormCreate());
            showActive(form);
            ctrl(form, Qt::Key_Minus);
            QTRY_COMPARE(form.size(), kBase);
            QCOMPARE(zoomMenuOf(form).sizes, (QList<bool>{true, true, false, false}));
            ctrl(form, Qt::Key_Plus, 3);
            QTRY_COMPARE(form.size(), kBase * 2);
            QVERIFY(form.close());
        }
        QCOMPARE(stored(QStringLiteral("zoom")), QStringLiteral("2"));
    }

    // Maximised or full screen, the board shows at the largest zoom that
    // fits, centred on a dark surround, and presses land on it; restored,
    // the window is as it was. Several times over, with the zoom keys idle
    // while the window fills the screen.
    void maximiseAndRestore_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("maximised") << false;
        QTest::newRow("full screen") << true;
    }
    void maximiseAndRestore()
    {
        QFETCH(bool, fullScreen);
        const auto fill = [&](TMainForm &f) { fullScreen ? f.showFullScreen() : f.showMaximized(); };
        store(QStringLiteral("zoom"), QStringLiteral("1"));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        showActive(form);
        auto *box = form.findChild<QWidget *>(QStringLiteral("box"));
        for (int round = 0; round < 3; ++round) {
            fill(form);
            QTRY_VERIFY(form.size().width() > 1200);
            QCOMPARE(zoomFactor(), 2);
            const QPoint origin((form.width() - 1000) / 2, (form.height() - 732) / 2);
            QCOMPARE(box->geometry(), QRect(origin + QPoint(0, 66), QSize(1000, 666)));
            QCOMPARE(form.findChild<QWidget *>(QStringLiteral("ToolPanel"))->geometry(), QRect(origin, QSize(1000, 66)));
            QCOMPARE(form.button("ExitBtn")->geometry(), QRect(296, 8, 50, 50));
            ctrl(form, Qt::Key_Minus);
            QCOMPARE(zoomFactor(), 2);
            const MenuState menu = zoomMenuOf(form);
            QCOMPARE(menu.sizes, (QList<bool>{false, false, false, false}));
            QVERIFY(!menu.larger && !menu.smaller);

            const QImage shot = form.grab().toImage();
            QVERIFY2(qGray(shot.pixel(2, 2)) < 40, "no dark surround");
            QVERIFY2(qGray(shot.pixel(form.width() - 3, form.height() - 3)) < 40, "no dark surround");
            if (round == 0) {
                // The centre dial at 1x is (169, 169); here twice that from the box's corner.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2 * 169, 2 * 169));
                QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
            }

            form.showNormal();
            QTRY_COMPARE(form.size(), kBase);
            QCOMPARE(zoomFactor(), 1);
            QCOMPARE(box->geometry(), QRect(0, 33, 500, 333));
        }
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        // Closed while filling the screen: the player's zoom is saved, not the large one.
        fill(form);
        QTRY_COMPARE(zoomFactor(), 2);
        QVERIFY(form.close());
        QCOMPARE(stored(QStringLiteral("zoom")), QStringLiteral("1"));
    }

    // A first start picks for the screen and saves that; a zoom that is not
    // a number counts as none stored.
    void firstStartPicksForTheScreen_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::newRow("none") << QString();
        QTest::newRow("not a number") << QStringLiteral("big");
    }
    void firstStartPicksForTheScreen()
    {
        QFETCH(QString, zoom);
        if (!zoom.isNull())
            store(QStringLiteral("zoom"), zoom);
        {
            SettingsStore s(ini());
            TMainForm form(s, dataDir(), rng);
            QVERIFY(form.FormCreate());
            form.placeFromRecord();
            // 1000 x 732 is more than three quarters of 1280 wide.
            QCOMPARE(form.size(), kBase);
            QVERIFY(form.close());
        }
        QCOMPARE(stored(QStringLiteral("zoom")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_windowfit.moc"
