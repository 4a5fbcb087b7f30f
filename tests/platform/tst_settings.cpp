/*
 * Exercises SettingsStore, an INI-backed store addressed by group and name, against real files in
 * a fresh temporary folder for every test function and data row. Most tests write through one
 * store, sync, and then read back through a new store or through QSettings, so each value is
 * checked after it has passed through the file. Several tests hold the store to QSettings byte for
 * byte, using a fixture file that QSettings wrote and a fixed list of game keys. Other tests build
 * failing setups and check the reported SaveError kind, the file name and how long the failure
 * took. The failing setups are bad paths, lock files, a full or read-only tmpfs, and a lowered
 * file-system uid.
 */
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <random>
#include <thread>
#include <sys/fsuid.h>
#include <unistd.h>
#include <utime.h>

using namespace quirlo;

namespace {

// When the file can't be opened, this returns a marker text instead of an empty array. A
// comparison against it then fails visibly and can't match a file that is really empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QVERIFY and QCOMPARE inside a helper return from the helper, not from the calling test. The
// failure is still recorded, but the caller carries on after a failed write.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file the store wrote through QSettings before it had its own reader.
QByteArray savedByQSettings()
{
    // The path is built at compile time by pasting the string macro onto the file name. A missing
    // fixture comes back as readAll's unreadable marker.
    return readAll(QStringLiteral(QUIRLO_TEST_DATA "/saved-by-qsettings.conf"));
}

// These are the group/name pairs that the round-trip and damage tests read and rewrite. Each holds
// exactly one slash, which readVia and savedFileRoundTrips split on.
const QStringList kGameValues = {"common/mode", "common/gmode", "common/hmode", "common/dmode", "common/pmode",
                                 "common/rmode", "common/sound", "common/music", "common/zoom", "common/tongue",
                                 "common/MainForm", "highscore/player", "highscore/glog030", "highscore/glog031",
                                 "highscore/glog032", "highscore/glog033", "highscore/glog034", "highscore/rond100",
                                 "highscore/rond101", "highscore/rond102", "highscore/rond103", "highscore/rond104"};

// Splits at the first slash, so "highscore/glog030" becomes readText("highscore", "glog030", ...).
// The missing marker lets an absent value be told apart from empty text.
QString readVia(const SettingsStore &s, const QString &key)
{
    const int slash = key.indexOf(u'/');
    return s.readText(key.left(slash), key.mid(slash + 1), QStringLiteral("<missing>"));
}

// The generator is seeded with a fixed value, so the same n always yields the same bytes and data
// rows are repeatable. Each byte is the low 8 bits of one 32-bit draw.
QByteArray garbage(int n)
{
    std::mt19937 gen(3);
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(char(gen()));
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name, and init runs before every test function and every row.
class TstSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void missingGivesDefaults();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void namesIgnoreCase();
    void textSurvivesFile_data();
    void textSurvivesFile();
    void handEditedCommaValue();
    void garbledFileRecovers_data();
    void garbledFileRecovers();
    void syncReportsUnwritableStore();
    void spellingsReadAsOneAndSaveAsOne();
    void boundedWaitForLock_data();
    void boundedWaitForLock();
    void saveFailureNamesFile_data();
    void saveFailureNamesFile();
    void otherCopysSaveSurvives();
    void userStoreLivesUnderV1();
    void storeMadeOnAnotherThreadSavesSoon();
    void readsValuesAsQSettingsDid_data();
    void readsValuesAsQSettingsDid();
    void writesValuesAsQSettingsDid_data();
    void writesValuesAsQSettingsDid();
    void savedFileRoundTrips();
    void damageStaysOnItsLine_data();
    void damageStaysOnItsLine();
    void firstChangeKeepsBackup();
    void leftoversRemoved();
    void failureGivesTrueReason_data();
    void failureGivesTrueReason();
    void refreshSeesOtherCopy();
    void updateMergesUnderLock();

private:
    // The store file inside the current test's temporary folder. It is only meaningful after init
    // has created dir_.
    QString ini() const { return dir_->filePath(QStringLiteral("store.ini")); }
    // Replaced by init each time. Destroying the previous QTemporaryDir removes its folder and
    // everything a test left in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TstSettings::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // If the folder can't be made, init fails and the test body that follows is not run.
    QVERIFY(dir_->isValid());
}

void TstSettings::missingGivesDefaults()
{
    SettingsStore s(ini());
    // Writing a different key into common makes that group exist. The loop then covers both an
    // existing group that lacks the key and a group that was never written.
    s.writeText(QStringLiteral("common"), QStringLiteral("other"), QStringLiteral("x"));
    for (const QString &sub : {QStringLiteral("common"), QStringLiteral("nosuchkey")}) {
        QCOMPARE(s.readText(sub, QStringLiteral("tongue"), QStringLiteral("dflt")), QStringLiteral("dflt"));
        QCOMPARE(s.readInteger(sub, QStringLiteral("tongue"), -1), -1);
        // Both defaults are tried, so a stored or built-in boolean can't pass by coincidence.
        QCOMPARE(s.readBool(sub, QStringLiteral("sound"), true), true);
        QCOMPARE(s.readBool(sub, QStringLiteral("sound"), false), false);
    }
}

void TstSettings::readInteger_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected"); // 42 is the default

