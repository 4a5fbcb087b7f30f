// The best-times list over a settings store in a temporary folder: where a
// new time goes, what OK and Cancel store, clearing, damaged rows, a store
// that cannot be written, and two copies of the game on one list.
#include "BestTimesFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quirlo;
using namespace quirlo::test;

// Each slot except namesRoundTrip builds its own Fixture, so no case sees rows or a player name
// left behind by another; the _data slots feed their test slot one row at a time through QFETCH.
class TestBestTimes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { substituteFonts(); }
    void placeOfNewTime_data();
    void placeOfNewTime();
    void notOnTheListOpensNothing();
    void damagedRows_data();
    void damagedRows();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void clearAllWithPendingEntry();
    void cancelKeepsListAndPlayer();
    void listsAreIndependent();
    void storedEmptyEntry();
    void unwritableStore();
    void twoCopiesKeepBothNames_data();
    void twoCopiesKeepBothNames();
    void clearAllLeavesOtherCopysEntry();
};

// Columns: the five rows on disk before opening, the time entered, the row the name box should
// take (-1 means the list is only shown), and the five rows after OK. An empty stored row comes
// back as "0,Mr. Brain" once OK has written the list.
void TestBestTimes::placeOfNewTime_data()
{
    QTest::addColumn<Rows>("stored");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("row");
    QTest::addColumn<Rows>("afterOk");

    // Five empty rows: 77 takes row 0, and the four empty rows are written out as the default
    // entry, so an empty row ranks below any time.
    QTest::newRow("never stored") << Rows(5, QString()) << 77 << 0
                                  << Rows{"77,Mr. Brain", "0,Mr. Brain", "0,Mr. Brain", "0,Mr. Brain", "0,Mr. Brain"};
    // Ben and Cid both have 20, and a new 20 goes after both, into row 3, not between or above
    // them.
    QTest::newRow("equal times go below")
        << Rows{"10,Ann", "20,Ben", "20,Cid", "", ""} << 20 << 3
        << Rows{"10,Ann", "20,Ben", "20,Cid", "20,Mr. Brain", "0,Mr. Brain"};
    // A time better than the whole full list takes row 0, and the old fifth row drops off the end.
    QTest::newRow("best pushes the fifth out") << kFull << 5 << 0
                                               << Rows{"5,Mr. Brain", "10,Ann", "20,Ben", "30,Cid", "40,Dee"};
    QTest::newRow("just under the fifth") << kFull << 49 << 4
                                          << Rows{"10,Ann", "20,Ben", "30,Cid", "40,Dee", "49,Mr. Brain"};
    // 999 goes straight after the one real time, into row 1, because the empty rows rank below it.
    QTest::newRow("after the last time") << Rows{"10,Ann", "", "", "", ""} << 999 << 1
                                         << Rows{"10,Ann", "999,Mr. Brain", "0,Mr. Brain", "0,Mr. Brain",
                                                 "0,Mr. Brain"};
    // A time of 0 opens the list for viewing only (row -1), yet OK still writes all five rows,
    // filling the empty ones with the default entry.
    QTest::newRow("view only writes every row") << Rows{"10,Ann", "", "", "", ""} << 0 << -1
                                                << Rows{"10,Ann", "0,Mr. Brain", "0,Mr. Brain", "0,Mr. Brain",
                                                        "0,Mr. Brain"};
    QTest::newRow("view only of a full list") << kFull << 0 << -1 << kFull;
}

// prepare returns true both when a row is found and when the list is only shown; the name box is
// visible only in the first case. OK stores the player name every time, here the offered "Mr.
// Brain", even when no time was entered, and no failure may be reported.
void TestBestTimes::placeOfNewTime()
{
    QFETCH(Rows, stored);
    QFETCH(int, score);
    QFETCH(int, row);
    QFETCH(Rows, afterOk);

    Fixture fx;
    fx.storeRows(QStringLiteral("glog01"), stored);
    THighscoreDlg &dlg = fx.open();
    QVERIFY(dlg.prepare(QStringLiteral("glog01"), score));
    QCOMPARE(dlg.newRow(), row);
    QCOMPARE(dlg.nameBox()->isVisibleTo(&dlg), row >= 0);
    dlg.okClick();
    QCOMPARE(fx.storedRows(QStringLiteral("glog01")), afterOk);
    QCOMPARE(fx.store->readText(kSub, QStringLiteral("player"), QString()), QStringLiteral("Mr. Brain"));
    QVERIFY(fx.failures.isEmpty());
}

