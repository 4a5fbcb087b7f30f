// The best-times dialog as the player sees it: the rows it shows, the name
// box's place, its texts and geometry in both languages, the keyboard, the
// times in minutes and the zoomed list.
#include "BestTimesFixture.h"
#include "language/ClockWords.h"
#include "window/Zoom.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace quirlo;
using namespace quirlo::test;

class TestBestTimesDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { substituteFonts(); }
    void shownRows();
    void nameBoxPlace_data();
    void nameBoxPlace();
    void textsPerLanguage_data();
    void textsPerLanguage();
    void keyboardInModalRun();
    void escapeClosesViewOnly_data();
    void escapeClosesViewOnly();
    void timesInMinutes_data();
    void timesInMinutes();
    void zoomedLabelEveryOpening_data();
    void zoomedLabelEveryOpening();
};

// 15 ranks between Ann's 10 and Ben's 20, so it takes row 1 with the offered name. Empty rows show
// the name "Mr. Brain" and "-----" as the time.
void TestBestTimesDialog::shownRows()
{
    Fixture fx;
    fx.storeRows(QStringLiteral("ham02"), {"10,Ann", "20,Ben", "", "", ""});
    THighscoreDlg &dlg = fx.open();
    QVERIFY(dlg.prepare(QStringLiteral("ham02"), 15));
    QCOMPARE(fx.shown(), (Rows{"Ann|10", "Mr. Brain|15", "Ben|20", "Mr. Brain|-----", "Mr. Brain|-----"}));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("num%1").arg(i))->text(), QStringLiteral("%1.   ").arg(i + 1));
    // The three passes: ranks, names, times.
    const QList<QLabel *> labels = dlg.findChildren<QLabel *>(QRegularExpression("^(num|pla|sco)\\d$"));
    QStringList order;
    for (QLabel *l : labels)
        order << l->objectName();
    QCOMPARE(order.join(' '), QStringLiteral("num0 num1 num2 num3 num4 pla0 pla1 pla2 pla3 pla4 "
                                             "sco0 sco1 sco2 sco3 sco4"));
    // A name that looks like markup is shown as typed.
    fx.storeRows(QStringLiteral("ham03"), {"10,<b>Bold</b>", "", "", "", ""});
    QVERIFY(dlg.prepare(QStringLiteral("ham03"), 0));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("pla0"))->textFormat(), Qt::PlainText);
}

void TestBestTimesDialog::nameBoxPlace_data()
{
    QTest::addColumn<int>("row");
    for (int r = 0; r < 5; ++r)
        QTest::addRow("row %d", r) << r;
}

// With times 10 to 50, the time 10*row + 5 lands just above the time it beats: row 2 gives 25,
// which falls between 20 and 30. The box then lies over that row's name label, at the same x and
// width but 15 high instead of 21. For row 2 its top is 20 + 42 = 62.
void TestBestTimesDialog::nameBoxPlace()
{
    QFETCH(int, row);
    Fixture fx;
    fx.storeRows(QStringLiteral("glog02"), {"10,A", "20,B", "30,C", "40,D", "50,E"});
    THighscoreDlg &dlg = fx.open();
    QVERIFY(dlg.prepare(QStringLiteral("glog02"), 10 * row + 5));
    QCOMPARE(dlg.newRow(), row);
    QLineEdit *box = dlg.nameBox();
    QCOMPARE(box->geometry(), QRect(60, 20 + 21 * row, 140, 15));
    QVERIFY(box->isVisibleTo(&dlg) && box->isEnabled());
    QCOMPARE(box->maxLength(), 25);
    QCOMPARE(box->focusPolicy(), Qt::ClickFocus); // Tab passes it by
    // The box's base colour is the pink (255, 128, 128).
    QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 128, 128));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("pla%1").arg(row))->geometry(),
             QRect(60, 20 + 21 * row, 140, 21));
    // From the toolbar the box stays hidden.
    QVERIFY(dlg.prepare(QStringLiteral("glog02"), 0));
    QVERIFY(!box->isVisibleTo(&dlg));
}

void TestBestTimesDialog::textsPerLanguage_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("German") << true << "Quirlo - Bestenliste" << "alle Einträge löschen" << "Abbruch";
    QTest::newRow("English") << false << "Quirlo - Highscore" << "remove all entries" << "Cancel";
}

