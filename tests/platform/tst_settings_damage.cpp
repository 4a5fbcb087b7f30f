// A damaged settings file: garbled bytes, a broken line among good ones,
// the backup of the file before a run, and what killed saves left behind.
#include "SettingsFixture.h"

#include <QDateTime>
#include <QDir>
#include <utime.h>

using namespace quirlo;
using namespace quirlo::test;

class TstSettingsDamage : public SettingsFixture {
    Q_OBJECT
private slots:
    // QtTest calls init() before every test function, so each test starts from the fixture's
    // fresh().
    void init() { fresh(); }
    void garbledFileRecovers_data();
    void garbledFileRecovers();
    void damageStaysOnItsLine_data();
    void damageStaysOnItsLine();
    void firstChangeKeepsBackup();
    void leftoversRemoved();
};

// Each row is a whole file in which neither common/tongue nor common/mode reads as a number, so
// both reads in garbledFileRecovers must return their defaults.
void TstSettingsDamage::garbledFileRecovers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("random bytes") << garbage(800);
    // Built from a C string, this stops at the first real NUL; the "\\0" sequences in it are
    // backslash and zero characters, not NUL bytes.
    QTest::newRow("broken sections") << QByteArray("[V1\n\xff\xfe=\"open quote\n[[[\ncommon\\tongue=@Variant(\\0\\0\\0\x7f\\0)\n=\n\\\\\\\n");
    // QByteArrayLiteral takes its length from the literal, so the embedded NUL bytes stay in the
    // data.
    QTest::newRow("nul bytes") << QByteArrayLiteral("[V1]\ncommon\\tongue=\0\0\0\x01zz\n\0\0");
    QTest::newRow("foreign variants") << QByteArray("[V1]\ncommon\\tongue=@Rect(1 2 3 4)\ncommon\\mode=@ByteArray(\xff\xfe)\n");
}

void TstSettingsDamage::garbledFileRecovers()
{
    QFETCH(QByteArray, content);
    QFile f(ini());
    // The bytes are written raw, with no store involved, so the store meets them on its first
    // read.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    {
        SettingsStore s(ini());
        QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("tongue"), -1), -1);
        QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("mode"), 0), 0);
        // The result is unused; this read only has to go through on damaged data.
        s.readText(QStringLiteral("highscore"), QStringLiteral("player"), QStringLiteral("Mr. Brain"));
        s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
        s.writeText(QStringLiteral("highscore"), QStringLiteral("player"), QStringLiteral("Anna"));
        // The store is closed at the end of this block, before the saved bytes are checked.
        QVERIFY(s.sync());
    }
    // What the store does not understand stays in the file, line for line.
    QFile back(ini());
    QVERIFY(back.open(QIODevice::ReadOnly));
    const QByteArray saved = back.readAll();
    // Lines that name the two written keys may change; every other input line must appear
    // unchanged in the saved bytes. An empty piece from split always passes, since any array
    // contains the empty array. The failure message prints the line as hex because it may hold
    // unprintable bytes.
    for (const QByteArray &line : content.split('\n'))
        if (!line.contains("tongue") && !line.contains("player"))
            QVERIFY2(saved.contains(line), line.toHex().constData());
    // A new store reads from disk, so this shows that both writes were saved and parse back.
    SettingsStore s(ini());
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("tongue"), -1), 1);
    QCOMPARE(s.readText(QStringLiteral("highscore"), QStringLiteral("player"), QString()), QStringLiteral("Anna"));
}

