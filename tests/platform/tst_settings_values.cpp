// The settings store's values: numbers, switches and texts through the file,
// names in any case and spelling, and every value read and written as
// QSettings did, to the byte.
#include "SettingsFixture.h"

#include <QSettings>

using namespace quirlo;
using namespace quirlo::test;

class TstSettingsValues : public SettingsFixture {
    Q_OBJECT
private slots:
    // QtTest calls init() before every test function, so each test starts from the fixture's
    // fresh().
    void init() { fresh(); }
    void missingGivesDefaults();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void namesIgnoreCase();
    void textSurvivesFile_data();
    void textSurvivesFile();
    void handEditedCommaValue();
    void spellingsReadAsOneAndSaveAsOne();
    void userStoreLivesUnderV1();
    void readsValuesAsQSettingsDid_data();
    void readsValuesAsQSettingsDid();
    void writesValuesAsQSettingsDid_data();
    void writesValuesAsQSettingsDid();
    void savedFileRoundTrips();
};

void TstSettingsValues::missingGivesDefaults()
{
    SettingsStore s(ini());
    // Makes the common group exist without tongue or sound, next to a group that has no values at
    // all.
    s.writeText(QStringLiteral("common"), QStringLiteral("other"), QStringLiteral("x"));
    for (const QString &sub : {QStringLiteral("common"), QStringLiteral("nosuchkey")}) {
        QCOMPARE(s.readText(sub, QStringLiteral("tongue"), QStringLiteral("dflt")), QStringLiteral("dflt"));
        QCOMPARE(s.readInteger(sub, QStringLiteral("tongue"), -1), -1);
        // readBool gives back whichever default it is handed when the value is missing.
        QCOMPARE(s.readBool(sub, QStringLiteral("sound"), true), true);
        QCOMPARE(s.readBool(sub, QStringLiteral("sound"), false), false);
    }
}

// Only a whole decimal number with an optional sign that fits in int reads as that number;
// anything else gives the default.
void TstSettingsValues::readInteger_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected"); // 42 is the default

    QTest::newRow("positive") << "7" << 7;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Written as -2147483647 - 1 because 2147483648 alone does not fit in int.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    // One past either end of the int range falls back to the default.
    QTest::newRow("too large") << "2147483648" << 42;
    QTest::newRow("too small") << "-2147483649" << 42;
    QTest::newRow("far too large") << "99999999999999999999" << 42;
    QTest::newRow("word") << "abc" << 42;
    QTest::newRow("trailing letters") << "12abc" << 42;
    QTest::newRow("fraction") << "1.5" << 42;
    // Blanks are not trimmed before parsing.
    QTest::newRow("blank around") << " 7 " << 42;
    QTest::newRow("empty") << "" << 42;
    QTest::newRow("sign only") << "-" << 42;
    QTest::newRow("hex") << "0x10" << 42;
}

// Read back through a fresh store, so the value has been through the file.
void TstSettingsValues::readInteger()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    {
        SettingsStore s(ini());
        // Stored as text, so readInteger has to parse exactly these characters.
        s.writeText(QStringLiteral("common"), QStringLiteral("gmode"), stored);
        QVERIFY(s.sync());
    }
    SettingsStore s(ini());
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 42), expected);
}

void TstSettingsValues::readBool_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("expected");

    // Any integer other than 0 reads as true and 0 as false; text that is not an integer gives the
    // default.
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("any nonzero") << "-3" << false << true;
    QTest::newRow("junk, default true") << "yes" << true << true;
    QTest::newRow("junk, default false") << "yes" << false << false;
}

void TstSettingsValues::readBool()
{
    QFETCH(QString, stored);
    QFETCH(bool, def);
    QFETCH(bool, expected);
    SettingsStore s(ini());
    s.writeText(QStringLiteral("common"), QStringLiteral("music"), stored);
    QCOMPARE(s.readBool(QStringLiteral("common"), QStringLiteral("music"), def), expected);

    // writeBool stores the switch as "1" or "0".
    s.writeBool(QStringLiteral("common"), QStringLiteral("music"), expected);
    QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("music"), QString()),
             expected ? QStringLiteral("1") : QStringLiteral("0"));
}