// The dialog is 320 x 200 and frameless, with buttons and the tick box at fixed pixel positions.
// Its texts depend on the language at show time, not at prepare time.
void TestBestTimesDialog::textsPerLanguage()
{
    QFETCH(bool, german);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QString, cancel);

    QWidget main;
    main.setGeometry(101, 51, 500, 367);
    main.show();
    Fixture fx;
    fx.german = !german; // the language is read when the dialog is shown, not before
    // Built directly with main as its parent, so the dialog centres over that window; the lambda
    // lets each show read fx.german as it is at that moment.
    fx.dlg = std::make_unique<THighscoreDlg>(&main, *fx.store, [&fx] { return fx.german; });
    THighscoreDlg &dlg = *fx.dlg;
    QVERIFY(dlg.prepare(QStringLiteral("glog01"), 0));
    fx.german = german;
    dlg.show();
    QCOMPARE(dlg.size(), QSize(320, 200));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dlg.windowTitle(), title);
    auto *delcheck = dlg.findChild<QLabel *>(QStringLiteral("delcheck"));
    QCOMPARE(delcheck->text(), label);
    QCOMPARE(delcheck->pos(), QPoint(196, 140));
    QVERIFY(delcheck->x() + delcheck->width() <= 168 + 145); // inside its frame
    QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("CancelBtn"))->text(), cancel);
    QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("OKBtn"))->text(), QStringLiteral("OK"));
    QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("OKBtn"))->geometry(), QRect(244, 164, 70, 27));
    QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("CancelBtn"))->geometry(), QRect(168, 164, 70, 27));
    QCOMPARE(dlg.clearBox()->geometry(), QRect(175, 139, 13, 13));
    // Centred over the main window's frame, divisions truncated.
    const QRect frame = main.frameGeometry();
    // For a frame 367 high the top offset is (367 - 200) / 2 = 83, with the half pixel dropped by
    // integer division.
    QCOMPARE(dlg.pos(), QPoint(frame.left() + (frame.width() - 320) / 2, frame.top() + (frame.height() - 200) / 2));
    // A click on the words ticks the box.
    QTest::mouseClick(delcheck, Qt::LeftButton);
    QVERIFY(dlg.clearBox()->isChecked());
    dlg.hide();
}

// Inside the modal run the focus must start in the name box. Escape must not close the dialog
// while a name is being entered. Typing replaces the offered name, and Return stores 42, which
// takes row 0 of an empty list.
void TestBestTimesDialog::keyboardInModalRun()
{
    Fixture fx;
    THighscoreDlg &dlg = fx.open();
    bool stillOpenAfterEscape = false;
    QTimer::singleShot(0, &dlg, [&] {
        QWidget *focus = dlg.focusWidget();
        if (focus != dlg.nameBox()) {
            // 98 ends the run at once when the focus is wrong, so the Accepted compare fails
            // instead of the test hanging.
            dlg.done(98);
            return;
        }
        QTest::keyClick(focus, Qt::Key_Escape);
        stillOpenAfterEscape = dlg.isVisible();
        // The offered name is selected: typing replaces it; Enter is OK.
        QTest::keyClicks(focus, QStringLiteral("Keyboard Kid"));
        QTest::keyClick(focus, Qt::Key_Return);
        if (dlg.isVisible())
            dlg.done(99);
    });
    QCOMPARE(dlg.ShowModal(QStringLiteral("rond03"), 42), int(QDialog::Accepted));
    QVERIFY(stillOpenAfterEscape);
    QCOMPARE(fx.storedRows(QStringLiteral("rond03"))[0], QStringLiteral("42,Keyboard Kid"));
    QCOMPARE(fx.store->readText(kSub, QStringLiteral("player"), QString()), QStringLiteral("Keyboard Kid"));
}

void TestBestTimesDialog::escapeClosesViewOnly_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("plain") << false;
    QTest::newRow("box ticked") << true;
}

// A list that only shows closes on Escape, as Cancel does: nothing is written,
// even with "remove all entries" ticked. (Entering a name: keyboardInModalRun.)
void TestBestTimesDialog::escapeClosesViewOnly()
{
    QFETCH(bool, ticked);
    Fixture fx;
    fx.storeRows(QStringLiteral("ham02"), kFull);
    THighscoreDlg &dlg = fx.open();
    // Three openings of the same dialog: each time, the focus must be back on OK, and Escape must
    // leave the full list untouched.
    for (int round = 0; round < 3; ++round) {
        bool focusOk = false;
        QTimer::singleShot(0, &dlg, [&] {
            dlg.clearBox()->setChecked(ticked);
            QWidget *focus = dlg.focusWidget();
            focusOk = focus && focus->objectName() == QStringLiteral("OKBtn");
            // With no focus widget the key goes to the dialog itself, so the Escape still arrives
            // and focusOk reports the failure.
            QTest::keyClick(focus ? focus : &dlg, Qt::Key_Escape);
            if (dlg.isVisible())
                dlg.done(99);
        });
        // Escape on a view-only list still returns Accepted; the unchanged rows show that nothing
        // was stored.
        QCOMPARE(dlg.ShowModal(QStringLiteral("ham02"), 0), int(QDialog::Accepted));
        QVERIFY(focusOk);
        QCOMPARE(fx.storedRows(QStringLiteral("ham02")), kFull);
    }
}

