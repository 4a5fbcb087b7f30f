// The main window itself: its layout at 1x, a first start, the toolbar's
// keys and texts in both languages, its menu at every zoom, the maker's page.
#include "MainFormFixture.h"
#include "window/Zoom.h"

#include <QHelpEvent>
#include <QMenu>
#include <QProcess>
#include <QShortcut>
#include <QToolTip>
#include <tuple>

using namespace quirlo;
using namespace quirlo::test;

namespace {

// The one shortcut of the window bound to key, or null.
QShortcut *shortcutFor(const QWidget &form, const QString &key)
{
    // Each match flips found between null and that shortcut. One match returns it, and a second
    // match makes the result null.
    QShortcut *found = nullptr;
    for (QShortcut *s : form.findChildren<QShortcut *>())
        if (s->key() == QKeySequence::fromString(key))
            found = found ? nullptr : s;
    return found;
}

} // namespace

// Every slot builds its own form from a fresh settings file and checks the window only through its
// widgets, tooltips and the cycle's state.
class TestMainFormWindow : public MainFormFixture {
    Q_OBJECT

private slots:
    void init() { fresh(); }

    // The window is 500 by 366 at 1x. The toolbar takes the top 33 pixels, and the board fills the
    // remaining 333.
    void layout()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.size(), QSize(500, 366));
        QCOMPARE(form.windowTitle(), QStringLiteral("Quirlo V1.2"));
        const struct {
            const char *name;
            int x, w;
        } places[] = {{"MixBtn", 4, 25},        {"OptionBtn", 28, 25},  {"PauseBtn", 52, 25},
                      {"soundbtn", 76, 25},     {"MidiBtn", 100, 24},   {"HighScoreBtn", 124, 25},
                      {"ExitBtn", 148, 25},     {"DurevBtn", 176, 25},  {"ZedUziBtn", 200, 25},
                      {"RodeBtn", 224, 25},     {"RazidBtn", 248, 25},  {"TongueBtn", 396, 24},
                      {"HelpBtn", 420, 25},     {"InfoBtn", 444, 25},   {"ZintarBtn", 468, 29}};
        // Every toolbar button sits at y 4 and is 25 high. Only x and width change, and every
        // button must carry an icon.
        for (const auto &p : places) {
            QToolButton *b = form.button(p.name);
            QVERIFY2(b, p.name);
            QCOMPARE(b->geometry(), QRect(p.x, 4, p.w, 25));
            QVERIFY2(!b->icon().isNull(), p.name);
        }
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("timbox"))->geometry(), QRect(312, 7, 77, 20));
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("box"))->geometry(), QRect(0, 33, 500, 333));
        // The rules area is a 126-pixel square inside the board's lower right part.
        QCOMPARE(form.RulesShape(), QRect(353, 187, 126, 126));
    }

    // With a fresh settings file, the defaults are DUREV, sound and music on, and level 1 for game
    // 0, shuffled and not running.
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

    // For OptionBtn the number after the name is the mouse button that pressedWith reports: PgUp
    // gives 0 and PgDown gives 1.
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
        // The key text itself names each row, so a failing key shows up in the test log.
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
        // shortcutFor returns null when no shortcut has the key or when two do. The check
        // therefore also catches a key that is bound twice.
        QShortcut *shortcut = shortcutFor(form, key);
        QVERIFY2(shortcut, "no single shortcut for the key");
        QStringList presses;
        // Every tool button appends its name when clicked. The test then requires exactly one
        // entry, so a key that also pressed a second button would fail.
        for (QToolButton *b : form.findChildren<QToolButton *>())
            connect(b, &QToolButton::clicked, &form, [&presses, b] { presses << b->objectName(); });
        // OptionBtn reports the mouse button through pressedWith. It is cast to PressButton so
        // that signal can be connected.
        connect(static_cast<PressButton *>(form.button("OptionBtn")), &PressButton::pressedWith, &form,
                [&presses](int mouseButton) { presses << QStringLiteral("OptionBtn %1").arg(mouseButton); });
        // Emitting activated acts like the key press itself, whichever widget has focus.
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
        form.createDialogs();
        bool sawModal = false;
        // The poll timer has the form as parent, so the form deletes it.
        auto *poll = new QTimer(&form);
        connect(poll, &QTimer::timeout, &form, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            poll->stop();
            sawModal = true;
            // Ctrl+2 is sent while the best-times list is up and must change nothing. Return then
            // closes the list.
            emit shortcutFor(form, QStringLiteral("Ctrl+2"))->activated();
            QTest::keyClick(w, Qt::Key_Return);
        });
        poll->start(10);
        // Ctrl+B opens the best-times list as a modal box. sawModal is read right after this emit
        // returns, so the emit is expected to return only once the poll has closed the list.
        emit shortcutFor(form, QStringLiteral("Ctrl+B"))->activated();
        QVERIFY(sawModal);
        QCOMPARE(form.cycle().GameIndex, std::uint8_t(0));
        // Once no dialog is up, the same key switches to game 1.
        emit shortcutFor(form, QStringLiteral("Ctrl+2"))->activated();
        QCOMPARE(form.cycle().GameIndex, std::uint8_t(1));
    }

    void hintsFollowLanguage()
    {
        store(QStringLiteral("tongue"), QStringLiteral("1"));
        // Sound is stored off, so the sound button's hint is the one that asks for sound.
        store(QStringLiteral("sound"), QStringLiteral("0"));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.button("OptionBtn")->toolTip(), QStringLiteral("Gibts da kein anderes Muster?\nTasten: Bild auf (linke Maustaste), Bild ab (rechte Maustaste)"));
        QCOMPARE(form.button("HelpBtn")->toolTip(), QStringLiteral("Ich laß mir unter die Arme greifen.\nTaste: F1 (Hilfe zum Spiel, das gerade läuft)"));
        QCOMPARE(form.button("soundbtn")->toolTip(), QStringLiteral("Ohne Geräusche ist es doch etwas fad.\nTaste: S"));
        QCOMPARE(form.rulesHint(), QStringLiteral("Klicke auf die GLOGGS. Stelle alle Zeiger nach oben."));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TimeLabel"))->text(), QStringLiteral("Zeit:"));
        // The global tongue selects English, and SetHints rebuilds every hint from it.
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
        // The clock counts fifths of a second. 349 fifths is 69.8 s, or 1 minute 9.8 seconds. 12
        // fifths is 2.4 s, and the German text writes it with a comma.
        for (const auto &[language, clock, words] :
             {std::tuple{0, 349, "1:09.8 (minutes:seconds)\nThe clock counts fifths of a second: 349 fifths = 69.8 s"},
              std::tuple{1, 12, "0:02,4 (Minuten:Sekunden)\nDie Uhr zählt Fünftelsekunden: 12 Fünftel = 2,4 s"}}) {
            tongue = language;
            form.cycle().GameClock[form.cycle().GameIndex] = clock;
            // The tooltip is made only when this help event arrives at the display, so the current
            // tongue and clock show in it.
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), display->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(display, &help);
            // The deal's number and moves follow on a line of their own.
            QTRY_VERIFY(QToolTip::isVisible());
            // Only the first two lines are compared. The deal's line follows them.
            QCOMPARE(QToolTip::text().section(QLatin1Char('\n'), 0, 1), QString::fromUtf8(words));
            QToolTip::hideText();
        }
        // tongue is global, so it is set back to English for the slots that follow.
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
        // A QFont has either a pixel size or a point size set, and pixelSize is not positive when
        // points are used. The lambda reads whichever one is set.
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
            // The poll reads the popup's actions and font, then closes the popup. The texts are
            // read right after the emit, so the menu is expected to open and close within it.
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
            // The poll is deleted right after the emit. If no menu appeared it never stopped, and
            // texts stays empty, which fails the next check.
            delete poll;
            QVERIFY(texts.contains(QString::fromUtf8(larger)));
            // In German every key name must be written "Strg", with no "Ctrl" in any entry.
            if (language == 1)
                QVERIFY(!texts.join(u'|').contains(QStringLiteral("Ctrl")));
            if (zoom == 1)
                menuAt1 = menuSize;
            // The menu font grows in step with the zoom. At zoom 2 it is twice the 1x size, and
            // the zoom 3 row, in English, is compared with that same 1x size.
            QCOMPARE(menuSize, menuAt1 * zoom);
            QCOMPARE(sizeOf(QToolTip::font()), tipAt1 * zoom);
        }
        // The zoom factor and tongue are global and are set back for the slots that follow.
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
        // Putting the temporary folder first on PATH makes the program find this opener before any
        // real one.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);

        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QString seen;
        auto *poll = new QTimer(&form);   // goes with the form when nothing comes
        // The poll never stops. It reads every label of each modal box that comes and closes the
        // box with Escape.
        connect(poll, &QTimer::timeout, &form, [&seen] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                for (QLabel *l : w->findChildren<QLabel *>())
                    seen += l->text() + QLatin1Char('|');
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        poll->start(10);
        form.button("ZintarBtn")->click();
        QTRY_VERIFY(QFile::exists(marker));
        // Once the form has no QProcess child left, the opener's exit has been handled.
        QTRY_VERIFY(form.findChildren<QProcess *>().isEmpty());
        if (told)
            QTRY_VERIFY(seen.contains(QStringLiteral("https://zintar.example/")));
        // One more round of events gives a late message the chance to appear, so the "opened" row
        // really sees none.
        QCoreApplication::processEvents();
        QCOMPARE(seen.contains(QStringLiteral("No web browser could be opened")), told);
        // PATH is put back before the checks below can end the slot early.
        qputenv("PATH", path);
        QFile f(marker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The opener must have been given exactly the maker's address.
        QCOMPARE(f.readAll().trimmed(), QByteArray("https://zintar.example/"));
    }
};

QTEST_MAIN(TestMainFormWindow)
#include "test_mainform_window.moc"