    QTest::newRow("positive") << "7" << 7;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Spelt as -2147483647 - 1 because 2147483648 doesn't fit in int before the minus is applied.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    // From here on every row expects the default 42. Out-of-range numbers, letters, fractions,
    // surrounding blanks, empty text, a bare sign and a hex prefix must all be rejected whole, not
    // partly parsed.
    QTest::newRow("too large") << "2147483648" << 42;
    QTest::newRow("too small") << "-2147483649" << 42;
    QTest::newRow("far too large") << "99999999999999999999" << 42;
    QTest::newRow("word") << "abc" << 42;
    QTest::newRow("trailing letters") << "12abc" << 42;
    QTest::newRow("fraction") << "1.5" << 42;
    QTest::newRow("blank around") << " 7 " << 42;
    QTest::newRow("empty") << "" << 42;
    QTest::newRow("sign only") << "-" << 42;
    QTest::newRow("hex") << "0x10" << 42;
}

// Read back through a fresh store, so the value has been through the file.
void TstSettings::readInteger()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("common"), QStringLiteral("gmode"), stored);
        // sync has to succeed here. Otherwise the value read next could be the default rather than
        // the parser's result.
        QVERIFY(s.sync());
    }
    SettingsStore s(ini());
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 42), expected);
}

void TstSettings::readBool_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("expected");

    // Where the text parses, the default is set opposite to the expected result, so returning the
    // default would fail. For junk text the default must come back, so "yes" is not read as true.
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("any nonzero") << "-3" << false << true;
    QTest::newRow("junk, default true") << "yes" << true << true;
    QTest::newRow("junk, default false") << "yes" << false << false;
}

void TstSettings::readBool()
{
    QFETCH(QString, stored);
    QFETCH(bool, def);
    QFETCH(bool, expected);
    SettingsStore s(ini());
    s.writeText(QStringLiteral("common"), QStringLiteral("music"), stored);
    QCOMPARE(s.readBool(QStringLiteral("common"), QStringLiteral("music"), def), expected);

    // writeBool must then store the canonical text 1 or 0, whatever text the key held before.
    s.writeBool(QStringLiteral("common"), QStringLiteral("music"), expected);
    QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("music"), QString()),
             expected ? QStringLiteral("1") : QStringLiteral("0"));
}

// "Common"/"MainForm" and "common"/"mainform" are one value, stored once, in
// the spelling it was first written with.
void TstSettings::namesIgnoreCase()
{
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("Common"), QStringLiteral("MainForm"), QStringLiteral("first"));
        s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
        // A read in a different case finds the value that was written as Common/MainForm.
        QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("mainform"), QString()), QStringLiteral("first"));
        // A write in a third spelling replaces the existing value instead of adding a second key.
        s.writeText(QStringLiteral("COMMON"), QStringLiteral("mainFORM"), QStringLiteral("second"));
        QCOMPARE(s.readText(QStringLiteral("Common"), QStringLiteral("MainForm"), QString()), QStringLiteral("second"));
        QCOMPARE(s.readInteger(QStringLiteral("Common"), QStringLiteral("Tongue"), -1), 1);
        QVERIFY(s.sync());
    }
    // Inspecting the file with QSettings shows the spellings it actually holds under the V1
    // section.
    QSettings raw(ini(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("V1"));
    // Only the first-written group spelling exists, even though tongue was written as "common".
    QCOMPARE(raw.childGroups(), QStringList{QStringLiteral("Common")});
    raw.beginGroup(QStringLiteral("Common"));
    QStringList keys = raw.childKeys();
    // childKeys order isn't relied on, so the list is sorted before the comparison.
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("MainForm"), QStringLiteral("tongue")}));
    QCOMPARE(raw.value(QStringLiteral("MainForm")).toString(), QStringLiteral("second"));
}

void TstSettings::textSurvivesFile_data()
{
    QTest::addColumn<QString>("text");
    // The rows cover what QSettings' INI format treats specially. That means commas (lists),
    // quotes, semicolons, backslashes, brackets, a leading @ (variant syntax), surrounding blanks,
    // non-ASCII text and empty text.
    QTest::newRow("window record") << "200,0,1,10,20,30,40";
    QTest::newRow("name with commas") << "17,Smith, John";
    QTest::newRow("ini specials") << "a;b\"c=d\\e #f [g] @h";
    QTest::newRow("blanks around") << "  padded  ";
    QTest::newRow("umlauts") << "Müßiggänger Ö";
    QTest::newRow("leading at") << "@Variant(junk)";
    QTest::newRow("empty") << "";
}

void TstSettings::textSurvivesFile()
{
    QFETCH(QString, text);
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("highscore"), QStringLiteral("glog010"), text);
        QVERIFY(s.sync());
    }
    SettingsStore s(ini());
    QCOMPARE(s.readText(QStringLiteral("highscore"), QStringLiteral("glog010"), QStringLiteral("missing")), text);
}

// Written by hand, a comma value is not quoted; it still reads as one text.
void TstSettings::handEditedCommaValue()
{
    QFile f(ini());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Raw bytes with no quoting around the comma value, as a person editing the file would write
    // them.
    f.write("[V1]\ncommon\\MainForm=200,0,1,10,20,30,40\ncommon\\mode=3\n");
    f.close();
    SettingsStore s(ini());
    QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("MainForm"), QString()),
             QStringLiteral("200,0,1,10,20,30,40"));
    // The comma text is not a number, so readInteger falls back to -7 instead of taking the
    // leading 200.
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("MainForm"), -7), -7);
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("mode"), 0), 3);
}