// One damaged line in a saved file: every value around it reads as before,
// and a save changes the changed value's line and nothing else.
void TstSettingsDamage::damageStaysOnItsLine_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QByteArray>("after");   // the line it goes after
    QTest::newRow("stray quote") << QByteArray("common\\note=say \"hi") << QByteArray("common\\MainForm=");
    QTest::newRow("stray quote in a foreign group") << QByteArray("x=\"open") << QByteArray("keep=me");
    QTest::newRow("unterminated group") << QByteArray("[unterminated") << QByteArray("common\\gmode=");
    // An empty after leaves the insert position at 0, so the damage becomes the file's first line.
    QTest::newRow("unterminated group first") << QByteArray("[V1") << QByteArray("");
    // Line breaks are blanked so that this garbage stays on a single line.
    QTest::newRow("garbage before valid lines") << garbage(600).replace('\n', ' ').replace('\r', ' ')
                                                << QByteArray("[V1]");
    // Here the garbage keeps its line breaks and so spans several lines.
    QTest::newRow("garbage with line breaks") << garbage(900) << QByteArray("list=a, b");
    QTest::newRow("variant") << QByteArray("common\\rmode2=@Variant(\\0\\0\\0\\x45\\0\\0\\0\\0)")
                             << QByteArray("common\\pmode=");
    QTest::newRow("variant in a foreign group") << QByteArray("rmode=@Variant(\\0\\0\\0\\x45\\0\\0\\0\\0)")
                                                << QByteArray("keep=me");
    QTest::newRow("invalid utf-8") << QByteArray("common\\n\xff\xfeme=\xc3\x28 \xa0\xa1") << QByteArray("common\\hmode=");
    QTest::newRow("no equals sign") << QByteArray("just some words") << QByteArray("highscore\\glog031=");
    QTest::newRow("continued line") << QByteArray("common\\long=a\\") << QByteArray("common\\dmode=");
    // "+line": the damage goes on that line, before its text. The group is
    // still read where it stands, and no second [V1] is added.
    QTest::newRow("stray NUL before [V1]") << QByteArray("\0", 1) << QByteArray("+[V1]");
    QTest::newRow("second byte-order mark") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf") << QByteArray("+[V1]");
    QTest::newRow("control bytes and a UTF-16 mark") << QByteArray("\x01\x1b\xff\xfe \t") << QByteArray("+[V1]");
    // A best time followed by an empty copy of its key: the time is shown and kept.
    QTest::newRow("duplicate key, empty copy later") << QByteArray("highscore\\glog031=") << QByteArray("highscore\\rond104=");
    // The last comparison in damageStaysOnItsLine reads rond103 from both files, which is what
    // this row and the one before it are for.
    QTest::newRow("duplicate key, empty copy before") << QByteArray("highscore\\rond103=\"\"") << QByteArray("[V1]");
}

void TstSettingsDamage::damageStaysOnItsLine()
{
    QFETCH(QByteArray, damage);
    QFETCH(QByteArray, after);
    // The file as QSettings saves it is the undamaged reference.
    const QByteArray clean = savedByQSettings();
    qsizetype at = 0;
    const bool onLine = after.startsWith('+');
    // For "+name", at becomes the index just past the newline before that line, so the damage is
    // prefixed to it on the same line. If the line is missing, indexOf gives -1, at becomes 0 and
    // the check fails, so a "+" line can never be the file's first.
    if (onLine) {
        at = clean.indexOf("\n" + after.mid(1)) + 1;
        QVERIFY(at > 0);
    } else if (!after.isEmpty()) {
        at = clean.indexOf("\n" + after);
        QVERIFY(at >= 0 || clean.startsWith(after));
        at = clean.indexOf('\n', at + 1) + 1;
    }
    // Only the non-"+" case adds a newline, which gives the damage a line of its own.
    const QByteArray damaged = clean.left(at) + damage + (onLine ? "" : "\n") + clean.mid(at);
    writeAll(ini(), damaged);

    SettingsStore cleanStore(ini() + QStringLiteral(".clean"));
    writeAll(ini() + QStringLiteral(".clean"), clean);
    // reference reads the same values from an undamaged copy, so every game value read through the
    // damaged file must match it.
    const SettingsStore reference(ini() + QStringLiteral(".clean"));
    {
        SettingsStore s(ini());
        for (const QString &key : kGameValues)
            QCOMPARE(readVia(s, key), readVia(reference, key));
        // One real change, which must turn out to be the only edited line.
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 9);
        QVERIFY(s.sync());
    }
    QByteArray expected = damaged;
    // This expectation holds only while the clean file stores gmode as 4; otherwise the replace
    // finds nothing and the byte comparison fails.
    expected.replace("common\\gmode=4\n", "common\\gmode=9\n");
    QCOMPARE(readAll(ini()), expected);
    SettingsStore again(ini());
    QCOMPARE(again.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 9);
    // rond103 is the key the two duplicate-key rows damage, so after the save it must still read
    // as in the clean file.
    QCOMPARE(readVia(again, QStringLiteral("highscore/rond103")), readVia(reference, QStringLiteral("highscore/rond103")));
}

