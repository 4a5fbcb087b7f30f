#include "platform/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <random>
#include <thread>

using namespace quirlo;

namespace {

QByteArray garbage(int n)
{
    std::mt19937 gen(3);
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(char(gen()));
    return out;
}

} // namespace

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

private:
    QString ini() const { return dir_->filePath(QStringLiteral("store.ini")); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TstSettings::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TstSettings::missingGivesDefaults()
{
    SettingsStore s(ini());
    s.writeText(QStringLiteral("common"), QStringLiteral("other"), QStringLiteral("x"));
    for (const QString &sub : {QStringLiteral("common"), QStringLiteral("nosuchkey")}) {
        QCOMPARE(s.readText(sub, QStringLiteral("tongue"), QStringLiteral("dflt")), QStringLiteral("dflt"));
        QCOMPARE(s.readInteger(sub, QStringLiteral("tongue"), -1), -1);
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
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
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
        QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("mainform"), QString()), QStringLiteral("first"));
        s.writeText(QStringLiteral("COMMON"), QStringLiteral("mainFORM"), QStringLiteral("second"));
        QCOMPARE(s.readText(QStringLiteral("Common"), QStringLiteral("MainForm"), QString()), QStringLiteral("second"));
        QCOMPARE(s.readInteger(QStringLiteral("Common"), QStringLiteral("Tongue"), -1), 1);
        QVERIFY(s.sync());
    }
    QSettings raw(ini(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("V1"));
    QCOMPARE(raw.childGroups(), QStringList{QStringLiteral("Common")});
    raw.beginGroup(QStringLiteral("Common"));
    QStringList keys = raw.childKeys();
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("MainForm"), QStringLiteral("tongue")}));
    QCOMPARE(raw.value(QStringLiteral("MainForm")).toString(), QStringLiteral("second"));
}

void TstSettings::textSurvivesFile_data()
{
    QTest::addColumn<QString>("text");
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
    f.write("[V1]\ncommon\\MainForm=200,0,1,10,20,30,40\ncommon\\mode=3\n");
    f.close();
    SettingsStore s(ini());
    QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("MainForm"), QString()),
             QStringLiteral("200,0,1,10,20,30,40"));
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("MainForm"), -7), -7);
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("mode"), 0), 3);
}

void TstSettings::garbledFileRecovers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("random bytes") << garbage(800);
    QTest::newRow("broken sections") << QByteArray("[V1\n\xff\xfe=\"open quote\n[[[\ncommon\\tongue=@Variant(\\0\\0\\0\x7f\\0)\n=\n\\\\\\\n");
    QTest::newRow("nul bytes") << QByteArrayLiteral("[V1]\ncommon\\tongue=\0\0\0\x01zz\n\0\0");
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
        QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("tongue"), -1), -1);
        QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("mode"), 0), 0);
        s.readText(QStringLiteral("highscore"), QStringLiteral("player"), QStringLiteral("Mr. Brain"));
        s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
        s.writeText(QStringLiteral("highscore"), QStringLiteral("player"), QStringLiteral("Anna"));
        QVERIFY(s.sync());
    }
    QSettings raw(ini(), QSettings::IniFormat);
    QCOMPARE(raw.status(), QSettings::NoError);
    SettingsStore s(ini());
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("tongue"), -1), 1);
    QCOMPARE(s.readText(QStringLiteral("highscore"), QStringLiteral("player"), QString()), QStringLiteral("Anna"));
}

void TstSettings::syncReportsUnwritableStore()
{
    // No one, not even root, can create a folder below /proc.
    SettingsStore s(QStringLiteral("/proc/quirlo-no-such-folder/store.ini"));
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
    QCOMPARE(raw.childGroups(), (QStringList{QStringLiteral("Common"), QStringLiteral("HIGHSCORE")}));
    QCOMPARE(raw.value(QStringLiteral("Common/gmode")).toString(), QStringLiteral("6"));
    QCOMPARE(raw.value(QStringLiteral("Common/sound")).toString(), QStringLiteral("0"));
    QCOMPARE(raw.value(QStringLiteral("Common/tongue")).toString(), QStringLiteral("1"));
    raw.endGroup();
    QCOMPARE(raw.value(QStringLiteral("Other/keep")).toString(), QStringLiteral("me"));
    SettingsStore again(ini());
    QCOMPARE(again.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("newest"));
    QCOMPARE(again.readText(QStringLiteral("highscore"), QStringLiteral("rode02"), {}), QStringLiteral("r"));
}

