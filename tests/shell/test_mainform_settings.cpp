// What the main window takes from the settings at start and gives back at
// quit: the stored game and level, RODE's colours, a picture that cannot be
// loaded, a save that fails, the quit question and the music button.
#include "MainFormFixture.h"
#include "support/FakeMusicPlayer.h"

using namespace quirlo;
using namespace quirlo::test;

// Qt Test calls init before every slot, so each test starts from fresh(). The tests then put
// values into the settings file with store() before the form reads them. A SettingsStore opened
// after the form is gone shows what the form wrote back.
class TestMainFormSettings : public MainFormFixture {
    Q_OBJECT

private slots:
    void init() { fresh(); }

    // Neither 7 nor -1 is one of the game indices 0 to 3 that the other tests use: 0 DUREV, 1
    // ZEDUZI, 2 RODE, 3 RAZID.
    void unknownModeStartsDurev_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("7") << "7";
        QTest::newRow("-1") << "-1";
    }

    // An unknown mode must fall back to game 0. Its level comes from "gmode", where a stored 12 is
    // expected to come out as level 9, not 12.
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

    // Each row pairs a game index with the settings key that holds that game's level and with the
    // toolbar button that selects it.
    void storedModeStartsItsGame_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("levelName");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("buttonName");
        QTest::newRow("ZEDUZI") << 1 << "hmode" << 3 << "ZedUziBtn";
        QTest::newRow("RAZID") << 3 << "rmode" << 7 << "RazidBtn";
    }

    // The stored mode picks the game and checks and enables its button. The game's own level key
    // sets its level, and the game waits shuffled, not running.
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
        // The QByteArray from toLatin1 lives until the end of the full expression, so the char
        // pointer stays valid for the call.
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
        // Mode 2 is RODE. Its level is read from "dmode" and its colour setting from "pmode".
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
            // The right mouse button steps the setting from 5 to 1 and leaves the level at 3.
            form.cycle().OptionBtnMouseDown(mbRight);   // not running: no question
            QCOMPARE(form.cycle().setting(2), 1);
            QCOMPARE(form.cycle().level(2), 3);
            // The score key joins the game's name with its level as two digits: level 3 gives
            // "rode03".
            form.cycle().MakeScoreKey();
            QCOMPARE(form.cycle().ScoreKey, QStringLiteral("rode03"));
            form.createDialogs();
            // Return answers the quit question with yes, so close() goes on and writes the
            // settings.
            answerNextModal(Qt::Key_Return);
            QVERIFY(form.close());
        }
        // The form is destroyed at the end of the block, so this store reads what the close wrote.
        SettingsStore saved(ini());
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("pmode"), {}), QStringLiteral("1"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("dmode"), {}), QStringLiteral("3"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("mode"), {}), QStringLiteral("2"));
        TMainForm again(saved, dataDir(), rng);
        QVERIFY(again.FormCreate());
        // The saved pmode of "1" is read back into setting 2.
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
        // The settings file's bytes are kept so the test can prove at the end that the failed
        // start wrote nothing.
        QFile f(ini());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // The empty temporary folder stands in as the program's folder. Only the "cut" rows put a
        // picture there.
        QTemporaryDir folder;
        const QString programDir = folder.path() + QLatin1Char('/');
        if (cut) {
            QFile whole(dataDir() + QStringLiteral("b1.bmp"));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            QFile half(programDir + QStringLiteral("b1.bmp"));
            QVERIFY(half.open(QIODevice::WriteOnly));
            // Only the first half of the real picture's bytes is written, so the file exists but
            // cannot be decoded as a whole.
            half.write(whole.read(whole.size() / 2));
        }
        SettingsStore s(ini());
        TMainForm form(s, programDir, rng);
        QString shown;
        // The text of the next modal box is captured into shown before Return dismisses it.
        answerNextModal(Qt::Key_Return, &shown);
        // With no usable picture, FormCreate reports failure instead of building the window.
        QVERIFY(!form.FormCreate());
        const bool german = language == u"1";
        QVERIFY2(shown.contains(german ? QStringLiteral("Zuwenig Speicher! Programm wird beendet.")
                                       : QStringLiteral("Not enough memory! Programm aborted.")),
                 qPrintable(shown));
        // The reason names the folder in native separators, followed by the picture's file name.
        QVERIFY2(shown.contains(reason.arg(QDir::toNativeSeparators(programDir))), qPrintable(shown));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A save that fails at quit is told, with the file and the reason, in the
    // player's language; the window still closes.
    void failedSaveIsTold()
    {
        // A plain file named Zintar takes the place where the settings folder would go.
        // Quirlo.conf below it therefore cannot be written.
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("Zintar")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString file = home.filePath(QStringLiteral("Zintar/Quirlo.conf"));
        SettingsStore s(file);
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.createDialogs();
        // The global tongue selects German for the messages that follow.
        tongue = 1;
        // The first modal box at close is the quit question, answered yes.
        answerNextModal(Qt::Key_Return);
        QString shown;
        // The second answer is armed 50 ms later, so that it catches the save-failure message
        // rather than the quit question. It also records that message's text.
        QTimer::singleShot(50, [&] { answerNextModal(Qt::Key_Return, &shown); });
        QVERIFY(form.close());
        // Even though close() succeeded, the form reports that the save failed.
        QVERIFY(form.saveFailed());
        QVERIFY2(shown.contains(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.")), qPrintable(shown));
        QVERIFY2(shown.contains(QDir::toNativeSeparators(file)), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("ist eine Datei, kein Ordner")), qPrintable(shown));
    }

    void quitQuestion()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        form.createDialogs();
        // Level 6 for game 0 gives the saved "gmode" a value that differs from the first-start
        // level 1.
        form.cycle().setLevel(0, 6);
        tongue = 1;
        // Escape answers no. The close is refused and nothing is written, which the next line
        // checks.
        answerNextModal(Qt::Key_Escape);
        QVERIFY(!form.close());
        QVERIFY(!QFile::exists(ini()));   // No saves nothing
        QString shown;
        // Return answers yes. This time the question's text is kept, so its wording can be
        // checked.
        answerNextModal(Qt::Key_Return, &shown);
        QVERIFY(form.close());
        QVERIFY2(shown.contains(QStringLiteral("Willst Du das Spiel wirklich beenden?")), qPrintable(shown));
        SettingsStore saved(ini());
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("gmode"), {}), QStringLiteral("6"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("tongue"), {}), QStringLiteral("1"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("mode"), {}), QStringLiteral("0"));
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("music"), {}), QStringLiteral("1"));
        // The "mainform" entry is looked up under the group name "COMMON" in capitals, and its
        // first comma-separated field must be 200.
        QVERIFY(saved.readText(QStringLiteral("COMMON"), QStringLiteral("mainform"), {}).startsWith(QStringLiteral("200,")));
    }

    void musicButton()
    {
        // Pieces beside the program: the first is loaded, each press on the
        // button pauses or moves on, and the hint follows the button.
        {
            SettingsStore s(ini());
            TMainForm form(s, dataDir(), rng);
            // The fake player is handed over before FormCreate, so every open, play, pause, stop
            // and close call at start and later is recorded in player->calls.
            auto fake = std::make_unique<test::FakeMusicPlayer>();
            test::FakeMusicPlayer *player = fake.get();
            form.setMusicPlayer(std::move(fake));
            QVERIFY(form.FormCreate());
            QToolButton *midi = form.button("MidiBtn");
            QVERIFY(midi->isEnabled() && midi->isChecked());
            QCOMPARE(player->calls, QStringList{"open quirlo-1-morning-dew.mid"});
            QCOMPARE(midi->toolTip(), QStringLiteral("I don't like the music now.\nKey: M"));
            // The first press only pauses the open piece, and the hint switches to the "like"
            // text.
            midi->click();
            QCOMPARE(midi->toolTip(), QStringLiteral("Ich like the music.\nKey: M"));
            midi->click();
            QCOMPARE(player->calls, (QStringList{"open quirlo-1-morning-dew.mid", "pause", "stop", "close",
                                                 "open quirlo-2-moon-lake.mid", "play"}));
        }
        // None: the button is disabled, still shows the stored "on", and saves it unchanged.
        QTemporaryDir noMusic;
        // Only the picture is copied. Without it FormCreate would fail, as in
        // brokenPictureEndsWithoutSaving. No music pieces sit beside the program.
        QVERIFY(QFile::copy(dataDir() + QStringLiteral("b1.bmp"), noMusic.filePath(QStringLiteral("b1.bmp"))));
        SettingsStore s(ini());
        TMainForm form(s, noMusic.path() + QLatin1Char('/'), rng);
        QVERIFY(form.FormCreate());
        QToolButton *midi = form.button("MidiBtn");
        QVERIFY(!midi->isEnabled());
        QVERIFY(midi->isChecked());
        // With no pieces, music is not wanted even though the button shows the stored "on".
        QVERIFY(!form.cycle().musicWanted());
        QVERIFY(form.close());
        SettingsStore saved(ini());
        QCOMPARE(saved.readText(QStringLiteral("common"), QStringLiteral("music"), {}), QStringLiteral("1"));
    }
};

// QTEST_MAIN builds the main() that runs the slots of this class.
QTEST_MAIN(TestMainFormSettings)
#include "test_mainform_settings.moc"
