// The shell's dialogs: texts per language, keyboard answers, placement over
// the main window, the language choice, the splash and the About box.
#include "language/Language.h"
#include "resources/Resources.h"
#include "shell/AboutBox.h"
#include "shell/P_done.h"
#include "shell/P_end.h"
#include "shell/P_new.h"
#include "shell/P_pause.h"
#include "shell/Splasher.h"
#include "shell/Tongdlg.h"
#include "window/DialogFrame.h"
#include "window/Zoom.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace quirlo;

namespace {

enum class Kind { Pause, Done, NewGame, EndGame };

std::unique_ptr<TMessageDlg> makeDialog(Kind kind, QWidget *main)
{
    switch (kind) {
    case Kind::Pause: return std::make_unique<TPauseDlg>(main);
    case Kind::Done: return std::make_unique<TDoneDlg>(main);
    case Kind::NewGame: return std::make_unique<TNewGameDlg>(main);
    case Kind::EndGame: return std::make_unique<TEndGameDlg>(main);
    }
    return {};
}

// What exec() returns when the action left the dialog open.
constexpr int kStillOpen = 99;

// Runs dlg modally and, once it is up, applies `action` to the active modal
// window. A dialog the action did not end is ended with kStillOpen, so a
// broken key never hangs the test.
int runModal(QDialog *dlg, const std::function<void(QWidget *)> &action)
{
    QTimer::singleShot(0, dlg, [dlg, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != dlg) {
            qWarning("the dialog is not the active modal window");
            dlg->done(kStillOpen + 1);
            return;
        }
        action(modal);
        if (dlg->isVisible())
            dlg->done(kStillOpen);
    });
    return dlg->exec();
}

// A key as the keyboard delivers it: to the focused control first.
void pressKey(QWidget *window, Qt::Key key)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key);
}

struct TongueGuard {
    int saved = tongue;
    ~TongueGuard() { tongue = saved; }
};

// A main window whose outer frame is exactly `frame`.
std::unique_ptr<QWidget> makeMain(const QRect &frame)
{
    auto main = std::make_unique<QWidget>();
    main->setMinimumSize(1, 1);
    main->show();
    const QRect inner = main->geometry(), outer = main->frameGeometry();
    const QMargins border(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                          outer.bottom() - inner.bottom());
    main->setGeometry(frame.marginsRemoved(border));
    return main;
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void messageTexts_data();
    void messageTexts();
    void messageKeys_data();
    void messageKeys();
    void messageBackdropAndOutlines();
    void placement_data();
    void placement();
    void tongueDialog_data();
    void tongueDialog();
    void splashClosesOnClickAndTick();
    void aboutBox_data();
    void aboutBox();
    void zoomedDialogs();
    void fixedDialogsKeepTheirState();
};

void DialogsTest::messageTexts_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel"); // empty: no cancel button

    QTest::newRow("pause de") << Kind::Pause << 1 << "Spiel angehalten!" << "Fortsetzen" << "";
    QTest::newRow("pause en") << Kind::Pause << 0 << "Game paused!" << "Continue" << "";
    QTest::newRow("solved de") << Kind::Done << 1 << "Hurra, geschafft!" << "OK" << "";
    QTest::newRow("solved en") << Kind::Done << 0 << "Hurrah, you did it!" << "OK" << "";
    QTest::newRow("give-up de") << Kind::NewGame << 1 << "Willst Du das Rätsel wirklich aufgeben?" << "Ja"
                                << "Nein";
    QTest::newRow("give-up en") << Kind::NewGame << 0 << "Do you really want to giveup the puzzle?" << "Yes"
                                << "No";
    QTest::newRow("give-up unchosen") << Kind::NewGame << -1 << "Do you really want to giveup the puzzle?"
                                      << "Yes" << "No";
    QTest::newRow("quit de") << Kind::EndGame << 1 << "Willst Du das Spiel wirklich beenden?" << "Ja"
                             << "Nein";
    QTest::newRow("quit en") << Kind::EndGame << 0 << "Do you really want to end the game?" << "Yes" << "No";
}

// Texts follow the language of each activation, not of the creation.
void DialogsTest::messageTexts()
{
    QFETCH(Kind, kind);
    QFETCH(int, language);
    QFETCH(QString, message);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    TongueGuard guard;

    tongue = language == 1 ? 0 : 1;
    auto main = makeMain(QRect(100, 80, 500, 370));
    auto dlg = makeDialog(kind, main.get());
    dlg->show();
    dlg->hide();

    tongue = language;
    dlg->show();
    QCOMPARE(dlg->messageLabel()->text(), message);
    QCOMPARE(dlg->okButton()->text(), ok);
    if (cancel.isEmpty()) {
        QVERIFY(!dlg->cancelButton());
    } else {
        QVERIFY(dlg->cancelButton());
        QCOMPARE(dlg->cancelButton()->text(), cancel);
    }
}