void TstSettings::boundedWaitForLock_data()
{
    QTest::addColumn<bool>("lockIsFolder");
    QTest::addColumn<bool>("saved");
    // Nobody can write under an empty lock: it is taken over after a moment.
    QTest::newRow("fresh empty lock file") << false << true;
    QTest::newRow("lock is a folder") << true << false;
}

void TstSettings::boundedWaitForLock()
{
    QFETCH(bool, lockIsFolder);
    QFETCH(bool, saved);
    const QString lock = ini() + QStringLiteral(".lock");
    if (lockIsFolder) {
        QVERIFY(QDir().mkpath(lock));
    } else {
        QFile f(lock);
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
            QVERIFY2(s.errorString().contains(QStringLiteral("store.ini.lock")), qPrintable(s.errorString()));
        }
    } // no second wait on the way out after a failed save
    QVERIFY2(t.elapsed() < SettingsStore::kLockWaitMs + 2000, qPrintable(QString::number(t.elapsed())));
    SettingsStore back(ini());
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
    QString file = dir_->filePath(QStringLiteral("Zintar/Quirlo.conf"));
    const QString folder = dir_->filePath(QStringLiteral("Zintar"));
    if (setup == u"folder-file") {
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (setup == u"file-folder") {
        QVERIFY(QDir().mkpath(file));
    } else if (setup == u"dangling") {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(dir_->filePath(QStringLiteral("gone/away.conf")), file));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (QFileInfo(folder).isWritable())
            QSKIP("running as root: permissions do not stop writes");
    }
    SettingsStore s(file);
    s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
    QVERIFY(!s.sync());
    QCOMPARE(int(s.lastError().kind), kind);
    QCOMPARE(s.lastError().file, QDir::toNativeSeparators(file));
    QVERIFY2(s.errorString().contains(QStringLiteral("Quirlo.conf")), qPrintable(s.errorString()));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A save merges into the file as it is now: what another running copy saved
// meanwhile (a best time) is kept.
void TstSettings::otherCopysSaveSurvives()
{
    SettingsStore first(ini());
    SettingsStore second(ini());
    second.writeText(QStringLiteral("highscore"), QStringLiteral("glog01"), QStringLiteral("Anna"));
    QVERIFY(second.sync());
    first.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 3);
    QVERIFY(first.sync());
    QCOMPARE(first.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("Anna"));
    SettingsStore back(ini());
    QCOMPARE(back.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("Anna"));
    QCOMPARE(back.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 3);
}

void TstSettings::userStoreLivesUnderV1()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
    {
        SettingsStore s;
        s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
        QVERIFY(s.sync());
    }
    const QString file = dir_->filePath(QStringLiteral("Zintar/Quirlo.conf"));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings raw(file, QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("V1/common/tongue")).toString(), QStringLiteral("1"));
    SettingsStore again;
    QCOMPARE(again.readInteger(QStringLiteral("Common"), QStringLiteral("TONGUE"), -1), 1);
}

// The program reads its store on a helper thread that ends before play
// begins; a write during play must still reach the disk soon, not at quit.
void TstSettings::storeMadeOnAnotherThreadSavesSoon()
{
    std::unique_ptr<SettingsStore> store;
    std::thread([&] { store = std::make_unique<SettingsStore>(ini()); }).join();
    store->writeText(QStringLiteral("highscore"), QStringLiteral("glog01"), QStringLiteral("Anna"));
    QTRY_COMPARE(SettingsStore(ini()).readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}),
                 QStringLiteral("Anna"));
}

QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