void TstSettings::garbledFileRecovers_data()
{
    QTest::addColumn<QByteArray>("content");
    // Seeded noise, so the same 800 bytes come back on every run.
    QTest::newRow("random bytes") << garbage(800);
    QTest::newRow("broken sections") << QByteArray("[V1\n\xff\xfe=\"open quote\n[[[\ncommon\\tongue=@Variant(\\0\\0\\0\x7f\\0)\n=\n\\\\\\\n");
    QTest::newRow("nul bytes") << QByteArrayLiteral("[V1]\ncommon\\tongue=\0\0\0\x01zz\n\0\0");
    // The file holds variants of types other than plain text. The body expects both keys to read
    // as their defaults.
    QTest::newRow("foreign variants") << QByteArray("[V1]\ncommon\\tongue=@Rect(1 2 3 4)\ncommon\\mode=@ByteArray(\xff\xfe)\n");
}

void TstSettings::garbledFileRecovers()
{
    QFETCH(QByteArray, content);
    QFile f(ini());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    {
        SettingsStore s(ini());
        // Whatever the content, tongue and mode must read as their defaults. A value the store
        // can't read counts as absent.
        QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("tongue"), -1), -1);
        QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("mode"), 0), 0);
        s.readText(QStringLiteral("highscore"), QStringLiteral("player"), QStringLiteral("Mr. Brain"));
        s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
        s.writeText(QStringLiteral("highscore"), QStringLiteral("player"), QStringLiteral("Anna"));
        // The save must succeed even though the file still holds content the store doesn't
        // understand.
        QVERIFY(s.sync());
    }
    // What the store does not understand stays in the file, line for line.
    QFile back(ini());
    QVERIFY(back.open(QIODevice::ReadOnly));
    const QByteArray saved = back.readAll();
    // Lines naming the two rewritten keys are skipped because they are expected to change. Every
    // other line must appear in the saved bytes, and a missing one is printed in hex.
    for (const QByteArray &line : content.split('\n'))
        if (!line.contains("tongue") && !line.contains("player"))
            QVERIFY2(saved.contains(line), line.toHex().constData());
    SettingsStore s(ini());
    // A fresh store proves the new values reached the file and can be read past the damage around
    // them.
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("tongue"), -1), 1);
    QCOMPARE(s.readText(QStringLiteral("highscore"), QStringLiteral("player"), QString()), QStringLiteral("Anna"));
}

void TstSettings::syncReportsUnwritableStore()
{
    // No one, not even root, can create a folder below /proc.
    SettingsStore s(QStringLiteral("/proc/quirlo-no-such-folder/store.ini"));
    // The write gives sync a change to save, so its result reflects an attempt to write the file.
    s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
    QVERIFY(!s.sync());
}

// Earlier versions wrote into whichever spelling sorted first and left the
// others behind; every spelling is read, the first one wins a clash, and a
// save leaves a single group. "highscore" is handled like "common".
void TstSettings::spellingsReadAsOneAndSaveAsOne()
{
    QFile f(ini());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Here "first" means first in sorted spelling order, where capitals sort before lower case.
    // Common beats common, so tongue reads 1. HighScore beats highscore, so glog01 reads new.
    // HIGHSCORE is the only spelling holding rode02.
    f.write("[V1]\ncommon\\gmode=5\nCommon\\sound=0\ncommon\\tongue=0\nCommon\\tongue=1\n"
            "highscore\\glog01=old\nHighScore\\GLOG01=new\nHIGHSCORE\\rode02=r\n"
            "[Other]\nkeep=me\n");
    f.close();
    {
        SettingsStore s(ini());
        QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 5);
        QCOMPARE(s.readBool(QStringLiteral("COMMON"), QStringLiteral("sound"), true), false);
        QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("tongue"), -1), 1);
        QCOMPARE(s.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("new"));
        QCOMPARE(s.readText(QStringLiteral("highscore"), QStringLiteral("rode02"), {}), QStringLiteral("r"));
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 6);
        s.writeText(QStringLiteral("highscore"), QStringLiteral("glog01"), QStringLiteral("newest"));
        QVERIFY2(s.sync(), qPrintable(s.errorString()));
    }
    QSettings raw(ini(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("V1"));
    // After the save, each group survives under its first-sorting spelling, Common and HIGHSCORE.
    // The other spellings are merged away.
    QCOMPARE(raw.childGroups(), (QStringList{QStringLiteral("Common"), QStringLiteral("HIGHSCORE")}));
    QCOMPARE(raw.value(QStringLiteral("Common/gmode")).toString(), QStringLiteral("6"));
    QCOMPARE(raw.value(QStringLiteral("Common/sound")).toString(), QStringLiteral("0"));
    QCOMPARE(raw.value(QStringLiteral("Common/tongue")).toString(), QStringLiteral("1"));
    // Leaving V1 lets Other/keep be addressed from the top of the file. That group lies outside V1
    // and must survive untouched.
    raw.endGroup();
    QCOMPARE(raw.value(QStringLiteral("Other/keep")).toString(), QStringLiteral("me"));
    SettingsStore again(ini());
    // rode02, which lived only in the HIGHSCORE spelling, is still found after the merge.
    QCOMPARE(again.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("newest"));
    QCOMPARE(again.readText(QStringLiteral("highscore"), QStringLiteral("rode02"), {}), QStringLiteral("r"));
}

