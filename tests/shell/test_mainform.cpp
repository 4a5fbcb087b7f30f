/*
 * Exercises the main window through QtTest. Most tests seed settings with store(), open a
 * SettingsStore on a temporary ini file, build a TMainForm with the data folder and the class's
 * generator, and call FormCreate. They then drive the window through its buttons, shortcuts, mouse
 * presses on the board, or direct calls on cycle(). Calls that open a modal window block inside
 * that window's event loop, so a polling timer is armed first to answer it with a key. The
 * language variable tongue and the zoom factor are global, so init resets tongue and tests that
 * change either set it back.
 */
#include "language/Language.h"
#include "shell/Main.h"
#include "support/FakeMusicPlayer.h"
#include "support/PaintCounter.h"
#include "window/Zoom.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QProcess>
#include <QMenu>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <tuple>
#include <QtTest>

using namespace quirlo;

namespace {

// Answers the next modal window with a key once it is up.
void answerNextModal(Qt::Key key, QString *seenText = nullptr)
{
    // The poll must be armed before the call that opens the modal, because that call does not
    // return until the modal closes; the timer keeps firing inside the modal's own event loop
    // every 10 ms until a modal widget is active.
    auto *poll = new QTimer;
    // The timer itself is the connection's context, so the lambda can never run after the timer is
    // gone.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, key, seenText] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        // Stopping before the key click makes each armed poll answer exactly one modal, so several
        // polls can be armed for modals that come one after another.
        poll->stop();
        // Label texts are appended with a '|' after each, so callers check the collected text with
        // contains() rather than by position.
        if (seenText) {
            for (QLabel *l : w->findChildren<QLabel *>())
                *seenText += l->text() + QLatin1Char('|');
        }
        QTest::keyClick(w, key);
        // deleteLater rather than delete, because this runs inside the timer's own timeout
        // handler.
        poll->deleteLater();
    });
    poll->start(10);
}

// Like answerNextModal, but first notes whether the clock timer runs while
// the modal window is up.
void answerNextModalNotingTimer(const TMainForm &form, Qt::Key key, bool *timerWhileUp)
{
    auto *poll = new QTimer;
    // The form is captured by reference, so it must outlive the moment the modal appears.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &form, key, timerWhileUp] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        poll->stop();
        *timerWhileUp = form.timerActive();
        QTest::keyClick(w, key);
        poll->deleteLater();
    });
    poll->start(10);
}

using test::PaintCounter;

// The one shortcut of the window bound to key, or null.
QShortcut *shortcutFor(const QWidget &form, const QString &key)
{
    // One match returns that shortcut and none returns null. A second match turns found back to
    // null, so a key bound twice also yields null and fails the caller's check.
    QShortcut *found = nullptr;
    for (QShortcut *s : form.findChildren<QShortcut *>())
        if (s->key() == QKeySequence::fromString(key))
            found = found ? nullptr : s;
    return found;
}

// QUIRLO_DATA_DIR made absolute, with a trailing '/' because the form and these tests join file
// names such as "b1.bmp" straight onto the folder.
QString dataDir()
{
    return QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).absolutePath() + QLatin1Char('/');
}

} // namespace

// Holds the state shared by all test functions: a temporary folder for the ini file and one
// generator. The generator is not reseeded between tests, so each test's deals depend on what ran
// before it. The zoom test makes its own generator because it compares images of the same deal.
class TestMainForm : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Removed by init before each test function, so every test starts from defaults unless it
    // calls store() first.
    QString ini() const { return dir.filePath(QStringLiteral("quirlo.ini")); }
    Random rng{3};

    // Each call opens its own store on the file and syncs it, so a SettingsStore opened later on
    // the same file reads the value. Every value goes into the "common" section.
    void store(const QString &name, const QString &value)
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("common"), name, value);
        s.sync();
    }