// Times count fifths of a second. For 349: 349 / 5 = 69 s with 4 fifths left, so 0.8 s; 69 s is
// 1:09, giving 1:09.8. The German form uses a decimal comma. Minutes do not roll over into hours:
// 18000 gives 60:00.0.
void TestBestTimesDialog::timesInMinutes_data()
{
    QTest::addColumn<int>("fifths");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("de");
    QTest::newRow("69.8 s") << 349 << "1:09.8" << "1:09,8";
    QTest::newRow("one fifth") << 1 << "0:00.2" << "0:00,2";
    QTest::newRow("a minute") << 300 << "1:00.0" << "1:00,0";
    QTest::newRow("just under") << 299 << "0:59.8" << "0:59,8";
    QTest::newRow("an hour") << 18000 << "60:00.0" << "60:00,0";
    // INT32_MAX: 2147483647 / 5 = 429496729 s with 2 fifths left (0.4 s); 429496729 / 60 = 7158278
    // min with 49 s left.
    QTest::newRow("32 bits") << 2147483647 << "7158278:49.4" << "7158278:49,4";
}

// The list shows the clock's count; each time's tooltip gives it in minutes
// and seconds and names the unit, in the language of the moment it opens.
void TestBestTimesDialog::timesInMinutes()
{
    QFETCH(int, fifths);
    QFETCH(QString, en);
    QFETCH(QString, de);
    QCOMPARE(clockAsMinutes(fifths, false), en);
    QCOMPARE(clockAsMinutes(fifths, true), de);
    QVERIFY(clockInWords(fifths, false).contains(QStringLiteral("fifths of a second: %1 fifths").arg(fifths)));
    QVERIFY(clockInWords(fifths, true).contains(QStringLiteral("Fünftelsekunden: %1 Fünftel").arg(fifths)));

    Fixture fx;
    fx.storeRows(QStringLiteral("glog04"), {QStringLiteral("%1,Ann").arg(fifths), "", "", "", ""});
    THighscoreDlg &dlg = fx.open();
    // fx.german is read when the list opens, so each pass checks the tooltip in that pass's
    // language.
    for (const bool german : {false, true}) {
        fx.german = german;
        QVERIFY(dlg.prepare(QStringLiteral("glog04"), 0));
        dlg.show();
        auto *first = dlg.findChild<QLabel *>(QStringLiteral("sco0"));
        QCOMPARE(first->text(), QString::number(fifths));   // the list itself keeps the count
        QVERIFY2(first->toolTip().startsWith(german ? de : en), qPrintable(first->toolTip()));
        QVERIFY(dlg.findChild<QLabel *>(QStringLiteral("sco1"))->toolTip().isEmpty());   // an empty row
        dlg.hide();
    }
}

void TestBestTimesDialog::zoomedLabelEveryOpening_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("2x") << 2;
    QTest::newRow("4x") << 4;
}

// The "remove all entries" words keep their place and size at every opening
// of the zoomed list, in both languages, and fit their box.
void TestBestTimesDialog::zoomedLabelEveryOpening()
{
    QFETCH(int, zoom);
    installZoomFilter();
    setZoomFactor(zoom);
    Fixture fx;
    THighscoreDlg &dlg = fx.open();
    auto *delcheck = dlg.findChild<QLabel *>(QStringLiteral("delcheck"));
    const QRect expected(QPoint(196, 140) * zoom, QSize(116, 14) * zoom);
    for (int opening = 0; opening < 4; ++opening) {
        fx.german = opening % 2 == 1;
        QVERIFY(dlg.prepare(QStringLiteral("glog01"), 0));
        dlg.show();
        QCOMPARE(dlg.size(), QSize(320, 200) * zoom);
        QVERIFY(delcheck->isVisible());
        QCOMPARE(delcheck->geometry(), expected);
        QCOMPARE(delcheck->font().pixelSize(), 11 * zoom);
        QVERIFY2(delcheck->sizeHint().width() <= delcheck->width(), qPrintable(delcheck->text()));
        QVERIFY(dlg.rect().contains(delcheck->geometry()));
        dlg.hide();
    }
    // Sets the zoom back to 1 so that later tests run unzoomed.
    setZoomFactor(1);
}

QTEST_MAIN(TestBestTimesDialog)
#include "tst_besttimes_dialog.moc"
