/*
 * Drives Music with a fake player over a temporary folder of files and checks the exact calls the
 * player receives after a script of presses, ticks and piece endings. Pieces are the regular files
 * ending in .mid in any case, taken in name order regardless of case and wrapping round. Switching
 * off pauses; switching on stops and closes the current piece, then opens and plays the next.
 * After every step wanted() must equal enabled() and down.
 */
#include "shell/play/Music.h"
#include "support/FakeMusicPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <sys/stat.h>

using namespace quirlo;
using quirlo::test::FakeMusicPlayer;

class TstMusic : public QObject {
    Q_OBJECT
private slots:
    // A script of events after the start (a file named "|x" is a FIFO x): c = a press on the music button,
    // t = a clock tick, e = the playing piece comes to its end.
    void pressesAndTicks_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("onAtStart");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("calls");

        // notes.txt is not a piece, and the mixed case shows that both the extension and the order
        // ignore case: A.mid, b.mid, c.MID.
        const QStringList abc{QStringLiteral("c.MID"), QStringLiteral("A.mid"), QStringLiteral("b.mid"),
                              QStringLiteral("notes.txt")};
        QTest::newRow("one file restarts itself on every switch-on")
            << QStringList{"A.mid"} << true << "tcc"
            << QStringList{"open A.mid", "play", "pause", "stop", "close", "open A.mid", "play"};
        QTest::newRow("A, B, C in name order, wrapping to A")
            << abc << true << "tcccccc"
            << QStringList{"open A.mid", "play", "pause", "stop", "close", "open b.mid", "play",
                           "pause", "stop", "close", "open c.MID", "play", "pause", "stop", "close",
                           "open A.mid", "play"};
        // With music off at start, the first piece is opened but not played, and the first
        // switch-on already moves on to b.mid.
        QTest::newRow("off at start: A is loaded, the first switch-on plays B")
            << abc << false << "ttc" << QStringList{"open A.mid", "stop", "close", "open b.mid", "play"};
        QTest::newRow("no file: nothing to do") << QStringList{"notes.txt"} << true << "tctc" << QStringList{};
        // After the end, the next tick plays the same piece once more; the tick after that adds
        // nothing.
        QTest::newRow("the tick restarts a piece that ended")
            << QStringList{"A.mid"} << true << "ttett" << QStringList{"open A.mid", "play", "play"};
        QTest::newRow("paused music stays paused through the ticks")
            << QStringList{"A.mid"} << true << "tctte" << QStringList{"open A.mid", "play", "pause"};
        // Opening a FIFO would wait for a writer: only regular files count.
        QTest::newRow("FIFOs named like pieces are passed over")
            << QStringList{"|0-fifo.mid", "A.mid", "|zzz-fifo.mid"} << true << "tcc"
            << QStringList{"open A.mid", "play", "pause", "stop", "close", "open A.mid", "play"};
        QTest::newRow("only a FIFO: no music") << QStringList{"|0-fifo.mid"} << true << "tc" << QStringList{};
    }

    void pressesAndTicks()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, onAtStart);
        QFETCH(QString, script);
        QFETCH(QStringList, calls);

        QTemporaryDir dir;
        for (const QString &f : files) {
            if (f.startsWith(QLatin1Char('|'))) {
                QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(f.mid(1))).constData(), 0600), 0);
                continue;
            }
            // Opening for writing creates an empty file, which is enough because only a regular
            // file needs to exist.
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        FakeMusicPlayer player;
        Music music(player, dir.path() + QLatin1Char('/'));
        // down is set before search, as the button's state at start.
        music.down = onAtStart;
        music.search();
        // Music is expected only if some name that is not a FIFO ends in .mid, in any case.
        const bool found = std::any_of(files.begin(), files.end(), [](const QString &f) {
            return !f.startsWith(QLatin1Char('|')) && f.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive);
        });
        QCOMPARE(music.enabled(), found);
        for (QChar step : script) {
            if (step == QLatin1Char('c')) {
                // As the button does it: a disabled button keeps its state.
                if (music.enabled())
                    music.down = !music.down;
                music.MidiBtnClick();
            } else if (step == QLatin1Char('t')) {
                music.check();
            } else {
                player.finish();
            }
            QCOMPARE(music.wanted(), music.enabled() && music.down);
        }
        QCOMPARE(player.calls, calls);
        // With no piece the button is disabled, so the presses left down as it began.
        if (!found)
            QCOMPARE(music.down, onAtStart);
    }
};

QTEST_GUILESS_MAIN(TstMusic)
#include "tst_music.moc"