private slots:
    // QtTest runs init before every test function. tongue = -1 is the not-yet-chosen language,
    // which firstStart expects to speak English.
    void init()
    {
        QFile::remove(ini());
        tongue = -1;
    }

    // At zoom 1 the window is 500 by 366: the toolbar strip above y = 33 plus the 333-pixel board.
    void layout()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.size(), QSize(500, 366));
        QCOMPARE(form.windowTitle(), QStringLiteral("Quirlo V1.2"));
        // Only x and width vary. Every toolbar button sits at y = 4 and is 25 high, as the
        // comparison below builds it.
        const struct {
            const char *name;
            int x, w;
        } places[] = {{"MixBtn", 4, 25},        {"OptionBtn", 28, 25},  {"PauseBtn", 52, 25},
                      {"soundbtn", 76, 25},     {"MidiBtn", 100, 24},   {"HighScoreBtn", 124, 25},
                      {"ExitBtn", 148, 25},     {"DurevBtn", 176, 25},  {"ZedUziBtn", 200, 25},
                      {"RodeBtn", 224, 25},     {"RazidBtn", 248, 25},  {"TongueBtn", 396, 24},
                      {"HelpBtn", 420, 25},     {"InfoBtn", 444, 25},   {"ZintarBtn", 468, 29}};
        for (const auto &p : places) {
            QToolButton *b = form.button(p.name);
            QVERIFY2(b, p.name);
            QCOMPARE(b->geometry(), QRect(p.x, 4, p.w, 25));
            QVERIFY2(!b->icon().isNull(), p.name);
        }
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("timbox"))->geometry(), QRect(312, 7, 77, 20));
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("box"))->geometry(), QRect(0, 33, 500, 333));
        QCOMPARE(form.RulesShape(), QRect(353, 187, 126, 126));
    }

    // With an empty ini: DUREV is chosen, sound and music are on, and game 0 is shuffled at level
    // 1 and waiting for its first move.
    void firstStart()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QVERIFY(form.button("DurevBtn")->isChecked());
        QVERIFY(form.button("DurevBtn")->isEnabled());
        for (const char *name : {"ZedUziBtn", "RodeBtn", "RazidBtn"})
            QVERIFY(form.button(name)->isEnabled());
        QVERIFY(form.button("soundbtn")->isChecked());
        QVERIFY(form.button("MidiBtn")->isChecked());
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsShuffled));
        QCOMPARE(form.cycle().level(0), 1);
        // Not chosen yet speaks English.
        QCOMPARE(form.button("MixBtn")->toolTip(), QStringLiteral("I start again.\nKey: F2 or Ctrl+N"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TimeLabel"))->text(), QStringLiteral("Time:"));
    }

    void keysPressTheirButtons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pressed");   // the button, and the mouse button for the level button
        const char *const rows[][2] = {
            {"F2", "MixBtn"},          {"Ctrl+N", "MixBtn"},      {"PgUp", "OptionBtn 0"},
            {"PgDown", "OptionBtn 1"}, {"P", "PauseBtn"},         {"Pause", "PauseBtn"},
            {"S", "soundbtn"},         {"M", "MidiBtn"},          {"Ctrl+B", "HighScoreBtn"},
            {"Ctrl+Q", "ExitBtn"},     {"Ctrl+1", "DurevBtn"},    {"Ctrl+2", "ZedUziBtn"},
            {"Ctrl+3", "RodeBtn"},     {"Ctrl+4", "RazidBtn"},    {"Ctrl+L", "TongueBtn"},
        };
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }
    // Each toolbar key presses its own button and no other.
    void keysPressTheirButtons()
    {
        QFETCH(QString, key);
        QFETCH(QString, pressed);
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QShortcut *shortcut = shortcutFor(form, key);
        QVERIFY2(shortcut, "no single shortcut for the key");
        QStringList presses;
        for (QToolButton *b : form.findChildren<QToolButton *>())
            connect(b, &QToolButton::clicked, &form, [&presses, b] { presses << b->objectName(); });
        connect(static_cast<PressButton *>(form.button("OptionBtn")), &PressButton::pressedWith, &form,
                [&presses](int mouseButton) { presses << QStringLiteral("OptionBtn %1").arg(mouseButton); });
        // Emitting activated directly needs neither a shown window nor keyboard focus.
        emit shortcut->activated();
        QCOMPARE(presses, QStringList{pressed});
    }

    // While a modal dialog is up no key acts: Ctrl+2 under the best-times list
    // leaves DUREV in play.
    void noKeyUnderAModalDialog()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        // Dialogs are created apart from FormCreate; tests that expect a modal window call this
        // first.
        form.createDialogs();
        bool sawModal = false;
        // The poll is parented to the form, so it is deleted with the form even if no modal ever
        // shows.
        auto *poll = new QTimer(&form);
        connect(poll, &QTimer::timeout, &form, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            poll->stop();
            sawModal = true;
            // Fired while the best-times list is modal; the checks after the list closes show that
            // it did not switch the game.
            emit shortcutFor(form, QStringLiteral("Ctrl+2"))->activated();
            QTest::keyClick(w, Qt::Key_Return);
        });
        poll->start(10);
        emit shortcutFor(form, QStringLiteral("Ctrl+B"))->activated();
        QVERIFY(sawModal);
        QCOMPARE(form.cycle().GameIndex, std::uint8_t(0));
        // The same shortcut outside the modal does switch to game 1, so the earlier refusal came
        // from the modal and not from a dead shortcut.
        emit shortcutFor(form, QStringLiteral("Ctrl+2"))->activated();
        QCOMPARE(form.cycle().GameIndex, std::uint8_t(1));
    }

    // A stored tongue of 1 makes FormCreate speak German. Afterwards, setting tongue and calling
    // SetHints switches the tips without a new form.
    void hintsFollowLanguage()
    {
        store(QStringLiteral("tongue"), QStringLiteral("1"));
        store(QStringLiteral("sound"), QStringLiteral("0"));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.button("OptionBtn")->toolTip(), QStringLiteral("Gibts da kein anderes Muster?\nTasten: Bild auf (linke Maustaste), Bild ab (rechte Maustaste)"));
        QCOMPARE(form.button("HelpBtn")->toolTip(), QStringLiteral("Ich laß mir unter die Arme greifen.\nTaste: F1 (Hilfe zum Spiel, das gerade läuft)"));
        QCOMPARE(form.button("soundbtn")->toolTip(), QStringLiteral("Ohne Geräusche ist es doch etwas fad.\nTaste: S"));
        QCOMPARE(form.rulesHint(), QStringLiteral("Klicke auf die GLOGGS. Stelle alle Zeiger nach oben."));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TimeLabel"))->text(), QStringLiteral("Zeit:"));
        tongue = 0;
        form.SetHints();
        QCOMPARE(form.button("OptionBtn")->toolTip(), QStringLiteral("Are there more patterns?\nKeys: Page Up (left mouse button), Page Down (right mouse button)"));
        QCOMPARE(form.button("TongueBtn")->toolTip(), QStringLiteral("Ich spreche nicht englisch.\nKey: Ctrl+L"));
        QCOMPARE(form.rulesHint(), QStringLiteral("Click the GLOGGS. Let all pointers show upwards."));
    }

    // The time display keeps its count; its tooltip, made when it shows,
    // gives the time in minutes and seconds and names the unit.
    void timeDisplayTooltipSaysTheUnit()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *display = form.findChild<QWidget *>(QStringLiteral("timbox"));
        for (const auto &[language, clock, words] :
             {std::tuple{0, 349, "1:09.8 (minutes:seconds)\nThe clock counts fifths of a second: 349 fifths = 69.8 s"},
              std::tuple{1, 12, "0:02,4 (Minuten:Sekunden)\nDie Uhr zählt Fünftelsekunden: 12 Fünftel = 2,4 s"}}) {
            tongue = language;
            form.cycle().GameClock[form.cycle().GameIndex] = clock;
            // A ToolTip help event sent straight to the display makes it build its tip without
            // moving the mouse.
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), display->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(display, &help);
            // The deal's number and moves follow on a line of their own.
            QTRY_VERIFY(QToolTip::isVisible());
            // section(0, 1) keeps the first two lines, leaving out the deal line that follows
            // them.
            QCOMPARE(QToolTip::text().section(QLatin1Char('\n'), 0, 1), QString::fromUtf8(words));
            QToolTip::hideText();
        }
        tongue = 0;
    }

    // The toolbar's right-click menu names its keys in the chosen language
    // (German "Strg", as the tooltips) and grows with the zoom, tooltips too.
    void toolbarMenuFollowsLanguageAndZoom()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *panel = form.findChild<QWidget *>(QStringLiteral("ToolPanel"));
        // A font is set either in pixels or in points; whichever is set is the size that scales.
        auto sizeOf = [](const QFont &f) { return f.pixelSize() > 0 ? qreal(f.pixelSize()) : f.pointSizeF(); };
        setZoomFactor(1);
        const qreal tipAt1 = sizeOf(QToolTip::font());
        qreal menuAt1 = 0;
        for (const auto &[language, zoom, larger] :
             {std::tuple{1, 1, "Größer\tStrg++"}, std::tuple{1, 2, "Größer\tStrg++"},
              std::tuple{0, 3, "Larger\tCtrl++"}}) {
            tongue = language;
            setZoomFactor(zoom);
            QStringList texts;
            qreal menuSize = 0;
            // The poll is armed before the request because the menu may block while it is open;
            // once it closes, the loop body goes on and the poll is deleted.
            auto *poll = new QTimer(&form);
            connect(poll, &QTimer::timeout, &form, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                poll->stop();
                for (const QAction *a : menu->actions())
                    texts << a->text();
                menuSize = sizeOf(menu->font());
                menu->close();
            });
            poll->start(10);
            emit panel->customContextMenuRequested(QPoint(5, 5));
            delete poll;
            QVERIFY(texts.contains(QString::fromUtf8(larger)));
            // In German every key name must read "Strg"; no "Ctrl" may be left anywhere in the
            // menu.
            if (language == 1)
                QVERIFY(!texts.join(u'|').contains(QStringLiteral("Ctrl")));
            if (zoom == 1)
                menuAt1 = menuSize;
            // Menu and tooltip fonts scale linearly: at zoom 3 both are three times their size at
            // zoom 1.
            QCOMPARE(menuSize, menuAt1 * zoom);
            QCOMPARE(sizeOf(QToolTip::font()), tipAt1 * zoom);
        }
        // Zoom and language are global, so they are set back for the tests that follow.
        setZoomFactor(1);
        tongue = 0;
    }

    // The maker's page: where no browser opens it (the opener fails), a
    // message gives the address to copy; where one does, nothing else comes.
    void makersPageWithoutABrowser_data()
    {
        QTest::addColumn<int>("openerExit");
        QTest::addColumn<bool>("told");
        QTest::newRow("no browser") << 3 << true;
        QTest::newRow("action failed") << 4 << true;
        QTest::newRow("opened") << 0 << false;
    }
    void makersPageWithoutABrowser()
    {
        QFETCH(int, openerExit);
        QFETCH(bool, told);
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("asked"));
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(marker).arg(openerExit).toUtf8());
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);

        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QString seen;
        // This poll never stops. It escapes every modal that appears and collects the modal's
        // label texts, so a message the row does not expect is still seen.
        auto *poll = new QTimer(&form);   // goes with the form when nothing comes
        connect(poll, &QTimer::timeout, &form, [&seen] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                for (QLabel *l : w->findChildren<QLabel *>())
                    seen += l->text() + QLatin1Char('|');
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        poll->start(10);
        form.button("ZintarBtn")->click();
        // Waits until the script has run.
        QTRY_VERIFY(QFile::exists(marker));
        // Waits until the form's process object is gone, so the exit code has been handled before
        // any message is checked.
        QTRY_VERIFY(form.findChildren<QProcess *>().isEmpty());
        if (told)
            QTRY_VERIFY(seen.contains(QStringLiteral("https://zintar.example/")));
        // Lets a message that is still on its way show before the final comparison.
        QCoreApplication::processEvents();
        QCOMPARE(seen.contains(QStringLiteral("No web browser could be opened")), told);
        qputenv("PATH", path);
        QFile f(marker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The script saved the argument the form handed it, so this checks the address the form
        // asked to open.
        QCOMPARE(f.readAll().trimmed(), QByteArray("https://zintar.example/"));
    }

    // Both 7 and -1 lie outside the four games, so DUREV starts. The stored DUREV level (gmode) of
    // 12 comes out as 9.
    void unknownModeStartsDurev_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("7") << "7";
        QTest::newRow("-1") << "-1";
    }
    void unknownModeStartsDurev()
    {
        QFETCH(QString, mode);
        store(QStringLiteral("mode"), mode);
        store(QStringLiteral("gmode"), QStringLiteral("12"));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.cycle().GameIndex, std::uint8_t(0));
        QVERIFY(form.button("DurevBtn")->isChecked());
        QCOMPARE(form.cycle().level(0), 9);
    }

    // Each game reads its level from its own key: hmode for ZEDUZI and rmode for RAZID. The other
    // tests use gmode for DUREV, and dmode and pmode for RODE's level and colours.
    void storedModeStartsItsGame_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("levelName");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("buttonName");
        QTest::newRow("ZEDUZI") << 1 << "hmode" << 3 << "ZedUziBtn";
        QTest::newRow("RAZID") << 3 << "rmode" << 7 << "RazidBtn";
    }
    void storedModeStartsItsGame()
    {
        QFETCH(int, game);
        QFETCH(QString, levelName);
        QFETCH(int, level);
        QFETCH(QString, buttonName);
        store(levelName, QString::number(level));
        store(QStringLiteral("mode"), QString::number(game));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.cycle().GameIndex, std::uint8_t(game));
        QToolButton *button = form.button(buttonName.toLatin1().constData());
        QVERIFY(button->isChecked());
        QVERIFY(button->isEnabled());
        QCOMPARE(form.cycle().level(game), level);
        QCOMPARE(form.cycle().GameStatus[game], std::uint8_t(gsShuffled));
    }

    // RODE starts from a stored mode of 2 with both its settings, and hands
    // the colour setting back at the close; 1 comes back as 2.
    void rodeKeepsLevelAndColours()
    {
        store(QStringLiteral("mode"), QStringLiteral("2"));
        store(QStringLiteral("dmode"), QStringLiteral("3"));
        store(QStringLiteral("pmode"), QStringLiteral("5"));
        {
            SettingsStore s(ini());
            TMainForm form(s, dataDir(), rng);
            QVERIFY(form.FormCreate());
            QCOMPARE(form.cycle().GameIndex, std::uint8_t(2));
            QVERIFY(form.button("RodeBtn")->isChecked());
            QVERIFY(form.button("RodeBtn")->isEnabled());
            QCOMPARE(form.cycle().level(2), 3);
            QCOMPARE(form.cycle().setting(2), 5);
            QCOMPARE(form.cycle().GameStatus[2], std::uint8_t(gsShuffled));
            // The right mouse button on the level button changes RODE's colour setting, 5 to 1
            // here, and leaves the level at 3.
            form.cycle().OptionBtnMouseDown(mbRight);   // not running: no question
            QCOMPARE(form.cycle().setting(2), 1);
            QCOMPARE(form.cycle().level(2), 3);
            form.cycle().MakeScoreKey();
            // The score key is the game name plus the level in two digits: level 3 gives "rode03".
            QCOMPARE(form.cycle().ScoreKey, QStringLiteral("rode03"));
            form.createDialogs();
            // Answers the quit question that close() brings up.
            answerNextModal(Qt::Key_Return);
            QVERIFY(form.close());
        }
        SettingsStore saved(ini());
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("pmode"), {}), QStringLiteral("1"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("dmode"), {}), QStringLiteral("3"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("mode"), {}), QStringLiteral("2"));
        TMainForm again(saved, dataDir(), rng);
        QVERIFY(again.FormCreate());
        QCOMPARE(again.cycle().setting(2), 2);
    }

    // The start-up message and its reason speak one language: the player's.
    void brokenPictureEndsWithoutSaving_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("cut");       // false: no picture file at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing, German") << "1" << false << "Die Bilddatei „%1b1.bmp“ fehlt.";
        QTest::newRow("cut in half, German") << "1" << true << "Die Bilddatei „%1b1.bmp“ ist unvollständig";
        QTest::newRow("cut in half, English") << "0" << true << "The picture file \"%1b1.bmp\" is incomplete";
    }
    void brokenPictureEndsWithoutSaving()
    {
        QFETCH(QString, language);
        QFETCH(bool, cut);
        QFETCH(QString, reason);
        store(QStringLiteral("tongue"), language);
        QFile f(ini());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QTemporaryDir folder;
        const QString programDir = folder.path() + QLatin1Char('/');
        if (cut) {
            QFile whole(dataDir() + QStringLiteral("b1.bmp"));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            QFile half(programDir + QStringLiteral("b1.bmp"));
            QVERIFY(half.open(QIODevice::WriteOnly));
            half.write(whole.read(whole.size() / 2));
        }
        SettingsStore s(ini());
        TMainForm form(s, programDir, rng);
        QString shown;
        // Armed before FormCreate, since the failure message is shown from inside it.
        answerNextModal(Qt::Key_Return, &shown);
        QVERIFY(!form.FormCreate());
        const bool german = language == u"1";
        QVERIFY2(shown.contains(german ? QStringLiteral("Zuwenig Speicher! Programm wird beendet.")
                                       : QStringLiteral("Not enough memory! Programm aborted.")),
                 qPrintable(shown));
        // The reason names the file by its native path, built from the same folder.
        QVERIFY2(shown.contains(reason.arg(QDir::toNativeSeparators(programDir))), qPrintable(shown));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The ini file keeps the exact bytes written by store(); a failed start writes nothing.
        QCOMPARE(f.readAll(), before);
    }

    // A save that fails at quit is told, with the file and the reason, in the
    // player's language; the window still closes.
    void failedSaveIsTold()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("Zintar")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString file = home.filePath(QStringLiteral("Zintar/Quirlo.conf"));
        SettingsStore s(file);
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.createDialogs();
        // Set after FormCreate, so the language comes from this variable rather than from the
        // empty store.
        tongue = 1;
        // Answers the quit question at once.
        answerNextModal(Qt::Key_Return);
        QString shown;
        // The second answer is armed 50 ms later, inside close()'s modal loop, so the first poll
        // takes the quit question and this one takes the error message that follows it.
        QTimer::singleShot(50, [&] { answerNextModal(Qt::Key_Return, &shown); });
        QVERIFY(form.close());
        QVERIFY(form.saveFailed());
        QVERIFY2(shown.contains(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.")), qPrintable(shown));
        QVERIFY2(shown.contains(QDir::toNativeSeparators(file)), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("ist eine Datei, kein Ordner")), qPrintable(shown));
    }

    // Escape answers No: close() is refused and no file is written. Return answers Yes: the
    // settings are written and read back.
    void quitQuestion()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.createDialogs();
        form.cycle().setLevel(0, 6);
        tongue = 1;
        answerNextModal(Qt::Key_Escape);
        // No ini file exists at this point because init removed it and nothing saved since.
        QVERIFY(!form.close());
        QVERIFY(!QFile::exists(ini()));   // No saves nothing
        QString shown;
        answerNextModal(Qt::Key_Return, &shown);
        QVERIFY(form.close());
        QVERIFY2(shown.contains(QStringLiteral("Willst Du das Spiel wirklich beenden?")), qPrintable(shown));
        SettingsStore saved(ini());
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("gmode"), {}), QStringLiteral("6"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("tongue"), {}), QStringLiteral("1"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("mode"), {}), QStringLiteral("0"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("music"), {}), QStringLiteral("1"));
        // The window's entry is read from the upper-case "COMMON" section, unlike the other keys.
        QVERIFY(saved.readText(QStringLiteral("COMMON"), QStringLiteral("mainform"), {}).startsWith(QStringLiteral("200,")));
    }

    // The fake player must be installed before FormCreate, which opens the first piece through it.
    // The first click pauses; the second stops and closes that piece, then opens and plays the
    // next one.
    void musicButton()
    {
        // Pieces beside the program: the first is loaded, each press on the
        // button pauses or moves on, and the hint follows the button.
        {
            SettingsStore s(ini());
            TMainForm form(s, dataDir(), rng);
            auto fake = std::make_unique<test::FakeMusicPlayer>();
            test::FakeMusicPlayer *player = fake.get();
            form.setMusicPlayer(std::move(fake));
            QVERIFY(form.FormCreate());
            QToolButton *midi = form.button("MidiBtn");
            QVERIFY(midi->isEnabled() && midi->isChecked());
            QCOMPARE(player->calls, QStringList{"open quirlo-1-morning-dew.mid"});
            QCOMPARE(midi->toolTip(), QStringLiteral("I don't like the music now.\nKey: M"));
            midi->click();
            QCOMPARE(midi->toolTip(), QStringLiteral("Ich like the music.\nKey: M"));
            midi->click();
            QCOMPARE(player->calls, (QStringList{"open quirlo-1-morning-dew.mid", "pause", "stop", "close",
                                                 "open quirlo-2-moon-lake.mid", "play"}));
        }
        // None: the button is disabled, still shows the stored "on", and saves it unchanged.
        QTemporaryDir noMusic;
        // Only the picture is copied, so the folder holds no music.
        QVERIFY(QFile::copy(dataDir() + QStringLiteral("b1.bmp"), noMusic.filePath(QStringLiteral("b1.bmp"))));
        SettingsStore s(ini());
        TMainForm form(s, noMusic.path() + QLatin1Char('/'), rng);
        QVERIFY(form.FormCreate());
        QToolButton *midi = form.button("MidiBtn");
        QVERIFY(!midi->isEnabled());
        QVERIFY(midi->isChecked());
        // With no pieces the stored "on" is shown and saved, but the cycle does not ask for music.
        QVERIFY(!form.cycle().musicWanted());
        QVERIFY(form.close());
        SettingsStore saved(ini());
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("music"), {}), QStringLiteral("1"));
    }

    // A left click at (79, 79) on the board is a first move, which sets the game running.
    void pressOnTheBoardPlays()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.show();   // without dialogs yet, the first activation shows nothing
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *box = form.findChild<QWidget *>(QStringLiteral("box"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(79, 79));
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        // The level zone around the number acts as the Option button, confirmation included.
        form.createDialogs();
        answerNextModal(Qt::Key_Escape);
        // A right press at (440, 150) lies in the level zone. While the game runs it asks first;
        // the Escape armed before it answers No, so level 1 and the running game stay.
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(440, 150));
        QCOMPARE(form.cycle().level(0), 1);
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        answerNextModal(Qt::Key_Return);
        // With Return the right press lowers the level from 1, wrapping round to 9, and deals
        // again, so the status goes back to shuffled.
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(440, 150));
        QCOMPARE(form.cycle().level(0), 9);
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsShuffled));
        form.hide();
    }

    // At zoom 2 the window, toolbar and board are twice the size; a press
    // lands on the same board pixel as at 1x (the odd screen pixel too), and
    // a zoom change in the middle of a game leaves the game as it was.
    void zoomScalesAndMapsPresses()
    {
        auto boardAfterPress = [this](int zoom, QPoint at, QImage *board) {
            store(QStringLiteral("zoom"), QString::number(zoom));
            SettingsStore s(ini());
            Random random{11};
            TMainForm form(s, dataDir(), random);
            QVERIFY(form.FormCreate());
            QCOMPARE(form.size(), QSize(500, 366) * zoom);
            QCOMPARE(form.button("ExitBtn")->geometry(), QRect(QPoint(148, 4) * zoom, QSize(25, 25) * zoom));
            QCOMPARE(form.button("ExitBtn")->iconSize(), QSize(18, 18) * zoom);
            auto *box = form.findChild<PaintBox *>(QStringLiteral("box"));
            QCOMPARE(box->geometry(), QRect(QPoint(0, 33) * zoom, QSize(500, 333) * zoom));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // At zoom 2 the press goes to 2 * 79 + 1 = 159. Halved with the fraction dropped, that
            // lands on board pixel 79, the same as the press at zoom 1.
            QTest::mouseClick(box, Qt::LeftButton, {}, at);
            QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
            *board = box->canvas().image().copy();

            // Switches to a different zoom in the middle of the game. The board image and the
            // running status must not change.
            form.setZoom(zoom == 1 ? 3 : 1);
            QCOMPARE(form.size(), QSize(500, 366) * (zoom == 1 ? 3 : 1));
            QCOMPARE(box->canvas().image(), *board);
            QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
            // A request for 9 is clamped: the zoom comes out as 4.
            form.setZoom(9);
            QCOMPARE(zoomFactor(), 4);
            form.hide();
        };
        QImage at1, at2;
        boardAfterPress(1, QPoint(79, 79), &at1);
        boardAfterPress(2, QPoint(2 * 79 + 1, 2 * 79 + 1), &at2);
        QVERIFY(!at1.isNull());
        QCOMPARE(at2, at1);
    }

    void clockTickRepaintsTheTimeDisplayOnce()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("box")), Qt::LeftButton, {}, QPoint(79, 79));
        // Lets the paints caused by the click finish before the counter is installed.
        QCoreApplication::processEvents();
        auto *timbox = form.findChild<QWidget *>(QStringLiteral("timbox"));
        PaintCounter counter;
        timbox->installEventFilter(&counter);
        // The form's own timer is switched off so that the one manual tick below is the only one
        // counted.
        static_cast<ShellUi &>(form).setTimerEnabled(false);   // only the tick below, however slow the machine
        form.cycle().GameClock[0] = 111110;   // the tick changes all six digits
        form.cycle().TimerTimer();
        QCoreApplication::processEvents();
        QCOMPARE(form.cycle().GameClock[0], 111111);
        // The tick changes all six digits but repaints the display only once.
        QCOMPARE(counter.paints, 1);
        timbox->removeEventFilter(&counter);
        form.hide();
    }

    // The timer wakes the program only while the clock counts or music is wanted.
    void timerRunsOnlyWhileNeeded()
    {
        store(QStringLiteral("music"), QStringLiteral("0"));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.timerActive());

        // The first move starts the count.
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("box")), Qt::LeftButton, {}, QPoint(79, 79));
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        QVERIFY(form.timerActive());
        // Waits up to two seconds for the running timer to count at least one fifth.
        QTRY_VERIFY_WITH_TIMEOUT(form.cycle().GameClock[0] >= 1, 2000);

        // Pause and the About box hold it while they are up.
        form.createDialogs();
        // during starts true, so the check below also fails if no modal ever appears.
        bool during = true;
        answerNextModalNotingTimer(form, Qt::Key_Return, &during);
        QTest::mouseClick(form.button("PauseBtn"), Qt::LeftButton);
        QVERIFY(!during);
        QVERIFY(form.timerActive());
        during = true;
        answerNextModalNotingTimer(form, Qt::Key_Escape, &during);
        QTest::mouseClick(form.button("InfoBtn"), Qt::LeftButton);
        QVERIFY(!during);
        QVERIFY(form.timerActive());

        // Solved: the clock stands and the timer sleeps. The solved message
        // comes first, then the best-times list offers the time a place.
        answerNextModal(Qt::Key_Return);
        answerNextModal(Qt::Key_Return);
        form.cycle().PuzzleSolved();
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsSolved));
        QVERIFY(!form.timerActive());

        // Music wanted keeps it going with the clock stopped; switched off, it sleeps.
        QToolButton *midi = form.button("MidiBtn");
        // Enabled by hand so the clicks below can reach the button.
        midi->setEnabled(true);
        QTest::mouseClick(midi, Qt::LeftButton);
        QVERIFY(midi->isChecked());
        QVERIFY(form.timerActive());
        QTest::mouseClick(midi, Qt::LeftButton);
        QVERIFY(!form.timerActive());

        // A new shuffle keeps it asleep until the next first move.
        form.cycle().MixBtnClick();
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsShuffled));
        QVERIFY(!form.timerActive());
        form.hide();
    }
};

QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