// Each time is worse than or equal to the fifth time of a full list, so none is placed: prepare
// returns false, ShowModal gives 0, the rows stay as they were, and the player key is never
// written, so reading it still returns the "none" default.
void TestBestTimes::notOnTheListOpensNothing()
{
    for (const int score : {50, 51, 100000}) {
        Fixture fx;
        fx.storeRows(QStringLiteral("rond10"), kFull);
        THighscoreDlg &dlg = fx.open();
        QVERIFY(!dlg.prepare(QStringLiteral("rond10"), score));
        QCOMPARE(dlg.ShowModal(QStringLiteral("rond10"), score), 0); // returns at once
        QCOMPARE(fx.storedRows(QStringLiteral("rond10")), kFull);
        QVERIFY(fx.store->readText(kSub, QStringLiteral("player"), QStringLiteral("none")) == "none");
    }
}

// Each case overwrites row 1 of a list with damaged content.
void TestBestTimes::damagedRows_data()
{
    QTest::addColumn<QString>("raw"); // stored as it stands, not scrambled
    // These rows pass through Chiffre first, so the damage lies in the plain text (no comma, a
    // sign, a blank, letters, an oversized number) and not in the scrambling.
    const auto scrambled = [](const char *plain) { return Chiffre(QString::fromUtf8(plain), kChiffreKey); };
    QTest::newRow("no comma") << scrambled("12345");
    QTest::newRow("no digits") << scrambled(",Ann");
    QTest::newRow("negative") << scrambled("-5,Ann");
    QTest::newRow("sign") << scrambled("+5,Ann");
    QTest::newRow("blank in time") << scrambled(" 5,Ann");
    QTest::newRow("letters in time") << scrambled("1x2,Ann");
    // One more than INT32_MAX (2147483647), so the time cannot fit in an int; the row must read as
    // empty and must not wrap to a negative time.
    QTest::newRow("beyond 32 bits") << scrambled("2147483648,Ann");
    QTest::newRow("far beyond") << scrambled("99999999999999999999999,Ann");
    // The last two cases are stored raw, without scrambling: plain text, and 300 characters.
    QTest::newRow("plain text") << QStringLiteral("Hello world");
    QTest::newRow("over 255 characters") << QString(300, u'x');
}

// Row keys are the list name followed by the row digit, so "rode011" replaces the stored empty row
// 1 of "rode01" with the damaged text.
void TestBestTimes::damagedRows()
{
    QFETCH(QString, raw);
    Fixture fx;
    fx.storeRows(QStringLiteral("rode01"), {"10,Ann", "", "30,Cid", "", ""});
    fx.store->writeText(kSub, QStringLiteral("rode011"), raw);
    THighscoreDlg &dlg = fx.open();
    QVERIFY(dlg.prepare(QStringLiteral("rode01"), 0));
    // The damaged row reads as empty and goes below the times.
    QCOMPARE(fx.shown(), (Rows{"Ann|10", "Cid|30", "Mr. Brain|-----", "Mr. Brain|-----", "Mr. Brain|-----"}));
    // A time of 20 falls between Ann (10) and Cid (30), which are now rows 0 and 1, so it takes
    // row 1; after OK the damaged row is gone and the last two rows hold the default entry.
    QVERIFY(dlg.prepare(QStringLiteral("rode01"), 20));
    QCOMPARE(dlg.newRow(), 1);
    dlg.okClick();
    QCOMPARE(fx.storedRows(QStringLiteral("rode01")),
             (Rows{"10,Ann", "20,Mr. Brain", "30,Cid", "0,Mr. Brain", "0,Mr. Brain"}));
    QCOMPARE(readBestTime(QStringLiteral("B,Ann")).time, 1); // "1,Ann" scrambled at shift 10
}

