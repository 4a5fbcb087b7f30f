#include "shell/Language.h"
#include "shell/Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace quirlo;

namespace {

// Answers the next modal window with a key once it is up.
void answerNextModal(Qt::Key key, QString *seenText = nullptr)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, key, seenText] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        poll->stop();
        if (seenText) {
            for (QLabel *l : w->findChildren<QLabel *>())
                *seenText += l->text() + QLatin1Char('|');
        }
        QTest::keyClick(w, key);
        poll->deleteLater();
    });
    poll->start(10);
}

QString dataDir()
{
    return QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).absolutePath() + QLatin1Char('/');
}

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("quirlo.ini")); }
    Random rng{3};

    void store(const QString &name, const QString &value)
    {
        SettingsStore s(ini());
        s.writeText(QStringLiteral("common"), name, value);
        s.sync();
    }

private slots:
    void init()
    {
        QFile::remove(ini());
        tongue = -1;
    }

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

    void firstStart()
    {
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QVERIFY(form.button("DurevBtn")->isChecked());
        QVERIFY(form.button("DurevBtn")->isEnabled());
        QVERIFY(!form.button("ZedUziBtn")->isEnabled());   // not built yet
        QVERIFY(form.button("soundbtn")->isChecked());
        QVERIFY(form.button("MidiBtn")->isChecked());
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsShuffled));
        QCOMPARE(form.cycle().level(0), 1);
        // Not chosen yet speaks English.
        QCOMPARE(form.button("MixBtn")->toolTip(), QStringLiteral("I start again."));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TimeLabel"))->text(), QStringLiteral("Time:"));
    }

    void hintsFollowLanguage()
    {
        store(QStringLiteral("tongue"), QStringLiteral("1"));
        store(QStringLiteral("sound"), QStringLiteral("0"));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.button("OptionBtn")->toolTip(), QStringLiteral("Gibts da kein anderes Muster?"));
        QCOMPARE(form.button("HelpBtn")->toolTip(), QStringLiteral("Ich laß mir unter die Arme greifen."));
        QCOMPARE(form.button("soundbtn")->toolTip(), QStringLiteral("Ohne Geräusche ist es doch etwas fad."));
        QCOMPARE(form.rulesHint(), QStringLiteral("Klicke auf die GLOGGS. Stelle alle Zeiger nach oben."));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TimeLabel"))->text(), QStringLiteral("Zeit:"));
        tongue = 0;
        form.SetHints();
        QCOMPARE(form.button("OptionBtn")->toolTip(), QStringLiteral("Are there more patterns?"));
        QCOMPARE(form.button("TongueBtn")->toolTip(), QStringLiteral("Ich spreche nicht englisch."));
        QCOMPARE(form.rulesHint(), QStringLiteral("Click the GLOGGS. Let all pointers show upwards."));
    }

    void unknownModeStartsDurev_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("7") << "7";
        QTest::newRow("-1") << "-1";
        QTest::newRow("a game not built yet") << "2";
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
        answerNextModal(Qt::Key_Return, &shown);
        QVERIFY(!form.FormCreate());
        const bool german = language == u"1";
        QVERIFY2(shown.contains(german ? QStringLiteral("Zuwenig Speicher! Programm wird beendet.")
                                       : QStringLiteral("Not enough memory! Programm aborted.")),
                 qPrintable(shown));
        QVERIFY2(shown.contains(reason.arg(QDir::toNativeSeparators(programDir))), qPrintable(shown));
        QVERIFY(f.open(QIODevice::ReadOnly));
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
        tongue = 1;
        answerNextModal(Qt::Key_Return);
        QString shown;
        QTimer::singleShot(50, [&] { answerNextModal(Qt::Key_Return, &shown); });
        QVERIFY(form.close());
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
        form.cycle().setLevel(0, 6);
        tongue = 1;
        answerNextModal(Qt::Key_Escape);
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
        QVERIFY(saved.readText(QStringLiteral("COMMON"), QStringLiteral("mainform"), {}).startsWith(QStringLiteral("200,")));
    }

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
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(440, 150));
        QCOMPARE(form.cycle().level(0), 1);
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        answerNextModal(Qt::Key_Return);
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(440, 150));
        QCOMPARE(form.cycle().level(0), 9);
        QCOMPARE(form.cycle().GameStatus[0], std::uint8_t(gsShuffled));
        form.hide();
    }
};

QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