void DialogsTest::messageKeys_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("focusOnNo"); // the previous showing ended with the focus on No
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");

    const int accepted = QDialog::Accepted, rejected = QDialog::Rejected;
    for (Kind kind : {Kind::NewGame, Kind::EndGame}) {
        const char *name = kind == Kind::NewGame ? "give-up" : "quit";
        QTest::addRow("%s Return", name) << kind << false << int(Qt::Key_Return) << accepted;
        QTest::addRow("%s Enter", name) << kind << false << int(Qt::Key_Enter) << accepted;
        QTest::addRow("%s Esc", name) << kind << false << int(Qt::Key_Escape) << rejected;
        QTest::addRow("%s Return after No had focus", name) << kind << true << int(Qt::Key_Return) << accepted;
    }
    // A break can only end by going on.
    QTest::newRow("pause Return") << Kind::Pause << false << int(Qt::Key_Return) << accepted;
    QTest::newRow("pause Esc") << Kind::Pause << false << int(Qt::Key_Escape) << accepted;
    // The keys that pause go on again; in the other dialogs P is no answer.
    QTest::newRow("pause P") << Kind::Pause << false << int(Qt::Key_P) << accepted;
    QTest::newRow("pause Pause") << Kind::Pause << false << int(Qt::Key_Pause) << accepted;
    QTest::newRow("give-up P") << Kind::NewGame << false << int(Qt::Key_P) << kStillOpen;
    QTest::newRow("quit Pause") << Kind::EndGame << false << int(Qt::Key_Pause) << kStillOpen;
    QTest::newRow("solved Return") << Kind::Done << false << int(Qt::Key_Return) << accepted;
}

void DialogsTest::messageKeys()
{
    QFETCH(Kind, kind);
    QFETCH(bool, focusOnNo);
    QFETCH(int, key);
    QFETCH(int, result);

    auto main = makeMain(QRect(100, 80, 500, 370));
    auto dlg = makeDialog(kind, main.get());
    if (focusOnNo) {
        // Tab to No and answer it with the space bar.
        const int first = runModal(dlg.get(), [&](QWidget *w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            pressKey(w, Qt::Key_Tab);
            QCOMPARE(w->focusWidget(), dlg->cancelButton());
            pressKey(w, Qt::Key_Space);
        });
        QCOMPARE(first, int(QDialog::Rejected));
    }
    QCOMPARE(runModal(dlg.get(), [key](QWidget *w) { pressKey(w, Qt::Key(key)); }), result);
}

// The backdrop is the bottom of the 320 x 200 picture, and each outline
// covers exactly its rectangle's pixels.
void DialogsTest::messageBackdropAndOutlines()
{
    const QImage backdrop = resourceBitmap(rbDialogBackdrop);
    auto dlg = makeDialog(Kind::NewGame, nullptr);
    dlg->show();
    const QImage shot = dlg->grab().toImage();
    QCOMPARE(shot.size(), QSize(250, 125));

    const QRgb black = qRgb(0, 0, 0);
    for (QPoint p : {QPoint(0, 0), QPoint(249, 0), QPoint(0, 124), QPoint(249, 124), QPoint(8, 8),
                     QPoint(240, 8), QPoint(8, 52), QPoint(240, 52)})
        QCOMPARE(qRgb(qRed(shot.pixel(p)), qGreen(shot.pixel(p)), qBlue(shot.pixel(p))), black);

    if (backdrop.isNull())
        QSKIP("the dialog backdrop picture is not there");
    QCOMPARE(backdrop.size(), QSize(320, 200));
    // Just inside and outside the outlines, and clear of label and buttons.
    for (QPoint p : {QPoint(1, 1), QPoint(248, 123), QPoint(4, 60), QPoint(241, 53), QPoint(9, 9),
                     QPoint(239, 51), QPoint(20, 100), QPoint(245, 70)}) {
        const QRgb want = backdrop.pixel(p.x(), p.y() + 75);
        const QRgb got = shot.pixel(p);
        QVERIFY2(qRed(want) == qRed(got) && qGreen(want) == qGreen(got) && qBlue(want) == qBlue(got),
                 qPrintable(QStringLiteral("pixel (%1, %2)").arg(p.x()).arg(p.y())));
    }
}