// Names that could break a comma-separated row or an ini file, an empty name, non-ASCII text, and
// the default name itself.
void TestBestTimes::namesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("commas") << QStringLiteral("Ann, Ben,,Cid,");
    QTest::newRow("empty") << QString();
    QTest::newRow("umlauts") << QStringLiteral("Jürgen Größe-Öhler");
    // Exactly 25 characters, the box's maxLength (see nameBoxPlace), so nothing is cut off.
    QTest::newRow("25 CJK") << QString::fromUtf8("漢字名前漢字名前漢字名前漢字名前漢字名前漢字名前漢");
    QTest::newRow("quotes and backslash") << QStringLiteral("\"a\\b\" = [c];d#e");
    QTest::newRow("Mr. Brain") << QStringLiteral("Mr. Brain");
}

// The braced block ends the first store and dialog; the second SettingsStore then opens the same
// file again, so the name and the entry can only come from what was written to disk. Commas in the
// name must survive in the row's name part.
void TestBestTimes::namesRoundTrip()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("q.ini"));
    {
        SettingsStore store(file);
        // The third argument tells the dialog whether German is in use; false keeps it in English.
        THighscoreDlg dlg(nullptr, store, [] { return false; });
        QVERIFY(dlg.prepare(QStringLiteral("glog09"), 123));
        dlg.nameBox()->setText(name);
        QCOMPARE(dlg.nameBox()->text(), name); // fits the 25 characters
        dlg.okClick();
        QCOMPARE(dlg.playerName(), name);
    }
    // A new run on the same file.
    SettingsStore store(file);
    THighscoreDlg dlg(nullptr, store, [] { return false; });
    QCOMPARE(dlg.playerName(), name);
    // On the never-used list, 123 took row 0, so entries()[0] must hold the typed name unchanged.
    QVERIFY(dlg.prepare(QStringLiteral("glog09"), 0));
    QCOMPARE(dlg.entries()[0], (BestTime{name, 123}));
    // 200 ranks below 123 and is placed, so the name box opens and offers the stored player name.
    QVERIFY(dlg.prepare(QStringLiteral("glog09"), 200));
    QCOMPARE(dlg.nameBox()->text(), name);
}

// With "remove all entries" ticked, OK empties only the list that was prepared (ham01). The typed
// name is dropped, and the player name goes back to "Mr. Brain" both in the dialog and in the
// store, replacing the stored "Zoe".
void TestBestTimes::clearAllWithPendingEntry()
{
    Fixture fx;
    fx.storeRows(QStringLiteral("ham01"), kFull);
    fx.storeRows(QStringLiteral("ham02"), kFull);
    fx.store->writeText(kSub, QStringLiteral("player"), QStringLiteral("Zoe"));
    THighscoreDlg &dlg = fx.open();
    QVERIFY(dlg.prepare(QStringLiteral("ham01"), 15));
    dlg.nameBox()->setText(QStringLiteral("Pending"));
    dlg.clearBox()->setChecked(true);
    dlg.okClick();
    QCOMPARE(fx.storedRows(QStringLiteral("ham01")), emptyRows());
    QCOMPARE(fx.storedRows(QStringLiteral("ham02")), kFull);
    QCOMPARE(dlg.playerName(), QStringLiteral("Mr. Brain"));
    QCOMPARE(fx.store->readText(kSub, QStringLiteral("player"), QString()), QStringLiteral("Mr. Brain"));
    // After a clear no new row is pending, even though 15 had been placed.
    QCOMPARE(dlg.newRow(), -1);
    // The box is unticked at the next opening.
    QVERIFY(dlg.prepare(QStringLiteral("ham02"), 0));
    QVERIFY(!dlg.clearBox()->isChecked());
}