// "Common"/"MainForm" and "common"/"mainform" are one value, stored once, in
// the spelling it was first written with.
void TstSettingsValues::namesIgnoreCase()
{
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("Common"), QStringLiteral("MainForm"), QStringLiteral("first"));
        // tongue written in lower case joins the group already spelled "Common".
        s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
        QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("mainform"), QString()), QStringLiteral("first"));
        s.writeText(QStringLiteral("COMMON"), QStringLiteral("mainFORM"), QStringLiteral("second"));
        QCOMPARE(s.readText(QStringLiteral("Common"), QStringLiteral("MainForm"), QString()), QStringLiteral("second"));
        QCOMPARE(s.readInteger(QStringLiteral("Common"), QStringLiteral("Tongue"), -1), 1);
        QVERIFY(s.sync());
    }
    QSettings raw(ini(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("V1"));
    // QSettings sees a single group under V1, in the spelling it was first written with.
    QCOMPARE(raw.childGroups(), QStringList{QStringLiteral("Common")});
    raw.beginGroup(QStringLiteral("Common"));
    QStringList keys = raw.childKeys();
    keys.sort();
    // MainForm keeps its first spelling, and tongue keeps its own.
    QCOMPARE(keys, (QStringList{QStringLiteral("MainForm"), QStringLiteral("tongue")}));
    QCOMPARE(raw.value(QStringLiteral("MainForm")).toString(), QStringLiteral("second"));
}

void TstSettingsValues::textSurvivesFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("window record") << "200,0,1,10,20,30,40";
    QTest::newRow("name with commas") << "17,Smith, John";
    // Characters with a meaning in INI syntax must come back unchanged.
    QTest::newRow("ini specials") << "a;b\"c=d\\e #f [g] @h";
    QTest::newRow("blanks around") << "  padded  ";
    QTest::newRow("umlauts") << "Müßiggänger Ö";
    // Starts with @ like a QSettings type marker, but must read back as plain text.
    QTest::newRow("leading at") << "@Variant(junk)";
    QTest::newRow("empty") << "";
}

void TstSettingsValues::textSurvivesFile()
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
void TstSettingsValues::handEditedCommaValue()
{
    QFile f(ini());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The comma value is unquoted, so QSettings would read it as a list.
    f.write("[V1]\ncommon\\MainForm=200,0,1,10,20,30,40\ncommon\\mode=3\n");
    f.close();
    SettingsStore s(ini());
    QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("MainForm"), QString()),
             QStringLiteral("200,0,1,10,20,30,40"));
    // The comma text is not a number, so the default comes back.
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("MainForm"), -7), -7);
    QCOMPARE(s.readInteger(QStringLiteral("common"), QStringLiteral("mode"), 0), 3);
}

// Earlier versions wrote into whichever spelling sorted first and left the
// others behind; every spelling is read, the first one wins a clash, and a
// save leaves a single group. "highscore" is handled like "common".
void TstSettingsValues::spellingsReadAsOneAndSaveAsOne()
{
    QFile f(ini());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A clash is won by the spelling that sorts first by byte, capitals first. "Common" sorts
    // before "common", so tongue reads 1 and Common is the group kept; of HIGHSCORE, HighScore and
    // highscore, HighScore's "new" beats "old", and HIGHSCORE names the saved group.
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
    // After the save each group exists once, under its first spelling.
    QCOMPARE(raw.childGroups(), (QStringList{QStringLiteral("Common"), QStringLiteral("HIGHSCORE")}));
    QCOMPARE(raw.value(QStringLiteral("Common/gmode")).toString(), QStringLiteral("6"));
    QCOMPARE(raw.value(QStringLiteral("Common/sound")).toString(), QStringLiteral("0"));
    QCOMPARE(raw.value(QStringLiteral("Common/tongue")).toString(), QStringLiteral("1"));
    // Leaves V1 to reach the Other group.
    raw.endGroup();
    QCOMPARE(raw.value(QStringLiteral("Other/keep")).toString(), QStringLiteral("me"));
    SettingsStore again(ini());
    QCOMPARE(again.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("newest"));
    QCOMPARE(again.readText(QStringLiteral("highscore"), QStringLiteral("rode02"), {}), QStringLiteral("r"));
}

void TstSettingsValues::userStoreLivesUnderV1()
{
    // Points user-scope native settings at dir_, so the file of a store made without a path lands
    // there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
    {
        SettingsStore s;
        s.writeInteger(QStringLiteral("common"), QStringLiteral("tongue"), 1);
        QVERIFY(s.sync());
    }
    const QString file = dir_->filePath(QStringLiteral("Zintar/Quirlo.conf"));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings raw(file, QSettings::IniFormat);
    // The value sits under V1 though the store was only asked for common/tongue.
    QCOMPARE(raw.value(QStringLiteral("V1/common/tongue")).toString(), QStringLiteral("1"));
    SettingsStore again;
    QCOMPARE(again.readInteger(QStringLiteral("Common"), QStringLiteral("TONGUE"), -1), 1);
}