void TstSettings::boundedWaitForLock_data()
{
    QTest::addColumn<bool>("lockIsFolder");
    QTest::addColumn<bool>("saved");
    // Nobody can write under an empty lock: it is taken over after a moment.
    QTest::newRow("fresh empty lock file") << false << true;
    // A folder at the lock path can't be taken over, so the save must give up.
    QTest::newRow("lock is a folder") << true << false;
}

void TstSettings::boundedWaitForLock()
{
    QFETCH(bool, lockIsFolder);
    QFETCH(bool, saved);
    // The lock sits next to the store, named after it with .lock appended.
    const QString lock = ini() + QStringLiteral(".lock");
    if (lockIsFolder) {
        QVERIFY(QDir().mkpath(lock));
    } else {
        QFile f(lock);
        // Opening for writing creates an empty lock file, which is closed again when f goes out of
        // scope.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QElapsedTimer t;
    t.start();
    bool ok = false;
    {
        SettingsStore s(ini());
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 7);
        ok = s.sync();
        QCOMPARE(ok, saved);
        if (!ok) {
            QCOMPARE(s.lastError().kind, SaveError::Locked);
            // The message must name the lock file, so a user can see what blocked the save.
            QVERIFY2(s.errorString().contains(QStringLiteral("store.ini.lock")), qPrintable(s.errorString()));
        }
    } // no second wait on the way out after a failed save
    // The timer covers the constructor, the sync and the destructor. kLockWaitMs plus 2000 ms of
    // slack leaves room for only one bounded wait.
    QVERIFY2(t.elapsed() < SettingsStore::kLockWaitMs + 2000, qPrintable(QString::number(t.elapsed())));
    SettingsStore back(ini());
    // When the save failed, gmode never reached the file, so the default 1 comes back.
    QCOMPARE(back.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), saved ? 7 : 1);
}

void TstSettings::saveFailureNamesFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("kind");
    QTest::newRow("folder is a file") << "folder-file" << int(SaveError::NotAFolder);
    QTest::newRow("file is a folder") << "file-folder" << int(SaveError::IsAFolder);
    QTest::newRow("dangling link") << "dangling" << int(SaveError::Missing);
    QTest::newRow("no permission") << "readonly" << int(SaveError::NoPermission);
}

void TstSettings::saveFailureNamesFile()
{
    QFETCH(QString, setup);
    QFETCH(int, kind);
    // The file sits two levels below dir_. Each setup breaks a different part of that path.
    QString file = dir_->filePath(QStringLiteral("Zintar/Quirlo.conf"));
    const QString folder = dir_->filePath(QStringLiteral("Zintar"));
    if (setup == u"folder-file") {
        // A plain file stands where the folder should be.
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (setup == u"file-folder") {
        // mkpath turns the file's own path into a folder.
        QVERIFY(QDir().mkpath(file));
    } else if (setup == u"dangling") {
        QVERIFY(QDir().mkpath(folder));
        // A symlink at the file's path points into a folder that doesn't exist.
        QVERIFY(QFile::link(dir_->filePath(QStringLiteral("gone/away.conf")), file));
    } else {
        QVERIFY(QDir().mkpath(folder));
        // With only owner read and execute, nothing can be created inside the folder.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // If the folder is still writable, the effective user bypasses permissions, and the row is
        // skipped.
        if (QFileInfo(folder).isWritable())
            QSKIP("running as root: permissions do not stop writes");
    }
    SettingsStore s(file);
    s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
    QVERIFY(!s.sync());
    QCOMPARE(int(s.lastError().kind), kind);
    // The reported file uses the platform's native separators.
    QCOMPARE(s.lastError().file, QDir::toNativeSeparators(file));
    QVERIFY2(s.errorString().contains(QStringLiteral("Quirlo.conf")), qPrintable(s.errorString()));
    // Restores write permission so the temporary folder can be deleted. The result is not checked
    // because some setups have no such folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A save merges into the file as it is now: what another running copy saved
// meanwhile (a best time) is kept.
void TstSettings::otherCopysSaveSurvives()
{
    SettingsStore first(ini());
    // Both stores are opened before either saves, so first starts without second's value.
    SettingsStore second(ini());
    second.writeText(QStringLiteral("highscore"), QStringLiteral("glog01"), QStringLiteral("Anna"));
    QVERIFY(second.sync());
    first.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 3);
    QVERIFY(first.sync());
    // The test expects first to see second's value after its own sync, so the save merges with
    // what is on disk.
    QCOMPARE(first.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("Anna"));
    SettingsStore back(ini());
    QCOMPARE(back.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("Anna"));
    QCOMPARE(back.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 3);
}

void TstSettings::userStoreLivesUnderV1()
{
    // Points user-scope native settings at the temporary folder. The test then expects the
    // default-constructed store's file under dir_.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
    {
        SettingsStore s;
        s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
        QVERIFY(s.sync());
    }
    const QString file = dir_->filePath(QStringLiteral("Zintar/Quirlo.conf"));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings raw(file, QSettings::IniFormat);
    // QSettings finds the value at V1/common/tongue, so the store nests its groups inside a V1
    // section.
    QCOMPARE(raw.value(QStringLiteral("V1/common/tongue")).toString(), QStringLiteral("1"));
    SettingsStore again;
    QCOMPARE(again.readInteger(QStringLiteral("Common"), QStringLiteral("TONGUE"), -1), 1);
}

// The program reads its store on a helper thread that ends before play
// begins; a write during play must still reach the disk soon, not at quit.
void TstSettings::storeMadeOnAnotherThreadSavesSoon()
{
    std::unique_ptr<SettingsStore> store;
    // join returns only after construction, so store is set before the write. The constructing
    // thread is already gone when the write happens.
    std::thread([&] { store = std::make_unique<SettingsStore>(ini()); }).join();
    store->writeText(QStringLiteral("highscore"), QStringLiteral("glog01"), QStringLiteral("Anna"));
    // sync is never called. QTRY_COMPARE builds a fresh store and retries until the value appears
    // or its default five-second timeout expires.
    QTRY_COMPARE(SettingsStore(ini()).readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}),
                 QStringLiteral("Anna"));
}