void DialogsTest::placement_data()
{
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QPoint>("messageAt");
    QTest::addColumn<QPoint>("tongueAt");

    // Message dialog: centred over the frame. Language dialog: centred across
    // the frame, and over the client area measured up from the frame's
    // bottom. The offscreen platform draws a 2-pixel frame around decorated
    // windows: a 500 x 370 main frame holds a 366 high client area, and the
    // language dialog's frame is 324 x 95.
    QTest::newRow("on screen") << QRect(100, 80, 500, 370) << QPoint(225, 202) << QPoint(188, 220);
    QTest::newRow("off the top left") << QRect(-300, -100, 500, 370) << QPoint(-175, 22) << QPoint(-212, 40);
    QTest::newRow("off the bottom right") << QRect(700, 500, 500, 370) << QPoint(825, 622) << QPoint(788, 640);
    // Smaller than the dialogs: the halves truncate toward zero.
    QTest::newRow("tiny main window") << QRect(40, 30, 101, 50) << QPoint(-34, -7) << QPoint(-71, 10);
}

void DialogsTest::placement()
{
    QFETCH(QRect, mainFrame);
    QFETCH(QPoint, messageAt);
    QFETCH(QPoint, tongueAt);

    auto main = makeMain(mainFrame);
    QCOMPARE(main->frameGeometry(), mainFrame);

    for (Kind kind : {Kind::Pause, Kind::Done, Kind::NewGame, Kind::EndGame}) {
        auto dlg = makeDialog(kind, main.get());
        dlg->show();
        QCOMPARE(dlg->frameGeometry(), QRect(messageAt, QSize(250, 125)));
        // At each activation: the main window may have moved meanwhile.
        dlg->hide();
        main->move(mainFrame.topLeft() + QPoint(10, 20));
        dlg->show();
        QCOMPARE(dlg->pos(), messageAt + QPoint(10, 20));
        main->move(mainFrame.topLeft());
    }

    TTongueDlg tongueDlg(main.get());
    tongueDlg.show();
    QCOMPARE(tongueDlg.size(), QSize(320, 91));
    QCOMPARE(tongueDlg.frameGeometry(), QRect(tongueAt, QSize(324, 95)));
}

void DialogsTest::tongueDialog_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("result");

    const int accepted = QDialog::Accepted, rejected = QDialog::Rejected;
    QTest::newRow("english at first start") << "english" << -1 << 0 << accepted;
    QTest::newRow("german at first start") << "german" << -1 << 1 << accepted;
    QTest::newRow("english from german") << "english" << 1 << 0 << accepted;
    QTest::newRow("german from english") << "german" << 0 << 1 << accepted;
    QTest::newRow("Esc does nothing") << "esc" << -1 << -1 << kStillOpen;
    QTest::newRow("Esc keeps german") << "esc" << 1 << 1 << kStillOpen;
    QTest::newRow("close box at first start") << "close" << -1 << -1 << rejected;
    QTest::newRow("close box keeps german") << "close" << 1 << 1 << rejected;
}

void DialogsTest::tongueDialog()
{
    QFETCH(QString, action);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, result);
    TongueGuard guard;

    tongue = before;
    auto main = makeMain(QRect(100, 80, 500, 370));
    TTongueDlg dlg(main.get());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Quirlo V1.2"));
    const int got = runModal(&dlg, [&](QWidget *w) {
        if (action == "english")
            QTest::mouseClick(dlg.englishButton(), Qt::LeftButton);
        else if (action == "german")
            QTest::mouseClick(dlg.germanButton(), Qt::LeftButton);
        else if (action == "esc")
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
    });
    QCOMPARE(got, result);
    QCOMPARE(tongue, after);
}

void DialogsTest::splashClosesOnClickAndTick()
{
    TSplash splash;
    // Its three seconds count from creation.
    QVERIFY(splash.timer()->isActive());
    QCOMPARE(splash.timer()->interval(), 3000);

    QCOMPARE(runModal(&splash, [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(150, 20)); }),
             int(QDialog::Accepted));
    QVERIFY(!splash.isVisible());

    QCOMPARE(runModal(&splash,
                      [&](QWidget *w) {
                          const QRect screen = QGuiApplication::primaryScreen()->geometry();
                          QCOMPARE(w->frameGeometry().center(), screen.center());
                          QMetaObject::invokeMethod(splash.timer(), "timeout");
                      }),
             int(QDialog::Accepted));

    // A tick while hidden leaves nothing behind for the next showing.
    QMetaObject::invokeMethod(splash.timer(), "timeout");
    QVERIFY(!splash.isVisible());
}

void DialogsTest::aboutBox_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("maker");
    QTest::addColumn<QString>("puzzles");

    QTest::newRow("de") << 1 << "Ein Spiel von Zintar" << "Vier Rätsel: DUREV, ZEDUZI, RODE und RAZID";
    QTest::newRow("en") << 0 << "A game by Zintar" << "Four puzzles: DUREV, ZEDUZI, RODE and RAZID";
}

