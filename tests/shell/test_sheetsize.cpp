// A picture file that loads but is smaller than what its puzzle reads is
// refused as a damaged one: at start the program ends with the message, at a
// switch the message shows and the current puzzle stays.
#include "language/FileMessages.h"
#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "resources/Resources.h"
#include "shell/play/PlayCycle.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quirlo;

namespace {

// A ShellUi that shows nothing and answers every give-up question with yes. It collects failed
// sheet loads in failures and counts gameSelected calls, so messages can be checked without any
// window.
struct QuietUi : ShellUi {
    QStringList failures;
    int selected = 0;
    void setTimerEnabled(bool) override {}
    bool askGiveUp() override { return true; }
    void showPause() override {}
    void showSolved() override {}
    void showBestTimes(const QString &, std::int32_t) override {}
    void openHelp(const QString &) override {}
    void playEffect(int) override {}
    void delay(std::uint32_t) override {}
    void gameSelected() override { ++selected; }
    void sheetLoadFailed(const QString &m) override { failures << m; }
};

// Writes a one-colour BMP of exactly the given size; a failed save fails the test but returns only
// from this helper.
void writeSheet(const QString &path, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QVERIFY(img.save(path, "BMP"));
}

} // namespace

class TestSheetSize : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Random rng{5};
    // digits stays empty until initTestCase fills it from the built-in strip.
    Bitmap box{500, 333}, timbox{77, 20}, digits;

    // Builds a new cycle whose four slots hold the four games and whose picture files are looked
    // up in the temporary folder.
    std::unique_ptr<PlayCycle> makeCycle(QuietUi &ui)
    {
        auto cycle = std::make_unique<PlayCycle>(ui, rng, box, timbox, digits, dir.path() + QLatin1Char('/'));
        cycle->setPuzzle(0, std::make_unique<Durev>(*cycle));
        cycle->setPuzzle(1, std::make_unique<Zeduzi>(*cycle));
        cycle->setPuzzle(2, std::make_unique<Dinker>(*cycle));
        cycle->setPuzzle(3, std::make_unique<Razid>(*cycle));
        return cycle;
    }

private slots:
    void initTestCase() { digits.assign(resourceBitmap(rbDigitStrip)); }

    void smallSheetRefused_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QSize>("need");   // the furthest region the puzzle reads
        QTest::addColumn<bool>("atStart");
        // The smallest sheet each game accepts, in slot order; every game is tried both at start
        // and at a switch.
        const QSize needs[] = {{812, 333}, {545, 496}, {682, 375}, {616, 333}};
        const char *names[] = {"DUREV", "ZEDUZI", "RODE", "RAZID"};
        for (int g = 0; g < 4; ++g)
            for (const bool atStart : {true, false})
                QTest::addRow("%s at %s", names[g], atStart ? "start" : "a switch") << g << needs[g] << atStart;
    }

    void smallSheetRefused()
    {
        QFETCH(int, game);
        QFETCH(QSize, need);
        QFETCH(bool, atStart);
        const QString path = dir.filePath(PlayCycle::sheetFileName(game));
        // The next slot, wrapping 3 to 0, gets a sheet of its exact size so the switching case has
        // a working game to start from.
        const QString other = dir.filePath(PlayCycle::sheetFileName((game + 1) % 4));
        QuietUi ui;
        auto cycle = makeCycle(ui);
        QCOMPARE(cycle->puzzle(game)->sheetSize(), need);
        writeSheet(other, cycle->puzzle((game + 1) % 4)->sheetSize());

        // One pixel short either way is refused; the full size is taken.
        for (const QSize size : {need - QSize(1, 0), need - QSize(0, 1), need}) {
            const bool fits = size == need;
            writeSheet(path, size);
            QString why;
            // At start, a fresh cycle is used for each size, and the picture is read ahead and
            // offered as the program does. A refused sheet makes start fail, with the
            // damaged-picture text for that path.
            if (atStart) {
                QuietUi freshUi;
                auto fresh = makeCycle(freshUi);
                Bitmap ahead;
                QVERIFY(ahead.loadBmp(path));
                fresh->offerSheet(path, std::move(ahead));   // read ahead, as the program does
                QCOMPARE(fresh->start(game, &why), fits);
                if (fits) {
                    QCOMPARE(fresh->SpriteSheet().width(), size.width());
                    fresh->boxPaint();
                } else {
                    QCOMPARE(why, pictureFailureText(BmpFault::Incomplete, path));
                }
                // The start case ends here; the switching case below builds its own cycle.
                continue;
            }
            QuietUi switchUi;
            auto cycle2 = makeCycle(switchUi);
            QVERIFY(cycle2->start((game + 1) % 4, &why));
            const int otherWidth = cycle2->SpriteSheet().width();
            // A refused switch is tried twice. Each try must add one more message and leave the
            // other game and its sheet as they were.
            for (int twice = 0; twice < 2; ++twice) {
                cycle2->SelectGame(game);
                if (fits)
                    break;
                QCOMPARE(int(cycle2->GameIndex), (game + 1) % 4);
                QCOMPARE(cycle2->SpriteSheet().width(), otherWidth);
                QCOMPARE(switchUi.failures.size(), twice + 1);
                QCOMPARE(switchUi.failures.last(), pictureFailureText(BmpFault::Incomplete, path));
                cycle2->boxPaint();   // the current puzzle still draws from its own sheet
            }
            // A sheet of full size switches on the first try, with no message.
            if (fits) {
                QCOMPARE(int(cycle2->GameIndex), game);
                QVERIFY(switchUi.failures.isEmpty());
                cycle2->boxPaint();
            }
        }
    }
};

QTEST_MAIN(TestSheetSize)
#include "test_sheetsize.moc"