// The value part of a line, read by this store and by QSettings as the
// store read before: the same text, or no text for both.
void TstSettings::readsValuesAsQSettingsDid_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("plain") << QByteArray("7");
    QTest::newRow("quoted") << QByteArray("\"200,0,1,10,20,30,40\"");
    QTest::newRow("unquoted commas") << QByteArray("200, 0 ,1,10");
    QTest::newRow("named escapes") << QByteArray("\"a\\tb\\nc\\\\d\\\"e\\a\\?\\'\"");
    // These rows and the next ones check where hex and octal escapes end and what a bare or
    // unknown escape becomes. The answer must match whatever QSettings makes of each.
    QTest::newRow("hex escape") << QByteArray("\\x41\\x00e4z\\x1g");
    QTest::newRow("octal escape") << QByteArray("\\101\\0x");
    QTest::newRow("bare x escape") << QByteArray("a\\xg");
    QTest::newRow("unknown escape dropped") << QByteArray("a\\qb");
    QTest::newRow("blanks around") << QByteArray("   padded  ");
    QTest::newRow("quoted blanks") << QByteArray("\"  padded  \"");
    QTest::newRow("escaped blank at end") << QByteArray("a \\t ");
    QTest::newRow("comment") << QByteArray("12 ; the level");
    QTest::newRow("quoted semicolon") << QByteArray("\"a;b\"");
    QTest::newRow("quote in the middle") << QByteArray("ab\"c d\"ef");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("empty quotes") << QByteArray("\"\"");
    QTest::newRow("utf-8") << QByteArray("M\xc3\xbc\xc3\x9f\xf0\x9f\x98\x80");
    QTest::newRow("doubled at") << QByteArray("@@home");
    QTest::newRow("lone at") << QByteArray("@home");
    QTest::newRow("byte array") << QByteArray("@ByteArray(Anna)");
    QTest::newRow("string") << QByteArray("@String(Ben)");
    QTest::newRow("invalid") << QByteArray("@Invalid()");
    QTest::newRow("rectangle") << QByteArray("@Rect(1 2 3 4)");
    QTest::newRow("list with at") << QByteArray("@@a,b");
    QTest::newRow("list with object") << QByteArray("@Invalid(),b");
    QTest::newRow("equals inside") << QByteArray("a=b");
    QTest::newRow("trailing backslash") << QByteArray("ab\\");
}

void TstSettings::readsValuesAsQSettingsDid()
{
    QFETCH(QByteArray, raw);
    // The file holds only the V1 section with this one value. That way QSettings and the store
    // parse exactly the same bytes.
    writeAll(ini(), "[V1]\ncommon\\value=" + raw + "\n");
    QSettings q(ini(), QSettings::IniFormat);
    const QVariant v = q.value(QStringLiteral("V1/common/value"));
    QString expected = QStringLiteral("<default>");
    // QSettings reads unquoted commas as a string list, and joining with commas gives the text the
    // store must return. Values QSettings can't show as a string, such as @Rect or @Invalid, map
    // to the store's default marker.
    if (v.typeId() == QMetaType::QStringList)
        expected = v.toStringList().join(u',');
    else if (v.isValid() && v.canConvert<QString>())
        expected = v.toString();
    SettingsStore s(ini());
    QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("value"), QStringLiteral("<default>")), expected);
}

// A value the store writes is spelt as QSettings spelt it.
void TstSettings::writesValuesAsQSettingsDid_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << "12";
    QTest::newRow("record") << "200,0,1,10,20,30,40";
    QTest::newRow("specials") << "a;b\"c=d\\e #f [g] %h";
    QTest::newRow("controls") << QStringLiteral("t\tn\nr\rz\x01" "1a\x7f");
    QTest::newRow("nul then digit") << QString(QChar(0)) + QStringLiteral("7b");
    QTest::newRow("blanks") << " both ";
    QTest::newRow("umlauts and more") << "Jörg ß € 😀";
    QTest::newRow("at") << "@Variant(x)";
    QTest::newRow("empty") << "";
}