// Cancel writes nothing. Row 0 keeps its exact raw text, and row 1, stored empty, stays without a
// key instead of receiving the default entry that OK would write. The player stays "Zoe", not the
// "Typed" that was never confirmed.
void TestBestTimes::cancelKeepsListAndPlayer()
{
    Fixture fx;
    fx.storeRows(QStringLiteral("glog03"), {"10,Ann", "", "", "", ""});
    fx.store->writeText(kSub, QStringLiteral("player"), QStringLiteral("Zoe"));
    const QString before = fx.store->readText(kSub, QStringLiteral("glog030"), QString());
    THighscoreDlg &dlg = fx.open();
    QVERIFY(dlg.prepare(QStringLiteral("glog03"), 5));
    dlg.nameBox()->setText(QStringLiteral("Typed"));
    dlg.findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
    QCOMPARE(fx.store->readText(kSub, QStringLiteral("glog030"), QString()), before);
    QCOMPARE(fx.store->readText(kSub, QStringLiteral("glog031"), QStringLiteral("missing")),
             QStringLiteral("missing"));
    QCOMPARE(fx.store->readText(kSub, QStringLiteral("player"), QString()), QStringLiteral("Zoe"));
    // 7 still ranks above Ann's 10, so it takes row 0 again. The box offers the stored "Zoe", and
    // Ann moves down to entries()[1].
    QVERIFY(dlg.prepare(QStringLiteral("glog03"), 7));
    QCOMPARE(dlg.newRow(), 0);
    QCOMPARE(dlg.nameBox()->text(), QStringLiteral("Zoe"));
    QCOMPARE(dlg.entries()[1], (BestTime{QStringLiteral("Ann"), 10}));
}

// Four lists each get one time, 100 + k, under their own key as the name (for example "glog01"
// gets 102). When each list is read back, row 0 holds only its own entry and row 1 is empty (time
// 0), so no list sees another's row.
void TestBestTimes::listsAreIndependent()
{
    Fixture fx;
    THighscoreDlg &dlg = fx.open();
    const QStringList keys = {"ham01", "ham02", "glog01", "rond01"};
    for (int k = 0; k < keys.size(); ++k) {
        QVERIFY(dlg.prepare(keys[k], 100 + k));
        dlg.nameBox()->setText(keys[k]);
        dlg.okClick();
    }
    for (int k = 0; k < keys.size(); ++k) {
        QVERIFY(dlg.prepare(keys[k], 0));
        QCOMPARE(dlg.entries()[0], (BestTime{keys[k], 100 + k}));
        QCOMPARE(dlg.entries()[1].time, 0);
    }
}

// A view-only OK on a never-used list writes the default entry "0,Mr. Brain" to all five rows. Its
// comma, period and blank sit at positions 1, 4 and 5 of the 11 characters and must stay there
// after scrambling, while the letters and digits change.
void TestBestTimes::storedEmptyEntry()
{
    Fixture fx;
    THighscoreDlg &dlg = fx.open();
    QVERIFY(dlg.prepare(QStringLiteral("rode04"), 0));
    dlg.okClick();
    for (int i = 0; i < 5; ++i) {
        const QString raw = fx.store->readText(kSub, QStringLiteral("rode04%1").arg(i), QString());
        QCOMPARE(raw.size(), 11);
        QCOMPARE(raw[1], u',');
        QCOMPARE(raw[4], u'.');
        QCOMPARE(raw[5], u' ');
        QCOMPARE(raw, QStringLiteral("A,Ez. qb3ZI"));
    }
}