// The value part of a line, read by this store and by QSettings as the
// store read before: the same text, or no text for both.
void TstSettingsValues::readsValuesAsQSettingsDid_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("plain") << QByteArray("7");
    QTest::newRow("quoted") << QByteArray("\"200,0,1,10,20,30,40\"");
    QTest::newRow("unquoted commas") << QByteArray("200, 0 ,1,10");
    QTest::newRow("named escapes") << QByteArray("\"a\\tb\\nc\\\\d\\\"e\\a\\?\\'\"");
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

void TstSettingsValues::readsValuesAsQSettingsDid()
{
    QFETCH(QByteArray, raw);
    // The raw bytes become the value of one key, so QSettings and the store parse the very same
    // line.
    writeAll(ini(), "[V1]\ncommon\\value=" + raw + "\n");
    QSettings q(ini(), QSettings::IniFormat);
    const QVariant v = q.value(QStringLiteral("V1/common/value"));
    // QSettings' reading with a list joined by commas; anything invalid or not convertible to text
    // becomes the marker the store is given as its default.
    QString expected = QStringLiteral("<default>");
    if (v.typeId() == QMetaType::QStringList)
        expected = v.toStringList().join(u',');
    else if (v.isValid() && v.canConvert<QString>())
        expected = v.toString();
    SettingsStore s(ini());
    QCOMPARE(s.readText(QStringLiteral("common"), QStringLiteral("value"), QStringLiteral("<default>")), expected);
}

// A value the store writes is spelt as QSettings spelt it.
void TstSettingsValues::writesValuesAsQSettingsDid_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << "12";
    QTest::newRow("record") << "200,0,1,10,20,30,40";
    QTest::newRow("specials") << "a;b\"c=d\\e #f [g] %h";
    // The literal is split after \x01 so that the hex escape does not swallow "1a".
    QTest::newRow("controls") << QStringLiteral("t\tn\nr\rz\x01" "1a\x7f");
    // Built from QChar(0), so the text really starts with a NUL, followed directly by a digit.
    QTest::newRow("nul then digit") << QString(QChar(0)) + QStringLiteral("7b");
    QTest::newRow("blanks") << " both ";
    QTest::newRow("umlauts and more") << "Jörg ß € 😀";
    QTest::newRow("at") << "@Variant(x)";
    QTest::newRow("empty") << "";
}

void TstSettingsValues::writesValuesAsQSettingsDid()
{
    QFETCH(QString, text);
    {
        // QSettings writes its file at the latest when q goes out of scope at the end of the
        // block.
        QSettings q(ini(), QSettings::IniFormat);
        q.setValue(QStringLiteral("V1/common/value"), text);
    }
    const QByteArray byQt = readAll(ini());
    // Removed so that the store, like QSettings, writes with no file present.
    QFile::remove(ini());
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("common"), QStringLiteral("value"), text);
        QVERIFY(s.sync());
    }
    // The store must write the same bytes, and the text must read back.
    QCOMPARE(readAll(ini()), byQt);
    QCOMPARE(SettingsStore(ini()).readText(QStringLiteral("common"), QStringLiteral("value"), {}), text);
}

// A file the store saved through QSettings reads the same and, with nothing
// changed, or everything written again as the game writes it, stays the
// same to the byte.
void TstSettingsValues::savedFileRoundTrips()
{
    const QByteArray original = savedByQSettings();
    QVERIFY(original.contains("[V1]"));
    writeAll(ini(), original);
    QSettings q(ini(), QSettings::IniFormat);
    SettingsStore s(ini());
    for (const QString &key : kGameValues) {
        const QVariant v = q.value(QStringLiteral("V1/") + key);
        // Lists are joined with commas, as in readsValuesAsQSettingsDid.
        const QString expected = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
        QCOMPARE(readVia(s, key), expected);
    }
    // With nothing changed, the save must leave every byte as it was.
    QVERIFY(s.sync());
    QCOMPARE(readAll(ini()), original);
    // Three rounds of writing every value back as it reads; each time the file must stay byte for
    // byte the same.
    for (int round = 0; round < 3; ++round) {
        for (const QString &key : kGameValues) {
            // Keys are "group/name"; the group ends at the first slash.
            const int slash = key.indexOf(u'/');
            s.writeText(key.left(slash), key.mid(slash + 1), readVia(s, key));
        }
        QVERIFY(s.sync());
        QCOMPARE(readAll(ini()), original);
    }
    QVERIFY2(!QFile::exists(ini() + QStringLiteral(".bak")), "nothing changed, nothing to back up");
}

QTEST_MAIN(TstSettingsValues)
#include "tst_settings_values.moc"