void DialogsTest::aboutBox()
{
    QFETCH(int, language);
    QFETCH(QString, maker);
    QFETCH(QString, puzzles);
    TongueGuard guard;

    tongue = 1 - language;
    auto main = makeMain(QRect(100, 80, 500, 370));
    TAboutBox about(main.get());
    about.show();
    about.hide();
    tongue = language;

    QStringList texts;
    const int result = runModal(&about, [&](QWidget *w) {
        for (const QLabel *label : w->findChildren<QLabel *>())
            texts << label->text();
        pressKey(w, Qt::Key_Return);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    for (const QString &t : {QStringLiteral("Quirlo"), QStringLiteral("V1.2"), maker, puzzles})
        QVERIFY2(texts.contains(t), qPrintable(t));
}

// Zoomed, every dialog grows by whole pixels from its 1x layout through the
// one shared filter, and goes back exactly when the zoom returns to 1x.
void DialogsTest::zoomedDialogs()
{
    installZoomFilter();
    auto msg = makeDialog(Kind::NewGame, nullptr);
    TTongueDlg tongueDlg(nullptr);
    TAboutBox about(nullptr);
    const QList<QDialog *> dialogs{msg.get(), &tongueDlg, &about};
    QList<QSize> sizes;
    QList<QRect> buttons;
    QList<int> fonts;
    for (QDialog *d : dialogs) {
        d->show();
        sizes << d->size();
        auto *b = d->findChildren<QPushButton *>().value(0);
        QVERIFY(b);
        buttons << b->geometry();
        fonts << b->font().pixelSize();
        d->hide();
    }
    const QImage at1 = msg->grab().toImage();

    setZoomFactor(3);
    for (int i = 0; i < dialogs.size(); ++i) {
        dialogs[i]->show();
        QCOMPARE(dialogs[i]->size(), sizes[i] * 3);
        auto *b = dialogs[i]->findChildren<QPushButton *>().value(0);
        QCOMPARE(b->geometry(), QRect(buttons[i].topLeft() * 3, buttons[i].size() * 3));
        if (fonts[i] > 0)
            QCOMPARE(b->font().pixelSize(), fonts[i] * 3);
        dialogs[i]->hide();
    }
    // The painted ground and outlines are the 1x picture in 3 x 3 blocks.
    const QImage at3 = msg->grab().toImage();
    for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(8, 8), QPoint(20, 100), QPoint(249, 124)})
        for (QPoint d : {QPoint(0, 0), QPoint(2, 2)})
            QCOMPARE(at3.pixel(p * 3 + d), at1.pixel(p));

    // A dialog that places a field in 1x pixels before it is shown again
    // (the best-times list puts its name field on the new row) finds it zoomed.
    QDialog plain;
    plain.setFixedSize(200, 100);
    auto *field = new QLineEdit(&plain);
    field->setGeometry(10, 10, 40, 15);
    plain.show();
    QCOMPARE(field->geometry(), QRect(30, 30, 120, 45));
    plain.hide();
    field->setGeometry(10, 50, 40, 15);
    plain.show();
    QCOMPARE(field->geometry(), QRect(30, 150, 120, 45));
    plain.hide();

    setZoomFactor(1);
    for (int i = 0; i < dialogs.size(); ++i) {
        dialogs[i]->show();
        QCOMPARE(dialogs[i]->size(), sizes[i]);
        dialogs[i]->hide();
    }
    plain.show();
    QCOMPARE(field->geometry(), QRect(10, 50, 40, 15));
}

// The fixed dialogs with a title bar ask for a close box only; where a title
// bar offers minimise or maximise anyway, using them puts the dialog back as
// it was, again and again; the message dialogs have no title bar at all.
void DialogsTest::fixedDialogsKeepTheirState()
{
    installDialogFrameGuard();
    auto main = makeMain(QRect(100, 80, 500, 370));
    TAboutBox about(main.get());
    TTongueDlg tongueDlg(main.get());
    for (QDialog *d : QList<QDialog *>{&about, &tongueDlg}) {
        const Qt::WindowFlags f = d->windowFlags();
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(f & Qt::WindowTitleHint);
        QVERIFY(!(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        d->show();
        const QSize size = d->size();
        for (int round = 0; round < 3; ++round)
            for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
                d->setWindowState(state);
                QTRY_COMPARE(d->windowState(), Qt::WindowNoState);
                QVERIFY(d->isVisible());
                QCOMPARE(d->size(), size);
            }
        d->hide();
    }
    for (Kind kind : {Kind::Pause, Kind::Done, Kind::NewGame, Kind::EndGame})
        QVERIFY(makeDialog(kind, main.get())->windowFlags() & Qt::FramelessWindowHint);
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