// The store cannot be written, and OK must report this once per press in the current language,
// including the reason given by saveReason.
void TestBestTimes::unwritableStore()
{
    // The settings file would lie below a plain file: it cannot be written,
    // whoever runs the test.
    Fixture fx(QStringLiteral("blocker/q.ini"));
    QFile blocker(fx.dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Both languages run on the same unwritable fixture; failures is cleared each time, so the
    // count of one belongs to this pass alone.
    for (const bool german : {true, false}) {
        fx.german = german;
        THighscoreDlg &dlg = fx.open();
        // The reason comes worded by the shell; here it is the store's own.
        dlg.saveReason = [](const SaveError &e) { return QStringLiteral("why: ") + e.path; };
        fx.failures.clear();
        QVERIFY(dlg.prepare(QStringLiteral("glog01"), 33));
        dlg.nameBox()->setText(QStringLiteral("Nina"));
        dlg.okClick();
        QCOMPARE(fx.failures.size(), 1);
        QVERIFY(fx.failures[0].contains(german ? QStringLiteral("Bestenliste") : QStringLiteral("best times")));
        QVERIFY2(fx.failures[0].contains(QStringLiteral("why: ") + fx.dir.filePath(QStringLiteral("blocker"))),
                 qPrintable(fx.failures[0]));
        // Nothing else is lost: the name and the list stay for this run.
        QCOMPARE(dlg.playerName(), QStringLiteral("Nina"));
        // Reopening the list still shows Nina's 33 at row 0, although nothing could be written.
        QVERIFY(dlg.prepare(QStringLiteral("glog01"), 0));
        QCOMPARE(dlg.entries()[0], (BestTime{QStringLiteral("Nina"), 33}));
    }
}

// Two copies of the game on one settings file enter times in the same list.
// "open" reads the list (the dialog appears), "ok" types the name and stores.
void TestBestTimes::twoCopiesKeepBothNames_data()
{
    // A enters 25 as "Abe" and B enters 15 as "Bea". Every order of the four steps gives the same
    // rows, because each OK places its time in the list as it stands on disk, not as it was when
    // that copy opened. For "both open, A first": A writes Ann 10, Ben 20, Abe 25, Cid 30; then
    // B's 15 lands in row 1.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Rows>("stored");
    QTest::addColumn<Rows>("afterwards");
    const Rows three = {"10,Ann", "20,Ben", "30,Cid", "", ""};
    QTest::newRow("A, then B") << QStringList{"A open", "A ok", "B open", "B ok"} << three
                               << Rows{"10,Ann", "15,Bea", "20,Ben", "25,Abe", "30,Cid"};
    QTest::newRow("B, then A") << QStringList{"B open", "B ok", "A open", "A ok"} << three
                               << Rows{"10,Ann", "15,Bea", "20,Ben", "25,Abe", "30,Cid"};
    QTest::newRow("both open, A first") << QStringList{"A open", "B open", "A ok", "B ok"} << three
                                        << Rows{"10,Ann", "15,Bea", "20,Ben", "25,Abe", "30,Cid"};
    QTest::newRow("both open, B first") << QStringList{"A open", "B open", "B ok", "A ok"} << three
                                        << Rows{"10,Ann", "15,Bea", "20,Ben", "25,Abe", "30,Cid"};
    // The list on disk decides: B's better time pushes A's out of a full list.
    QTest::newRow("full list, B pushes A out") << QStringList{"A open", "B open", "B ok", "A ok"}
                                               << Rows{"10,Ann", "20,Ben", "22,Cid", "24,Dee", "40,Eve"}
                                               << Rows{"10,Ann", "15,Bea", "20,Ben", "22,Cid", "24,Dee"};
    // Ann's 25 was already stored, so Abe's equal 25 goes below it, while B's 15 goes above both.
    QTest::newRow("equal times, later below") << QStringList{"A open", "B open", "B ok", "A ok"}
                                              << Rows{"25,Ann", "", "", "", ""}
                                              << Rows{"15,Bea", "25,Ann", "25,Abe", "0,Mr. Brain", "0,Mr. Brain"};
}

// Copy A uses the fixture's store and copy B its own SettingsStore on the same file, created
// before any step. Both report failures into one list, which must stay empty.
void TestBestTimes::twoCopiesKeepBothNames()
{
    QFETCH(QStringList, steps);
    QFETCH(Rows, stored);
    QFETCH(Rows, afterwards);
    Fixture a;
    a.storeRows(QStringLiteral("glog01"), stored);
    const QString file = a.dir.filePath(QStringLiteral("q.ini"));
    // Both copies read the file at their start.
    SettingsStore storeB(file);
    THighscoreDlg &dlgA = a.open();
    THighscoreDlg dlgB(nullptr, storeB, [] { return false; });
    QStringList failures;
    dlgA.onSaveFailed = dlgB.onSaveFailed = [&](const QString &m) { failures << m; };
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {   // the same again, on a list that starts over
            Rows again = stored;
            // Empty rows become the default entry, so round 1 starts from rows as OK writes them,
            // not from missing keys.
            for (QString &row : again)
                if (row.isEmpty())
                    row = QStringLiteral("0,Mr. Brain");
            a.storeRows(QStringLiteral("glog01"), again);
        }
        for (const QString &step : steps) {
            // The step's first letter picks the copy. "open" prepares it with that copy's time;
            // any other step types that copy's name and presses OK.
            THighscoreDlg &dlg = step.startsWith(u'A') ? dlgA : dlgB;
            const bool isA = step.startsWith(u'A');
            if (step.endsWith(QLatin1String("open"))) {
                QVERIFY(dlg.prepare(QStringLiteral("glog01"), isA ? 25 : 15));
            } else {
                dlg.nameBox()->setText(isA ? QStringLiteral("Abe") : QStringLiteral("Bea"));
                dlg.okClick();
            }
        }
        QCOMPARE(a.storedRows(QStringLiteral("glog01")), Rows(afterwards));
        // A third, fresh store reads the file itself. Each raw value is unscrambled with the
        // negated key and compared, so the expected rows are really on disk and do not just sit in
        // one copy's memory.
        SettingsStore fresh(file);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Chiffre(fresh.readText(kSub, QStringLiteral("glog01%1").arg(i), {}), -kChiffreKey),
                     afterwards[i]);
        // What each copy shows next is the list on disk.
        QVERIFY(dlgB.prepare(QStringLiteral("glog01"), 0));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(QString::number(dlgB.entries()[i].time) + u',' + dlgB.entries()[i].name, afterwards[i]);
    }
    QVERIFY(failures.isEmpty());
    // The player name is the one typed last.
    QCOMPARE(SettingsStore(file).readText(kSub, QStringLiteral("player"), {}),
             steps.last().startsWith(u'A') ? QStringLiteral("Abe") : QStringLiteral("Bea"));
}