void TstSettings::writesValuesAsQSettingsDid()
{
    QFETCH(QString, text);
    {
        QSettings q(ini(), QSettings::IniFormat);
        // QSettings writes its file when the object is destroyed at the end of this scope.
        q.setValue(QStringLiteral("V1/common/value"), text);
    }
    const QByteArray byQt = readAll(ini());
    // The file is removed so the store starts from no file, the same state QSettings started from.
    QFile::remove(ini());
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("common"), QStringLiteral("value"), text);
        QVERIFY(s.sync());
    }
    // The store's bytes must equal QSettings' bytes, including quoting, escaping and the section
    // header.
    QCOMPARE(readAll(ini()), byQt);
    // Reading back gives the original text, including NUL and control characters.
    QCOMPARE(SettingsStore(ini()).readText(QStringLiteral("common"), QStringLiteral("value"), {}), text);
}

// A file the store saved through QSettings reads the same and, with nothing
// changed, or everything written again as the game writes it, stays the
// same to the byte.
void TstSettings::savedFileRoundTrips()
{
    const QByteArray original = savedByQSettings();
    QVERIFY(original.contains("[V1]"));
    writeAll(ini(), original);
    QSettings q(ini(), QSettings::IniFormat);
    SettingsStore s(ini());
    for (const QString &key : kGameValues) {
        const QVariant v = q.value(QStringLiteral("V1/") + key);
        // String lists are joined with commas to give the text the store must return for them.
        const QString expected = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
        QCOMPARE(readVia(s, key), expected);
    }
    QVERIFY(s.sync());
    // A sync with nothing changed must leave every byte of the file as it was.
    QCOMPARE(readAll(ini()), original);
    // In each of three rounds, every value is rewritten with what was just read. Writing an equal
    // value must not reformat its line.
    for (int round = 0; round < 3; ++round) {
        for (const QString &key : kGameValues) {
            const int slash = key.indexOf(u'/');
            s.writeText(key.left(slash), key.mid(slash + 1), readVia(s, key));
        }
        QVERIFY(s.sync());
        QCOMPARE(readAll(ini()), original);
    }
    // A .bak appears only when content actually changes, as firstChangeKeepsBackup checks.
    QVERIFY2(!QFile::exists(ini() + QStringLiteral(".bak")), "nothing changed, nothing to back up");
}

// One damaged line in a saved file: every value around it reads as before,
// and a save changes the changed value's line and nothing else.
void TstSettings::damageStaysOnItsLine_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QByteArray>("after");   // the line it goes after
    QTest::newRow("stray quote") << QByteArray("common\\note=say \"hi") << QByteArray("common\\MainForm=");
    QTest::newRow("stray quote in a foreign group") << QByteArray("x=\"open") << QByteArray("keep=me");
    QTest::newRow("unterminated group") << QByteArray("[unterminated") << QByteArray("common\\gmode=");
    // An empty anchor puts the damage at the very start of the file.
    QTest::newRow("unterminated group first") << QByteArray("[V1") << QByteArray("");
    // Replacing line breaks with blanks keeps this garbage on a single line.
    QTest::newRow("garbage before valid lines") << garbage(600).replace('\n', ' ').replace('\r', ' ')
                                                << QByteArray("[V1]");
    // Unlike the row above, this garbage may span several lines.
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
    // Placed right after the [V1] header, this empty copy comes before the real rond103 line.
    QTest::newRow("duplicate key, empty copy before") << QByteArray("highscore\\rond103=\"\"") << QByteArray("[V1]");
}

void TstSettings::damageStaysOnItsLine()
{
    QFETCH(QByteArray, damage);
    QFETCH(QByteArray, after);
    const QByteArray clean = savedByQSettings();
    qsizetype at = 0;
    const bool onLine = after.startsWith('+');
    if (onLine) {
        // For "+" rows, at is the start of the anchor line itself. The anchor must follow a
        // newline, so it can't be the file's first line.
        at = clean.indexOf("\n" + after.mid(1)) + 1;
        QVERIFY(at > 0);
    } else if (!after.isEmpty()) {
        // at becomes the start of the line after the anchor. For "common\\gmode=", indexOf finds
        // the newline before that line, and the next newline plus one starts the following line.
        // When the anchor is the first line, indexOf gives -1 and the search starts at 0.
        at = clean.indexOf("\n" + after);
        QVERIFY(at >= 0 || clean.startsWith(after));
        at = clean.indexOf('\n', at + 1) + 1;
    }
    // The damage gets its own newline unless it goes on the anchor's line.
    const QByteArray damaged = clean.left(at) + damage + (onLine ? "" : "\n") + clean.mid(at);
    writeAll(ini(), damaged);

    SettingsStore cleanStore(ini() + QStringLiteral(".clean"));
    // The undamaged text goes in a side file, and reading it there gives each key's expected
    // value.
    writeAll(ini() + QStringLiteral(".clean"), clean);
    const SettingsStore reference(ini() + QStringLiteral(".clean"));
    {
        SettingsStore s(ini());
        for (const QString &key : kGameValues)
            QCOMPARE(readVia(s, key), readVia(reference, key));
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 9);
        QVERIFY(s.sync());
    }
    QByteArray expected = damaged;
    // Only gmode's line may change. The fixture stores gmode as 4, so swapping that line for 9
    // gives the exact expected bytes.
    expected.replace("common\\gmode=4\n", "common\\gmode=9\n");
    QCOMPARE(readAll(ini()), expected);
    SettingsStore again(ini());
    QCOMPARE(again.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 9);
    // rond103 is checked again after the save because of the rows that add an empty duplicate of a
    // highscore key.
    QCOMPARE(readVia(again, QStringLiteral("highscore/rond103")), readVia(reference, QStringLiteral("highscore/rond103")));
}

