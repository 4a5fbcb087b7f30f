// The main window's overlay, pointer preview, keyboard play and first-visit
// card, played as a player would: keys and pointer moves on the real window.
#include "assist/Guide.h"
#include "assist/Overlay.h"
#include "assist/PressMap.h"
#include "language/Language.h"
#include "platform/graphics/PaintBox.h"
#include "puzzles/Durev.h"
#include "puzzles/PressTargets.h"
#include "shell/Main.h"
#include "support/PaintCounter.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace quirlo;

namespace {
QString dataDir() { return QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).absolutePath() + QLatin1Char('/'); }
} // namespace

class TestKeyboardPreview : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("quirlo.ini")); }

    struct Window {
        SettingsStore store;
        Random rng{7};
        TMainForm form;
        PaintBox *box;
        explicit Window(const QString &ini) : store(ini), form(store, dataDir(), rng)
        {
            if (!form.FormCreate())
                qFatal("the main window could not start");
            form.show();
            if (!QTest::qWaitForWindowExposed(&form))
                qFatal("the main window did not come up");
            box = form.findChild<PaintBox *>(QStringLiteral("box"));
        }
        durev::Board board() { return static_cast<Durev *>(form.cycle().puzzle(0))->board(); }
        int focus() const { return form.overlay()->focusTarget(); }
    };