// Clear-all removes what the dialog showed; a time another copy entered
// while it was open stays.
void TestBestTimes::clearAllLeavesOtherCopysEntry()
{
    // A shows ham02 (Ann, Ben) for viewing only. B then stores Bea's 15 into row 0. When A clears
    // with its box ticked, only Ann and Ben, which A had shown, are removed; Bea's row stays on
    // top, and the other four rows become the default entry.
    Fixture a;
    a.storeRows(QStringLiteral("ham02"), {"10,Ann", "20,Ben", "", "", ""});
    SettingsStore storeB(a.dir.filePath(QStringLiteral("q.ini")));
    THighscoreDlg &dlgA = a.open();
    THighscoreDlg dlgB(nullptr, storeB, [] { return false; });
    QVERIFY(dlgA.prepare(QStringLiteral("ham02"), 0));
    QVERIFY(dlgB.prepare(QStringLiteral("ham02"), 15));
    dlgB.nameBox()->setText(QStringLiteral("Bea"));
    dlgB.okClick();
    dlgA.clearBox()->setChecked(true);
    dlgA.okClick();
    QCOMPARE(a.storedRows(QStringLiteral("ham02")),
             (Rows{"15,Bea", "0,Mr. Brain", "0,Mr. Brain", "0,Mr. Brain", "0,Mr. Brain"}));
    QCOMPARE(dlgA.playerName(), QStringLiteral("Mr. Brain"));
}

QTEST_MAIN(TestBestTimes)
#include "tst_besttimes.moc"