void TstSettings::firstChangeKeepsBackup()
{
    const QByteArray original = savedByQSettings();
    writeAll(ini(), original);
    const QString bak = ini() + QStringLiteral(".bak");
    writeAll(bak, "an older backup");
    {
        SettingsStore s(ini());
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 4);   // as it was
        QVERIFY(s.sync());
        // Writing the value already stored is not a change, so the older backup stays as it was.
        QCOMPARE(readAll(bak), QByteArray("an older backup"));
        for (int level = 5; level <= 7; ++level) {
            s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), level);
            QVERIFY(s.sync());
            QCOMPARE(readAll(bak), original);   // one generation: the file before this run
        }
    }
    const QByteArray second = readAll(ini());
    // A new store starts a new run. Its first real change backs up the file as the previous run
    // left it.
    SettingsStore next(ini());
    next.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 2);
    QVERIFY(next.sync());
    QCOMPARE(readAll(bak), second);
}

// A save that was killed half-way leaves "<file>.XXXXXX"; earlier versions
// left temporary folders. Both go; anything else stays.
void TstSettings::leftoversRemoved()
{
    writeAll(ini(), savedByQSettings());
    // These names match an interrupted save: the store file's name, a dot, and exactly six letters
    // or digits.
    const QStringList stale = {"store.ini.Ab12Cd", "store.ini.zzzzzz"};
    // These are near misses that must stay: .bak and .notes, a seven-character suffix, and a
    // six-character suffix on a different file.
    const QStringList others = {"store.ini.bak", "store.ini.notes", "store.ini.Ab12Cd7", "other.ini.Ab12Cd"};
    for (const QString &n : stale + others)
        writeAll(dir_->filePath(n), "x");
    {
        SettingsStore s(ini());
        s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 5);
        QVERIFY(s.sync());
    }
    for (const QString &n : stale)
        QVERIFY2(!QFile::exists(dir_->filePath(n)), qPrintable(n));
    for (const QString &n : others)
        QVERIFY2(QFile::exists(dir_->filePath(n)), qPrintable(n));

    const QString tmp = dir_->filePath(QStringLiteral("tmp"));
    // Of the folders with the program's prefix, removal is expected only for those that are old
    // and hold nothing but read.ini or write.ini. The one with an unrelated file, the fresh one
    // and the one with another prefix all stay.
    const QStringList folders = {"Quirlo-a1B2c3", "Quirlo-d4E5f6", "Quirlo-keepme", "Quirlo-fresh1", "Other-a1B2c3"};
    for (const QString &f : folders) {
        QVERIFY(QDir().mkpath(tmp + u'/' + f));
        writeAll(tmp + u'/' + f + QStringLiteral("/read.ini"), "x");
    }
    writeAll(tmp + QStringLiteral("/Quirlo-d4E5f6/write.ini"), "x");
    writeAll(tmp + QStringLiteral("/Quirlo-keepme/photo.png"), "x");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &f : folders)
        if (f != u"Quirlo-fresh1") {
            // The folders were just created, so utime backdates their times by an hour. The fresh
            // one is left out.
            const struct utimbuf times{old.toSecsSinceEpoch(), old.toSecsSinceEpoch()};
            QVERIFY(::utime(QFile::encodeName(tmp + u'/' + f).constData(), &times) == 0);
        }
    // The return value is the number of folders removed, the two old ones holding only ini files.
    QCOMPARE(SettingsStore::removeOldTempFolders(tmp), 2);
    QCOMPARE(QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{"Other-a1B2c3", "Quirlo-fresh1", "Quirlo-keepme"}));
}

namespace {
bool run(const QString &program, const QStringList &args)
{
    // True only when the program started and exited with status 0. QProcess::execute returns -2
    // when the program can't start and -1 when it crashes.
    return QProcess::execute(program, args) == 0;
}
} // namespace

// Each failure says what the system said: a full disk, a read-only disk,
// no permission, a lock a running program holds. A full disk does not wait
// for the lock.
void TstSettings::failureGivesTrueReason_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("kind");
    QTest::newRow("full disk") << "full" << int(SaveError::NoSpace);
    QTest::newRow("full disk, lock file fits") << "full-but-lock" << int(SaveError::NoSpace);
    QTest::newRow("read-only disk") << "readonly" << int(SaveError::ReadOnly);
    QTest::newRow("no permission") << "noperm" << int(SaveError::NoPermission);
    QTest::newRow("lock held by a running program") << "held" << int(SaveError::LockHeld);
}