void TstSettingsDamage::firstChangeKeepsBackup()
{
    const QByteArray original = savedByQSettings();
    writeAll(ini(), original);
    const QString bak = ini() + QStringLiteral(".bak");
    // A marker, so that a backup written too early shows up.
    writeAll(bak, "an older backup");
    {
        SettingsStore s(ini());
        // Writing the value already stored is no change, so this save must leave the older backup
        // in place.
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 4);   // as it was
        QVERIFY(s.sync());
        QCOMPARE(readAll(bak), QByteArray("an older backup"));
        for (int level = 5; level <= 7; ++level) {
            s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), level);
            QVERIFY(s.sync());
            // Every later save rewrites the backup from the file as it stood before this run, not
            // from the previous save.
            QCOMPARE(readAll(bak), original);   // one generation: the file before this run
        }
    }
    const QByteArray second = readAll(ini());
    // A new store counts as a new run, so its first change backs up the file the last run left
    // behind.
    SettingsStore next(ini());
    next.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 2);
    QVERIFY(next.sync());
    QCOMPARE(readAll(bak), second);
}

// A save that was killed half-way leaves "<file>.XXXXXX"; earlier versions
// left temporary folders. Both go; anything else stays.
void TstSettingsDamage::leftoversRemoved()
{
    writeAll(ini(), savedByQSettings());
    // These names take ini() to be store.ini inside dir_: the file name plus a six-character
    // suffix.
    const QStringList stale = {"store.ini.Ab12Cd", "store.ini.zzzzzz"};
    // Near misses that must stay: a known suffix, a five- and a seven-character suffix, and a
    // matching suffix on another file's name.
    const QStringList others = {"store.ini.bak", "store.ini.notes", "store.ini.Ab12Cd7", "other.ini.Ab12Cd"};
    for (const QString &n : stale + others)
        writeAll(dir_->filePath(n), "x");
    {
        // The save is what clears the leftovers.
        SettingsStore s(ini());
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 5);
        QVERIFY(s.sync());
    }
    for (const QString &n : stale)
        QVERIFY2(!QFile::exists(dir_->filePath(n)), qPrintable(n));
    for (const QString &n : others)
        QVERIFY2(QFile::exists(dir_->filePath(n)), qPrintable(n));

    const QString tmp = dir_->filePath(QStringLiteral("tmp"));
    const QStringList folders = {"Quirlo-a1B2c3", "Quirlo-d4E5f6", "Quirlo-keepme", "Quirlo-fresh1", "Other-a1B2c3"};
    for (const QString &f : folders) {
        QVERIFY(QDir().mkpath(tmp + u'/' + f));
        // Each folder gets read.ini; d4E5f6 also gets write.ini and keepme gets photo.png.
        writeAll(tmp + u'/' + f + QStringLiteral("/read.ini"), "x");
    }
    writeAll(tmp + QStringLiteral("/Quirlo-d4E5f6/write.ini"), "x");
    writeAll(tmp + QStringLiteral("/Quirlo-keepme/photo.png"), "x");
    // Every folder but fresh1 is dated an hour back, so fresh1 is the only recent one.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &f : folders)
        if (f != u"Quirlo-fresh1") {
            const struct utimbuf times{old.toSecsSinceEpoch(), old.toSecsSinceEpoch()};
            QVERIFY(::utime(QFile::encodeName(tmp + u'/' + f).constData(), &times) == 0);
        }
    // Two go, a1B2c3 and d4E5f6, so read.ini and write.ini together are still removable;
    // Other-a1B2c3 has another prefix, fresh1 is recent, and keepme also holds photo.png.
    QCOMPARE(SettingsStore::removeOldTempFolders(tmp), 2);
    // QDir sorts by name by default, which fixes the order compared here.
    QCOMPARE(QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{"Other-a1B2c3", "Quirlo-fresh1", "Quirlo-keepme"}));
}

QTEST_MAIN(TstSettingsDamage)
#include "tst_settings_damage.moc"