private slots:
    void init() { QFile::remove(ini()); }

    // The arrows walk the 3 x 3 dials to the nearest one that way and stop
    // at the edge; Tab goes to the level zone and back.
    void arrowsWalkTheDials()
    {
        Window w(ini());
        QCOMPARE(w.focus(), kNoTarget);
        QTest::keyClick(&w.form, Qt::Key_Right);   // the first arrow shows the cursor
        QCOMPARE(w.focus(), 0);
        const struct {
            Qt::Key key;
            int to;
        } walk[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Down, 5},
                    {Qt::Key_Down, 8},  {Qt::Key_Down, 8},  {Qt::Key_Left, 7},  {Qt::Key_Up, 4},
                    {Qt::Key_Left, 3},  {Qt::Key_Left, 3},  {Qt::Key_Up, 0},    {Qt::Key_Up, 0}};
        for (const auto &step : walk) {
            QTest::keyClick(&w.form, step.key);
            QCOMPARE(w.focus(), step.to);
        }
        QTest::keyClick(&w.form, Qt::Key_Tab);
        QCOMPARE(w.focus(), int(BoardOverlay::kLevelZone));
        QTest::keyClick(&w.form, Qt::Key_Tab);
        QCOMPARE(w.focus(), 0);
        // The next pointer move hides the cursor.
        QTest::mouseMove(w.box, QPoint(10, 10));
        QTest::mouseMove(w.box, QPoint(12, 12));
        QCOMPARE(w.focus(), kNoTarget);
    }

    // Space and Enter press the left button at the cursor, Shift+Space and
    // Backspace the right one: twenty presses each way bring the board back,
    // and a key press leaves the board a click leaves.
    void keysPressLikeTheMouse()
    {
        Window w(ini());
        const durev::Board start = w.board();
        QTest::keyClick(&w.form, Qt::Key_Down);
        QTest::keyClick(&w.form, Qt::Key_Down);   // dial 3
        QCOMPARE(w.focus(), 3);
        QTest::keyClick(&w.form, Qt::Key_Space);
        const durev::Board keyed = w.board();
        QVERIFY(keyed != start);
        QCOMPARE(w.focus(), 3);   // the cursor stays for the next press
        QCOMPARE(w.form.cycle().GameStatus[0], std::uint8_t(gsRunning));
        QTest::keyClick(&w.form, Qt::Key_Backspace);
        QCOMPARE(w.board(), start);
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(79, 169));
        QCOMPARE(w.board(), keyed);
        // The click took the cursor away: the next key only brings it back.
        QCOMPARE(w.focus(), kNoTarget);
        QTest::keyClick(&w.form, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(w.board(), keyed);
        QCOMPARE(w.focus(), 3);
        QTest::keyClick(&w.form, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(w.board(), start);
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(&w.form, i % 2 ? Qt::Key_Return : Qt::Key_Space);
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(&w.form, Qt::Key_Backspace);
        QCOMPARE(w.board(), start);
    }

    // On the level zone the keys are the level button (no question: nothing runs yet).
    void levelZoneKeysChangeTheLevel()
    {
        Window w(ini());
        QTest::keyClick(&w.form, Qt::Key_Tab);
        QTest::keyClick(&w.form, Qt::Key_Return);
        QCOMPARE(w.form.cycle().level(0), 2);
        QCOMPARE(w.focus(), int(BoardOverlay::kLevelZone));
        QTest::keyClick(&w.form, Qt::Key_Backspace);
        QTest::keyClick(&w.form, Qt::Key_Backspace);
        QCOMPARE(w.form.cycle().level(0), 9);
    }

    // Resting on a dial outlines it, never by drawing into the board; off
    // the dials and outside the box it goes, and the pointer with it.
    void previewFollowsThePointer()
    {
        Window w(ini());
        const QImage board = w.box->canvas().image().copy();
        QTest::mouseMove(w.box, QPoint(260, 260));
        QCOMPARE(w.focus(), 8);
        QCOMPARE(w.box->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w.box->canvas().image(), board);
        QTest::mouseMove(w.box, QPoint(20, 20));
        QCOMPARE(w.focus(), kNoTarget);
        QCOMPARE(w.box->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(w.box, QPoint(100, 100));
        QCOMPARE(w.focus(), 0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w.box, &leave);
        QCOMPARE(w.focus(), kNoTarget);
        // A press drops the outline before the move; a level change drops a stale one.
        QTest::mouseMove(w.box, QPoint(100, 100));
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(w.focus(), kNoTarget);
        // Once the press has played, the outline is back under the resting
        // pointer without a move, press after press on the same dial.
        const durev::Board before = w.board();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCOMPARE(w.focus(), 0);
            QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(100, 100));
        }
        QCoreApplication::processEvents();
        QCOMPARE(w.focus(), 0);
        QVERIFY(w.board() != before);
        // A hint lasts until the next press, or lapses at a level change.
        w.form.overlay()->showHint(4, 1);
        QCOMPARE(w.form.overlay()->hintTarget(), 4);
        QTest::mouseClick(w.box, Qt::RightButton, {}, QPoint(169, 169));
        QCOMPARE(w.form.overlay()->hintTarget(), kNoTarget);
        w.form.overlay()->showHint(4, 0);
        w.form.cycle().setLevel(0, 3);
        QCOMPARE(w.form.overlay()->hintTarget(), kNoTarget);
    }

    // Twenty moves within one dial, and twenty over empty board, paint
    // nothing; only a change of target does, and the board's canvas never.
    void pointerMovesCostNothingWhenIdle()
    {
        Window w(ini());
        QTest::mouseMove(w.box, QPoint(60, 60));
        QCoreApplication::processEvents();
        const QImage board = w.box->canvas().image().copy();
        test::PaintCounter overlayPaints;
        w.form.overlay()->installEventFilter(&overlayPaints);
        for (int i = 0; i < 20; ++i) {
            QTest::mouseMove(w.box, QPoint(61 + i, 60 + i));
            QCoreApplication::processEvents();
        }
        for (int i = 0; i < 20; ++i) {
            QTest::mouseMove(w.box, QPoint(5 + i, 5));
            QCoreApplication::processEvents();
        }
        // One change of target: dial 0 to none.
        QCOMPARE(overlayPaints.paints, 1);
        QTest::mouseMove(w.box, QPoint(150, 150));   // dial 4 at level 1 turns only itself
        QCoreApplication::processEvents();
        QCOMPARE(overlayPaints.paints, 2);
        // The outline is never drawn into the board's canvas.
        QCOMPARE(w.box->canvas().image(), board);
    }

    // A dialog over the window takes the outline away while it is up.
    void dialogDropsTheOutline()
    {
        Window w(ini());
        w.form.createDialogs();
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(79, 79));   // running: Mix asks first
        QTest::mouseMove(w.box, QPoint(80, 80));
        QTest::mouseMove(w.box, QPoint(260, 260));
        QCOMPARE(w.focus(), 8);
        int whileUp = 99;
        auto *poll = new QTimer(&w.form);
        connect(poll, &QTimer::timeout, poll, [&] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                poll->stop();
                whileUp = w.focus();
                QTest::keyClick(d, Qt::Key_Escape);
            }
        });
        poll->start(10);
        w.form.button("MixBtn")->click();
        QCOMPARE(whileUp, kNoTarget);
        QCOMPARE(w.form.cycle().GameStatus[0], std::uint8_t(gsRunning));   // answered No
    }

    void previewCanBeSwitchedOff()
    {
        {
            SettingsStore s(ini());
            s.writeBool(QStringLiteral("common"), QStringLiteral("preview"), false);
            s.sync();
        }
        Window w(ini());
        QTest::mouseMove(w.box, QPoint(260, 260));
        QCOMPARE(w.focus(), kNoTarget);
        QCOMPARE(w.box->cursor().shape(), Qt::ArrowCursor);
        // Keyboard play keeps its cursor.
        QTest::keyClick(&w.form, Qt::Key_Left);
        QVERIFY(w.focus() != kNoTarget);
    }

    // The card takes the first key or click and nothing else happens; each
    // puzzle's card shows once.
    void cardTakesOnePressOnce()
    {
        Window w(ini());
        GuideCard *card = w.form.guide();
        const durev::Board start = w.board();
        QVERIFY(card->showFirstVisit(0));
        QVERIFY(card->isVisible());
        QTest::keyClick(&w.form, Qt::Key_Right);
        QVERIFY(!card->isVisible());
        QCOMPARE(w.focus(), kNoTarget);   // the key did not show the cursor
        QVERIFY(!card->showFirstVisit(0));
        QVERIFY(card->showFirstVisit(2));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(79, 79));
        QVERIFY(!card->isVisible());
        QCOMPARE(w.board(), start);
        QCOMPARE(w.form.cycle().GameStatus[0], std::uint8_t(gsShuffled));
        QCOMPARE(card->seen(), 0b101);
    }

    // RAZID's pivots: on the overlay, never in the canvas; the small board's
    // rings at levels 1..4, the large board's at 5..10.
    void razidPivotsFollowTheLevel()
    {
        QCOMPARE(pivots(3, 4).size(), std::size_t(13));
        QCOMPARE(pivots(3, 5).size(), std::size_t(31));
        QVERIFY(pivots(0, 1).empty() && pivots(1, 1).empty() && pivots(2, 4).empty());
        {
            SettingsStore s(ini());
            s.writeInteger(QStringLiteral("common"), QStringLiteral("mode"), 3);
            s.sync();
        }
        Window w(ini());
        const QImage canvas = w.box->canvas().image().convertToFormat(QImage::Format_RGB32);
        // On a scaled screen the grab has device pixels: one sample per canvas pixel.
        const QImage shown = w.box->grab().toImage().convertToFormat(QImage::Format_RGB32)
                                 .scaled(canvas.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        int differ = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixel(x, y) != shown.pixel(x, y)) {
                    ++differ;
                    // Only within a pivot's reach of a ring's centre.
                    bool nearPivot = false;
                    for (const QPoint c : pivots(3, 1))
                        nearPivot |= std::abs(x - c.x()) <= 5 && std::abs(y - c.y()) <= 5;
                    QVERIFY2(nearPivot, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                }
        QVERIFY(differ > 13 * 10);
        // The brass shows at the centre of the inner ring.
        QVERIFY(canvas.pixel(170, 167) != shown.pixel(170, 167));
    }

    // A hint: gold round the dials of its click, with a curved arrow on each
    // dial the way it turns (DUREV's left button: clockwise, so the arrow's
    // head is at its right end); clearHint gives the board back.
    void hintShowsTargetAndButton()
    {
        Window w(ini());
        auto shown = [&] {
            return w.box->grab().toImage().convertToFormat(QImage::Format_RGB32)
                .scaled(500, 333, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        };
        const QImage before = shown();
        // Gold pixels the overlay put in a box (the bezel is brass itself,
        // hence the comparison with the bare board).
        auto gold = [&before](const QImage &img, QRect r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb c = img.pixel(x, y);
                    n += c != before.pixel(x, y) && qRed(c) > 200 && qGreen(c) > 160 && qBlue(c) < 110;
                }
            return n;
        };
        // Pixels the overlay changed over dial 4 (centre 169, 169) between 28
        // and 31.5 out, left and right of the centre: the arc with its halo
        // runs 32 to 36 out and the outline 40, so only the arrow's wide
        // head reaches in there.
        auto head = [&before](const QImage &img) {
            QPair<int, int> n{0, 0};
            for (int y = 125; y <= 169; ++y)
                for (int x = 125; x <= 213; ++x) {
                    const double r = std::hypot(x - 169, y - 169);
                    const QRgb c = img.pixel(x, y);
                    if (r >= 28 && r <= 31.5 && c != before.pixel(x, y))
                        (x < 169 ? n.first : n.second)++;
                }
            return n;
        };
        w.form.overlay()->showHint(4, 0);
        QCoreApplication::processEvents();
        const QImage left = shown();
        // The arrow's head where the pieces go: DUREV's left button turns
        // clockwise, so the head is on the right.
        QVERIFY(gold(left, QRect(130, 130, 80, 80)) > 20);
        const auto l = head(left);
        QVERIFY2(l.second > l.first + 3, qPrintable(QStringLiteral("%1 %2").arg(l.first).arg(l.second)));
        w.form.overlay()->showHint(4, 1);
        QCoreApplication::processEvents();
        const auto r = head(shown());
        QVERIFY2(r.first > r.second + 3, qPrintable(QStringLiteral("%1 %2").arg(r.first).arg(r.second)));
        w.form.overlay()->clearHint();
        QCoreApplication::processEvents();
        QCOMPARE(shown(), before);
    }

    // The keyboard cursor's own dial carries corner brackets at every level,
    // apart from the outline of what it turns (which at some levels leaves
    // that dial out, at others takes in four); a hint on the same dials keeps
    // its gold over the cursor's outline.
    void cursorMarksItsDialAtEveryLevel()
    {
        Window w(ini());
        auto shown = [&] {
            return w.box->grab().toImage().convertToFormat(QImage::Format_RGB32)
                .scaled(500, 333, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        };
        // The middle of each bracket's arms, 3 pixels inside the dial's cell.
        auto bracketed = [](const QImage &img, int dial) {
            const int x = durev::kOrigin + durev::kPitch * (dial % 3), y = durev::kOrigin + durev::kPitch * (dial / 3);
            const int in = 3, out = durev::kPitch - 1 - 3;
            for (const QPoint p : {QPoint(x + in, y + in + 5), QPoint(x + in + 5, y + in), QPoint(x + out, y + out - 5),
                                   QPoint(x + out - 5, y + out)}) {
                const QRgb c = img.pixel(p);
                if (qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200)
                    return false;
            }
            return true;
        };
        const QImage bare = shown();
        for (int d = 0; d < durev::kGloggs; ++d)
            QVERIFY(!bracketed(bare, d));
        const Qt::Key walk[] = {Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up,
                                Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left,
                                Qt::Key_Down, Qt::Key_Right, Qt::Key_Right};
        for (int level = durev::kMinLevel; level <= durev::kMaxLevel; ++level) {
            w.form.cycle().setLevel(0, level);
            QSet<int> visited;
            for (const Qt::Key k : walk) {
                QTest::keyClick(&w.form, k);
                QCoreApplication::processEvents();
                const int at = w.form.overlay()->cursorTarget();
                QVERIFY(at >= 0 && at < durev::kGloggs);
                QCOMPARE(w.focus(), at);   // the outline shows what this dial's press turns
                const QImage img = shown();
                for (int d = 0; d < durev::kGloggs; ++d)
                    QVERIFY2(bracketed(img, d) == (d == at),
                             qPrintable(QStringLiteral("level %1 cursor %2 dial %3").arg(level).arg(at).arg(d)));
                visited << at;
            }
            QCOMPARE(visited.size(), durev::kGloggs);
        }
        // Level 1, dial 4 turns itself alone: the hint's gold outline shows
        // as much with the cursor resting there (its white outline on the
        // same dial) as without it.
        auto outlineGold = [](const QImage &img) {
            int n = 0;
            for (int y = 120; y <= 218; ++y)
                for (int x = 120; x <= 218; ++x) {
                    const double r = std::hypot(x - 169, y - 169);
                    const QRgb c = img.pixel(x, y);
                    n += r >= 37 && r <= 43 && qRed(c) > 200 && qGreen(c) > 160 && qBlue(c) < 110;
                }
            return n;
        };
        w.form.cycle().setLevel(0, 1);   // the cursor's marks lapse with the level
        w.form.overlay()->showHint(4, 0);
        QCoreApplication::processEvents();
        const int alone = outlineGold(shown());
        QVERIFY(alone > 40);
        for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up})
            QTest::keyClick(&w.form, k);
        QCOMPARE(w.form.overlay()->cursorTarget(), 4);
        QCOMPARE(w.form.overlay()->hintTarget(), 4);
        QCoreApplication::processEvents();
        const QImage both = shown();
        QVERIFY2(outlineGold(both) >= alone, qPrintable(QStringLiteral("%1 %2").arg(outlineGold(both)).arg(alone)));
        QVERIFY(bracketed(both, 4));
    }

    // The first card says where the help is, the later ones don't; both languages.
    void cardTexts()
    {
        for (int game = 0; game < 4; ++game) {
            const QStringList first = GuideCard::lines(game, true);
            const QStringList later = GuideCard::lines(game, false);
            QCOMPARE(first.size(), later.size() + 1);
            QVERIFY(first.last().contains(QStringLiteral("F1")));
            QVERIFY(later.join(' ').contains(QStringLiteral("Ctrl+Z")));
        }
        // What a newcomer needs to know, in both languages: what a GLOGG is
        // and which way it turns, RODE's free border, where RAZID's pattern
        // is and that marks count, and the outline everywhere.
        const struct {
            int game;
            QStringList en, de;
        } needs[] = {
            {0, {"one of the nine dials", "clockwise", "white outline"}, {"eine der neun Uhren", "im Uhrzeigersinn", "weißer Rand"}},
            {1, {"anticlockwise", "white outline"}, {"gegen den Uhrzeigersinn", "weißer Rand"}},
            {2, {"outer border are free", "white outline"}, {"äußeren Rand sind frei", "weißer Rand"}},
            {3, {"pattern to its right", "mark", "counts as well as its colour", "white outline"},
             {"Muster rechts daneben", "Zeichen", "zählt so wie seine Farbe", "weißer Rand"}},
        };
        const int saved = tongue;
        for (const auto &n : needs)
            for (const int language : {0, 1}) {
                tongue = language;
                const QString card = GuideCard::lines(n.game, false).join(u' ');
                for (const QString &words : language ? n.de : n.en)
                    QVERIFY2(card.contains(words), qPrintable(QStringLiteral("%1: %2").arg(n.game).arg(words)));
            }
        tongue = saved;
    }
};

QTEST_MAIN(TestKeyboardPreview)
#include "test_keyboard_preview.moc"