void TstSettings::failureGivesTrueReason()
{
    QFETCH(QString, setup);
    QFETCH(int, kind);
    const QString mnt = dir_->filePath(QStringLiteral("mnt"));
    QVERIFY(QDir().mkpath(mnt));
    QString file = mnt + QStringLiteral("/Quirlo.conf");
    QProcess holder;
    bool mounted = false;
    // Runs on every exit, including QSKIP and failed checks. It lazily unmounts the tmpfs if one
    // was mounted and stops the lock-holding process.
    auto cleanup = qScopeGuard([&] {
        if (mounted)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), mnt});
        holder.kill();
        holder.waitForFinished();
    });
    if (setup.startsWith(u"full") || setup == u"readonly") {
        // Mounting needs root. size=64k keeps the disk small enough to fill in a moment.
        if (::geteuid() != 0 || !run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mnt}))
            QSKIP("this test mounts a small tmpfs, which needs root and the right to mount");
        mounted = true;
        writeAll(file, savedByQSettings());
        if (setup == u"readonly") {
            QVERIFY(run(QStringLiteral("mount"), {"-o", "remount,ro", mnt}));
        } else {
            // Fill it up; with room left for an empty file but not one block, the lock file is made but not written.
            QFile fill(mnt + QStringLiteral("/fill"));
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // Writes 4 KiB blocks until a write or a flush falls short.
            while (fill.write(block) == block.size() && fill.flush()) {
            }
            fill.close();
            if (setup == u"full") {
                // No inode either: even an empty file cannot be made.
                for (int i = 0; i < 100000; ++i) {
                    // Creates empty files until creation fails, using up inodes. The bound stops
                    // the loop if the filesystem never refuses.
                    QFile f(mnt + QStringLiteral("/i%1").arg(i));
                    if (!f.open(QIODevice::WriteOnly))
                        break;
                }
            }
        }
    } else if (setup == u"noperm") {
        // This row uses a folder outside the mount and makes it owner read and execute only.
        file = dir_->filePath(QStringLiteral("locked/Quirlo.conf"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        writeAll(file, savedByQSettings());
        QVERIFY(QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::ExeOwner));
    } else {
        writeAll(file, savedByQSettings());
        holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(holder.waitForStarted());
        // The lock file names the sleeping process's id, its program name and this host, one per
        // line. The test expects that id in the error message.
        writeAll(file + QStringLiteral(".lock"),
                 QByteArray::number(holder.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // Whatever happens, the file must be byte-identical at the end.
    const QByteArray before = readAll(file);
    // Root writes anywhere; as somebody else, the folder's permissions count.
    const bool asNobody = setup == u"noperm" && ::geteuid() == 0;
    if (asNobody) {
        // Making the folders searchable and the file readable by others lets the lowered uid read
        // the settings but not create files next to them.
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
        QVERIFY(QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        ::setfsuid(65534);
    }
    // setfsuid changes only the uid used for file access checks. This guard restores root's access
    // on any early return.
    auto asRoot = qScopeGuard([&] {
        if (asNobody)
            ::setfsuid(0);
    });
    QElapsedTimer t;
    t.start();
    SettingsStore s(file);
    // The read must still work even when saving can't, giving the fixture's gmode of 4.
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 4);
    s.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 8);
    QVERIFY(!s.sync());
    QVERIFY2(s.lastError().kind == kind, qPrintable(s.errorString()));
    // Apart from the held lock, each failure must return within kLockWaitMs, so none of them waits
    // for the lock.
    if (setup != u"held")
        QVERIFY2(t.elapsed() < SettingsStore::kLockWaitMs, qPrintable(QString::number(t.elapsed())));
    else
        QVERIFY2(s.errorString().contains(QString::number(holder.processId())), qPrintable(s.errorString()));
    // Root's file access is restored explicitly so that reading the file and restoring permissions
    // work.
    asRoot.dismiss();
    if (asNobody)
        ::setfsuid(0);
    QCOMPARE(readAll(file), before);
    if (setup == u"noperm")
        QVERIFY(QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TstSettings::refreshSeesOtherCopy()
{
    SettingsStore first(ini());
    SettingsStore second(ini());
    second.writeText(QStringLiteral("highscore"), QStringLiteral("glog010"), QStringLiteral("Anna"));
    QVERIFY(second.sync());
    first.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 3);   // not saved yet
    // Before refresh, first still has the file as it was when opened, so glog010 is absent and the
    // empty default returns.
    QCOMPARE(first.readText(QStringLiteral("highscore"), QStringLiteral("glog010"), {}), QString());
    first.refresh();
    // refresh picks up second's saved value and keeps first's unsaved gmode of 3.
    QCOMPARE(first.readText(QStringLiteral("highscore"), QStringLiteral("glog010"), {}), QStringLiteral("Anna"));
    QCOMPARE(first.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 3);
}

// A change made under the lock sees what another copy saved just before.
void TstSettings::updateMergesUnderLock()
{
    SettingsStore first(ini());
    SettingsStore second(ini());
    const auto append = [](SettingsStore &s, const QString &who) {
        // update runs the lambda as one change. The read inside it must see the other store's
        // latest save, or an append would be lost.
        return s.update([&] {
            const QString now = s.readText(QStringLiteral("highscore"), QStringLiteral("names"), {});
            s.writeText(QStringLiteral("highscore"), QStringLiteral("names"), now + who);
        });
    };
    for (int round = 0; round < 10; ++round) {
        QVERIFY(append(first, QStringLiteral("a")));
        QVERIFY(append(second, QStringLiteral("b")));
    }
    // Twenty alternating appends must give "ab" ten times. Any lost update would shorten or
    // reorder the text.
    QCOMPARE(SettingsStore(ini()).readText(QStringLiteral("highscore"), QStringLiteral("names"), {}),
             QStringLiteral("ab").repeated(10));
}

// QTEST_MAIN creates the application object and runs every test slot. The moc include supplies
// Q_OBJECT's generated code for a class defined in a .cpp file.
QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
