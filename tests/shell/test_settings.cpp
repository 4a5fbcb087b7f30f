/*
 * Tests how settings are loaded, clamped and saved through SettingsStore on one ini file in a
 * temporary folder. It also tests parsing and writing the window's position record, placing the
 * window on a screen, and the wording of save failures. Most tests write through one store, sync
 * it, let it go, and then open a second store on the same path, so the load reads what reached the
 * file. Tests that set the global tongue put it back to -1 before their checks.
 */
#include "language/FileMessages.h"
#include "language/Language.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>

using namespace quirlo;

class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The one settings path used by every test, inside a temporary folder that lives as long as
    // the test object.
    QString ini() const { return dir.filePath(QStringLiteral("quirlo.ini")); }

private slots:
    // Runs before each test function and each data row, so every row starts with no stored
    // settings and sees only the one key it writes.
    void init() { QFile::remove(ini()); }

    void freshStartDefaults()
    {
        SettingsStore store(ini());
        const Settings s = loadSettings(store);
        QCOMPARE(s.tongue, -1);
        QCOMPARE(s.mode, 0);
        QCOMPARE(s.gmode, 1);
        QCOMPARE(s.hmode, 1);
        QCOMPARE(s.dmode, 1);
        QCOMPARE(s.pmode, 3);
        QCOMPARE(s.rmode, 1);
        QVERIFY(s.sound);
        QVERIFY(s.music);
        QCOMPARE(s.zoom, 1);
        QVERIFY(s.preview);
        QCOMPARE(s.guide, 0);
    }

    // Each row stores one raw text under Common and gives the value it must load. Numbers out of
    // range are clamped (gmode 1..9, pmode 2..5, rmode up to 10, zoom 1..4). Text that is no
    // number, or a number past 32 bits, falls back to the default instead, so 99999999999 gives
    // rmode 1, not 10. mode is loaded unchecked, any nonzero sound counts as on, and guide 99
    // loads as 15.
    void storedValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("loaded");
        QTest::newRow("gmode 12 clamps to 9") << "gmode" << "12" << 9;
        QTest::newRow("gmode 0 raises to 1") << "gmode" << "0" << 1;
        QTest::newRow("gmode 5 kept") << "gmode" << "5" << 5;
        QTest::newRow("pmode 1 raises to 2") << "pmode" << "1" << 2;
        QTest::newRow("pmode 40 lowers to 5") << "pmode" << "40" << 5;
        QTest::newRow("hmode not a number") << "hmode" << "vier" << 1;
        QTest::newRow("hmode empty") << "hmode" << "" << 1;
        QTest::newRow("dmode -3") << "dmode" << "-3" << 1;
        QTest::newRow("rmode 10 kept") << "rmode" << "10" << 10;
        QTest::newRow("rmode 11") << "rmode" << "11" << 10;
        QTest::newRow("rmode too big for 32 bits") << "rmode" << "99999999999" << 1;
        QTest::newRow("tongue 1") << "tongue" << "1" << 1;
        QTest::newRow("tongue garbage") << "tongue" << "de" << -1;
        QTest::newRow("mode out of range is kept") << "mode" << "7" << 7;
        QTest::newRow("sound 0") << "sound" << "0" << 0;
        QTest::newRow("sound 5 is on") << "sound" << "5" << 1;
        QTest::newRow("music garbage is on") << "music" << "x" << 1;
        QTest::newRow("zoom 3 kept") << "zoom" << "3" << 3;
        QTest::newRow("zoom 9 lowers to 4") << "zoom" << "9" << 4;
        QTest::newRow("zoom 0 raises to 1") << "zoom" << "0" << 1;
        QTest::newRow("preview 0") << "preview" << "0" << 0;
        QTest::newRow("preview garbage is on") << "preview" << "x" << 1;
        QTest::newRow("guide 5 kept") << "guide" << "5" << 5;
        QTest::newRow("guide beyond the four games") << "guide" << "99" << 15;
        QTest::newRow("guide garbage is none seen") << "guide" << "x" << 0;
    }
    // The first store is synced and destroyed inside the block before a second store is opened, so
    // the load goes through the file on disk.
    void storedValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(int, loaded);
        {
            SettingsStore store(ini());
            store.writeText(QStringLiteral("Common"), name, stored);
            store.sync();
        }
        SettingsStore store(ini());
        const Settings s = loadSettings(store);
        // Gathers every field under its key, with the bools as 0 or 1, so a single lookup serves
        // every row; a name missing from this map would read as 0.
        const QMap<QString, int> got{{"tongue", s.tongue}, {"mode", s.mode},   {"gmode", s.gmode},
                                     {"hmode", s.hmode},   {"dmode", s.dmode}, {"pmode", s.pmode},
                                     {"rmode", s.rmode},   {"sound", s.sound}, {"music", s.music},
                                     {"zoom", s.zoom},     {"preview", s.preview}, {"guide", s.guide}};
        QCOMPARE(got.value(name), loaded);
    }

    void saveAndLoadRoundTrip()
    {
        Settings s;
        s.tongue = 1;
        s.mode = 2;
        s.gmode = 9;
        s.hmode = 4;
        s.dmode = 3;
        s.pmode = 5;
        s.rmode = 10;
        s.sound = false;
        s.music = false;
        s.zoom = 4;
        s.preview = false;
        s.guide = 9;
        {
            SettingsStore store(ini());
            saveSettings(store, s);
            QVERIFY(store.sync());
        }
        SettingsStore store(ini());
        const Settings r = loadSettings(store);
        QCOMPARE(r.tongue, 1);
        QCOMPARE(r.mode, 2);
        QCOMPARE(r.gmode, 9);
        QCOMPARE(r.hmode, 4);
        QCOMPARE(r.dmode, 3);
        QCOMPARE(r.pmode, 5);
        QCOMPARE(r.rmode, 10);
        QVERIFY(!r.sound);
        QVERIFY(!r.music);
        QCOMPARE(r.zoom, 4);
        QVERIFY(!r.preview);
        QCOMPARE(r.guide, 9);
        // The lowercase "common" still finds the value written under "Common", because group names
        // match without regard to case. A false bool is stored as the text "0".
        QCOMPARE(store.readText(QStringLiteral("common"), QStringLiteral("sound"), {}), QStringLiteral("0"));
    }

    // Bytes that are not a valid settings file must still load to values inside their bounds, and
    // a save over them must leave a file that loads normally.
    void garbledFileLoadsDefaultsAndSavesClean()
    {
        {
            QFile f(ini());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The length is given explicitly because the text holds NUL bytes, where writing up to
            // the first NUL would stop short.
            f.write("\x01\xff[V1/common\ngmode===7\n\0\0binary\xfe junk", 38);
        }
        {
            SettingsStore store(ini());
            const Settings s = loadSettings(store);
            QVERIFY(s.gmode >= 1 && s.gmode <= 9);
            Settings clean;
            clean.gmode = 4;
            saveSettings(store, clean);
            store.sync();
        }
        SettingsStore store(ini());
        QCOMPARE(loadSettings(store).gmode, 4);
    }

    // A usable record has exactly seven comma-separated items, the first exactly "200". Items four
    // and five are the left and top corner, which may be negative. A blank before a later number
    // is accepted, a blank before the marker is not, and a non-number in the corner rejects the
    // record.
    void positionRecord_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("plain") << "200,0,1,120,80,628,475" << true << QPoint(120, 80);
        QTest::newRow("negative corner") << "200,0,1,-30,-10,478,385" << true << QPoint(-30, -10);
        QTest::newRow("wrong marker") << "201,0,1,120,80,628,475" << false << QPoint();
        QTest::newRow("six items") << "200,0,1,120,80,628" << false << QPoint();
        QTest::newRow("eight items") << "200,0,1,120,80,628,475,1" << false << QPoint();
        QTest::newRow("blanks around numbers") << "200,0,1, 120, 80,628,475" << true << QPoint(120, 80);
        QTest::newRow("marker with a blank") << " 200,0,1,120,80,628,475" << false << QPoint();
        QTest::newRow("not numbers") << "200,0,1,left,top,628,475" << false << QPoint();
        QTest::newRow("empty") << "" << false << QPoint();
    }
    void positionRecord()
    {
        QFETCH(QString, record);
        QFETCH(bool, usable);
        QFETCH(QPoint, corner);
        const auto p = parsePositionRecord(record);
        QCOMPARE(p.has_value(), usable);
        if (usable)
            QCOMPARE(*p, corner);
    }

    // A frame that would stick out is pushed back until its far edge meets the screen's. On 800 x
    // 600, x 1400 becomes 800 - 502 = 298 and y 900 becomes 600 - 390 = 210. Without a usable
    // record the frame is centred: on 1920 x 1080 that gives (1920 - 502) / 2 = 709 and (1080 -
    // 390) / 2 = 345, and on 800 x 600 it gives 149 and 105. A corner left of the screen moves to
    // 0.
    void placement_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        const QRect big(0, 0, 1920, 1080), small(0, 0, 800, 600);
        // Frame 502 x 390 throughout.
        QTest::newRow("kept") << "200,0,1,100,50,602,440" << big << QPoint(100, 50);
        QTest::newRow("off the right of a smaller screen") << "200,0,1,1400,50,1902,440" << small << QPoint(298, 50);
        QTest::newRow("below the bottom") << "200,0,1,100,900,602,1290" << small << QPoint(100, 210);
        QTest::newRow("both") << "200,0,1,1400,900,1902,1290" << small << QPoint(298, 210);
        QTest::newRow("bad marker centres") << "100,0,1,100,50,602,440" << big << QPoint(709, 345);
        QTest::newRow("no record centres") << "" << small << QPoint(149, 105);
        QTest::newRow("left of the screen comes back") << "200,0,1,-2000,50,-1498,440" << big << QPoint(0, 50);
    }
    void placement()
    {
        QFETCH(QString, record);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(placeWindow(parsePositionRecord(record), QSize(502, 390), screen), expected);
    }

    // Corners near the 32-bit limits, on a 1280 x 1024 screen: the sanitizer
    // build stops on any overflow, and the frame always lands wholly on screen.
    void placementNearLimits_data()
    {
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("left at INT_MAX") << QPoint(INT_MAX, 100);
        QTest::newRow("top at INT_MAX") << QPoint(100, INT_MAX);
        QTest::newRow("left at INT_MAX - 400") << QPoint(INT_MAX - 400, 100);
        QTest::newRow("both at INT_MIN") << QPoint(INT_MIN, INT_MIN);
        QTest::newRow("both at INT_MAX") << QPoint(INT_MAX, INT_MAX);
    }
    void placementNearLimits()
    {
        QFETCH(QPoint, corner);
        const QRect screen(0, 0, 1280, 1024);
        const QSize frame(502, 390);
        // The last two items stay 600,466 whatever the corner, so the record only has to parse,
        // not agree with its corner.
        const QString record = QStringLiteral("200,0,1,%1,%2,600,466").arg(corner.x()).arg(corner.y());
        const auto stored = parsePositionRecord(record);
        QVERIFY(stored);
        const QRect placed(placeWindow(stored, frame, screen), frame);
        QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
    }

    // "common" and "Common" are one group: both values load, one group is saved.
    void groupsDifferingInCase()
    {
        {
            QFile f(ini());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[V1]\ncommon\\gmode=5\nCommon\\sound=0\n");
        }
        {
            SettingsStore store(ini());
            const Settings s = loadSettings(store);
            QCOMPARE(s.gmode, 5);
            QVERIFY(!s.sound);
            saveSettings(store, s);
            QVERIFY(store.sync());
        }
        QFile f(ini());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QCOMPARE(text.count(QStringLiteral("gmode="), Qt::CaseInsensitive), 1);
        QVERIFY2(!text.contains(QStringLiteral("common\\")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Common\\gmode=5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Common\\sound=0")), qPrintable(text));
    }

    // A real failed save, worded in either language: the file, the reason, the end.
    void saveFailureWording_data()
    {
        // Each row picks the language and which obstacle is built. The reason is a fragment in
        // that language's wording, beginning inside the quoted path so it matches whatever the
        // temporary folder is called. Row three uses -1, meaning no language chosen, and expects
        // the English wording.
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("lockIsFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("lock folder, German") << 1 << true << "Quirlo.conf.lock“ ist ein Ordner; bitte lösche ihn.";
        QTest::newRow("lock folder, English") << 0 << true << "Quirlo.conf.lock\" is a folder; please remove it.";
        QTest::newRow("folder is a file, not chosen") << -1 << false << "Zintar\" is a file, not a folder.";
    }
    void saveFailureWording()
    {
        QFETCH(int, language);
        QFETCH(bool, lockIsFolder);
        QFETCH(QString, reason);
        const QString folder = dir.filePath(QStringLiteral("Zintar"));
        // Either a folder stands where the lock file must go, or a plain file stands where the
        // settings folder must be; either way the save cannot complete.
        if (lockIsFolder) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/Quirlo.conf.lock")));
        } else {
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        SettingsStore store(folder + QStringLiteral("/Quirlo.conf"));
        store.writeInteger(kCommon, QStringLiteral("gmode"), 2);
        // The write stays pending until sync, which is where the failure appears; lastError then
        // holds its reason.
        QVERIFY(!store.sync());
        // tongue is global, so it is set only for this one call and reset before any check. A
        // failing check returns at once and would otherwise leave later tests in the wrong
        // language.
        tongue = language;
        const QString text = saveFailureText(store.lastError());
        tongue = -1;
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder + QStringLiteral("/Quirlo.conf"))), qPrintable(text));
        QVERIFY2(text.endsWith(language == 1 ? QStringLiteral("Das Programm wird beendet.")
                                             : QStringLiteral("The program will end.")), qPrintable(text));
        // Removes whichever form was built, the folder tree or the plain file, so the next row
        // starts without it.
        QDir(folder).removeRecursively();
        QFile::remove(folder);
    }

    // Each reason the system gives has words of its own, in both languages.
    void reasonWording_data()
    {
        // kind travels as an int and is cast back, so the data table needs no registered metatype
        // for SaveError::Kind.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full, German") << int(SaveError::NoSpace) << 1 << "Der Datenträger mit „/cfg“ ist voll.";
        QTest::newRow("full, English") << int(SaveError::NoSpace) << 0 << "The disk holding \"/cfg\" is full.";
        QTest::newRow("read-only, German") << int(SaveError::ReadOnly) << 1
                                           << "„/cfg“ liegt auf einem schreibgeschützten Datenträger.";
        QTest::newRow("read-only, English") << int(SaveError::ReadOnly) << 0 << "\"/cfg\" is on a read-only disk.";
        QTest::newRow("permission, German") << int(SaveError::NoPermission) << 1 << "Keine Berechtigung, „/cfg“ zu schreiben.";
        QTest::newRow("permission, English") << int(SaveError::NoPermission) << 0 << "No permission to write \"/cfg\".";
        QTest::newRow("lock held, German") << int(SaveError::LockHeld) << 1
                                           << "Die Sperrdatei „/cfg“ hält ein laufendes Programm (process 42, quirlo)";
        QTest::newRow("lock held, English") << int(SaveError::LockHeld) << 0
                                            << "A running program holds the lock file \"/cfg\" (process 42, quirlo)";
    }
    void reasonWording()
    {
        QFETCH(int, kind);
        QFETCH(int, language);
        QFETCH(QString, reason);
        SaveError e;
        e.kind = SaveError::Kind(kind);
        e.file = QStringLiteral("/cfg/Quirlo.conf");
        e.path = QStringLiteral("/cfg");
        e.detail = QStringLiteral("process 42, quirlo");
        tongue = language;
        const QString text = saveFailureText(e);
        tongue = -1;
        QVERIFY2(text.contains(reason), qPrintable(text));
    }

    // A frame at 10,20 sized 502 x 390 gives the marker 200, then 0, the passed 1, the corner, and
    // the far corner 10 + 502 = 512 and 20 + 390 = 410. Parsing that record gives the corner back.
    void recordWrittenFromFrame()
    {
        const QString r = makePositionRecord(1, QRect(10, 20, 502, 390));
        QCOMPARE(r, QStringLiteral("200,0,1,10,20,512,410"));
        QCOMPARE(*parsePositionRecord(r), QPoint(10, 20));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
