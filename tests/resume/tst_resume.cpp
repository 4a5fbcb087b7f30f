// The games in progress through the state file and back: every puzzle at
// several levels with undo lists, a table of damaged files (each costing
// only its own game), a disk that cannot be written, and the clock that
// stands until the next turn.
#include "platform/files/AtomicFile.h"
#include "resume/GameKeeper.h"
#include "resume/KeptFile.h"
#include "support/PlayFakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

using namespace quirlo;
using quirlo::test::FakeUi;
using quirlo::test::RealGames;

namespace {

// One run of the game: the four puzzles behind a play cycle, started on `game`.
struct Run {
    Random rng;
    Bitmap box{500, 333}, timbox{77, 20}, digits{143, 20};
    RealGames real;
    Run(FakeUi &ui, const QString &sheets, unsigned seed) : rng(seed), real(ui, rng, box, timbox, digits, sheets) {}
    PlayCycle &cycle() { return real.cycle; }
    bool start(int game)
    {
        QString why;
        return cycle().start(game, &why);
    }
    // Presses until the game runs and the board differs from its deal.
    void play(int game, int presses, unsigned seed)
    {
        std::mt19937 gen(seed);
        cycle().SelectGame(game);
        real.playRandomly(game, presses, gen);
        while (cycle().GameStatus[game] != gsRunning || cycle().history(game).done().empty())
            real.playRandomly(game, 1, gen);
    }
};

// What a kept game must come back as.
struct Seen {
    PuzzleState state;
    std::int32_t clock;
    std::vector<Move> done, undone;
    bool helped;
};

Seen seen(PlayCycle &c, int game)
{
    return {c.puzzle(game)->saveState(), c.GameClock[game], c.history(game).done(), c.history(game).undone(),
            c.marks(game).helped};
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestResume : public QObject {
    Q_OBJECT
    QTemporaryDir sheetsDir;
    QString sheets;
    FakeUi ui;

    // A file with all four games running, RAZID last and current.
    QByteArray fourGames(const QString &file, std::array<Seen, kGames> *out)
    {
        Run run(ui, sheets, 3);
        run.cycle().setLevel(0, 7);
        run.cycle().setLevel(3, 10);
        if (!run.start(0))
            return {};
        for (int g = 0; g < kGames; ++g)
            run.play(g, 6, 40 + g);
        run.cycle().Undo();
        GameKeeper keeper(file);
        keeper.restore(run.cycle());
        if (!keeper.flush())
            return {};
        for (int g = 0; g < kGames; ++g)
            (*out)[g] = seen(run.cycle(), g);
        return fileBytes(file);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(sheetsDir.isValid());
        sheets = test::writeRealSheets(sheetsDir);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("undos");
        QTest::newRow("DUREV 1") << 0 << 1 << 0 << 5 << 1;
        QTest::newRow("DUREV 9, long") << 0 << 9 << 0 << 300 << 40;
        QTest::newRow("ZEDUZI 1") << 1 << 1 << 0 << 4 << 0;
        QTest::newRow("ZEDUZI 4") << 1 << 4 << 0 << 30 << 5;
        QTest::newRow("RODE 1, two kinds") << 2 << 1 << 1 << 12 << 3;
        QTest::newRow("RODE 4, six kinds") << 2 << 4 << 5 << 25 << 2;
        QTest::newRow("RAZID 2, small layout") << 3 << 2 << 0 << 10 << 4;
        QTest::newRow("RAZID 7") << 3 << 7 << 0 << 20 << 1;
        QTest::newRow("RAZID 10, own pattern") << 3 << 10 << 0 << 15 << 6;
    }
    // Turns, undos, a hint's mark and some clock; quit; a new run with
    // another random source gets the same deal, board, level, clock, both
    // lists and the mark back, opening on that game, its clock standing.
    // Then a restart gives the dealt board and an undo the one before the
    // last turn, as in the first run.
    void roundTrip()
    {
        QFETCH(int, game);
        QFETCH(int, level);
        QFETCH(int, setting);
        QFETCH(int, presses);
        QFETCH(int, undos);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Zintar/Quirlo.state"));

        Run first(ui, sheets, 11);
        first.cycle().setLevel(game, level);
        first.cycle().setSetting(game, setting);
        QVERIFY(first.start((game + 1) % kGames));
        first.play(game, presses, 100 + game);
        for (int i = 0; i < undos; ++i)
            first.cycle().Undo();
        first.cycle().markHelped();
        for (int i = 0; i < 7; ++i)
            first.cycle().TimerTimer();
        const Seen before = seen(first.cycle(), game);
        QCOMPARE(before.state.level, level);
        QCOMPARE(int(before.undone.size()), undos);
        GameKeeper keeper(file);
        keeper.restore(first.cycle());
        QVERIFY(keeper.flush());
        QVERIFY(QFile::exists(file));
        first.cycle().Undo();
        const PuzzleState afterUndo = first.cycle().puzzle(game)->saveState();

        Run second(ui, sheets, 99);
        GameKeeper again(file);
        again.read();
        QCOMPARE(again.lastGame(), std::optional<int>(game));
        QVERIFY(second.start(*again.lastGame()));
        again.restore(second.cycle());
        PlayCycle &c = second.cycle();
        const Seen after = seen(c, game);
        QCOMPARE(after.state, before.state);
        QCOMPARE(after.clock, before.clock);
        QCOMPARE(after.done, before.done);
        QCOMPARE(after.undone, before.undone);
        QVERIFY(after.helped);
        QCOMPARE(c.level(game), level);
        QCOMPARE(c.GameStatus[game], std::uint8_t(gsRunning));
        QVERIFY(!QFile::exists(file + QStringLiteral(".rejected")));

        // The clock stands until the next turn, which takes it on.
        QVERIFY(!c.clockRunning());
        c.TimerTimer();
        QCOMPARE(c.GameClock[game], before.clock);
        c.Undo();
        QCOMPARE(c.puzzle(game)->saveState(), afterUndo);
        QVERIFY(c.clockRunning());
        c.Restart();
        QCOMPARE(c.puzzle(game)->saveState().current, before.state.dealt);
        again.flush();
    }

    // All four kept at once, each as it was; the file opens on the last.
    void allFour()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Quirlo.state"));
        std::array<Seen, kGames> want;
        QVERIFY(!fourGames(file, &want).isEmpty());
        Run run(ui, sheets, 5);
        GameKeeper keeper(file);
        keeper.read();
        QCOMPARE(keeper.lastGame(), std::optional<int>(3));
        QVERIFY(run.start(3));
        keeper.restore(run.cycle());
        for (int g = 0; g < kGames; ++g) {
            const Seen got = seen(run.cycle(), g);
            QCOMPARE(got.state, want[g].state);
            QCOMPARE(got.done, want[g].done);
            QCOMPARE(got.undone, want[g].undone);
            QCOMPARE(got.clock, want[g].clock);
        }
        // A visit keeps the kept board: no new deal for a game that came back.
        run.cycle().SelectGame(0);
        QCOMPARE(run.cycle().puzzle(0)->saveState(), want[0].state);
        keeper.flush();
    }

    void damaged_data()
    {
        using Change = std::function<QByteArray(QByteArray, KeptGames &)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("kept");   // a bit per game that comes back
        QTest::addColumn<int>("current");
        // Edits the games, written with sound checksums: only the rules can tell.
        const auto edited = [](std::function<void(KeptGames &)> edit) {
            return Change([edit](QByteArray, KeptGames &k) {
                edit(k);
                return writeKept(k);
            });
        };
        const auto block = [](const QByteArray &bytes, int game) {
            const qsizetype at = bytes.indexOf("game " + QByteArray::number(game) + '\n');
            return std::pair(at, bytes.indexOf("check ", at));
        };
        QTest::newRow("as written") << Change([](QByteArray b, KeptGames &) { return b; }) << 15 << 3;
        QTest::newRow("a digit of RODE's board changed") << Change([block](QByteArray b, KeptGames &) {
            const auto [at, end] = block(b, 2);
            const qsizetype d = b.indexOf("board ", at) + 8;
            b[d] = b[d] == '7' ? '8' : '7';
            return b;
        }) << 11 << 3;
        QTest::newRow("cut off inside RAZID") << Change([block](QByteArray b, KeptGames &) {
            return b.left(block(b, 3).first + 40);
        }) << 7 << 3;
        QTest::newRow("cut off before RAZID's check") << Change([block](QByteArray b, KeptGames &) {
            return b.left(block(b, 3).second + 3);
        }) << 7 << 3;
        QTest::newRow("another version") << Change([](QByteArray b, KeptGames &) {
            return b.replace("progress 1\n", "progress 2\n");
        }) << 0 << -1;
        QTest::newRow("not ours at all") << Change([](QByteArray, KeptGames &) {
            return QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 16);
        }) << 0 << -1;
        QTest::newRow("the header damaged") << Change([](QByteArray b, KeptGames &) {
            return b.replace("current 3", "current 2");
        }) << 15 << -1;
        QTest::newRow("ZEDUZI twice") << Change([block](QByteArray b, KeptGames &) {
            const auto [at, end] = block(b, 1);
            return b + b.mid(at, b.indexOf('\n', end) + 1 - at);
        }) << 13 << 3;
        QTest::newRow("a line no game has") << Change([](QByteArray b, KeptGames &) {
            return b.replace("game 0\n", "game 0\nfoo 1\n");
        }) << 14 << 3;
        QTest::newRow("DUREV dial out of range") << edited([](KeptGames &k) { k.games[0]->puzzle.current[4] = 12; })
                                                  << 14 << 3;
        QTest::newRow("DUREV level 10") << edited([](KeptGames &k) { k.games[0]->puzzle.level = 10; }) << 14 << 3;
        QTest::newRow("DUREV turns not from the deal") << edited([](KeptGames &k) {
            k.games[0]->done.erase(k.games[0]->done.begin());
        }) << 14 << 3;
        QTest::newRow("ZEDUZI a ball too many") << edited([](KeptGames &k) {
            auto &b = k.games[1]->puzzle.current;
            b[0] = b[0] == 1 ? 2 : 1;
        }) << 13 << 3;
        QTest::newRow("ZEDUZI ring 3") << edited([](KeptGames &k) { k.games[1]->undone.push_back({3, 0}); }) << 13
                                       << 3;
        QTest::newRow("RODE seven kinds") << edited([](KeptGames &k) { k.games[2]->puzzle.setting = 6; }) << 11 << 3;
        QTest::newRow("RODE a kind out of its palette") << edited([](KeptGames &k) {
            auto &d = k.games[2]->puzzle.dealt;
            auto &c = k.games[2]->puzzle.current;
            int outside = 0;   // a kind the palette has not
            while (std::find(d.begin(), d.begin() + 6, outside) != d.begin() + 6)
                ++outside;
            d[6 + 6] = c[6 + 6] = outside;   // plate 1's top button
        }) << 11 << 3;
        QTest::newRow("RAZID a disc changed") << edited([](KeptGames &k) {
            auto &c = k.games[3]->puzzle.current;
            c.back() = c.back() == 11 ? 12 : 11;
        }) << 7 << 3;
        QTest::newRow("RAZID colours not an order") << edited([](KeptGames &k) {
            k.games[3]->puzzle.dealt[1] = k.games[3]->puzzle.current[1] = k.games[3]->puzzle.dealt[2];
        }) << 7 << 3;
        QTest::newRow("RAZID level 11") << edited([](KeptGames &k) { k.games[3]->puzzle.level = 11; }) << 7 << 3;
        QTest::newRow("a clock below 0") << edited([](KeptGames &k) { k.games[1]->clock = -5; }) << 13 << 3;
        QTest::newRow("solved") << edited([](KeptGames &k) { k.games[2]->status = gsSolved; }) << 11 << 3;
    }
    // Each damage costs its own game a fresh deal; the others come back, the
    // file is kept beside as it was, and the next write is a sound file.
    void damaged()
    {
        QFETCH(std::function<QByteArray(QByteArray, KeptGames &)>, change);
        QFETCH(int, kept);
        QFETCH(int, current);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Quirlo.state"));
        std::array<Seen, kGames> want;
        const QByteArray good = fourGames(file, &want);
        QVERIFY(!good.isEmpty());
        KeptGames games = readKept(good).kept;
        const QByteArray bad = change(good, games);
        QCOMPARE(writeAtomically(file, bad), 0);

        Run run(ui, sheets, 8);
        GameKeeper keeper(file);
        keeper.read();
        QCOMPARE(keeper.lastGame().value_or(-1), current);
        QVERIFY(run.start(keeper.lastGame().value_or(0)));
        keeper.restore(run.cycle());
        for (int g = 0; g < kGames; ++g) {
            const bool back = kept & (1 << g);
            QCOMPARE(run.cycle().GameStatus[g] == gsRunning, back);
            if (back)
                QCOMPARE(run.cycle().puzzle(g)->saveState(), want[g].state);
            else
                QVERIFY(run.cycle().history(g).done().empty());
        }
        keeper.flush();
        const QString rejected = file + QStringLiteral(".rejected");
        QCOMPARE(QFile::exists(rejected), kept != 15 || current < 0);
        if (QFile::exists(rejected))
            QCOMPARE(fileBytes(rejected), bad);
        const KeptRead next = readKept(fileBytes(file));
        QVERIFY(next.problems.isEmpty());
        for (int g = 0; g < kGames; ++g)
            QCOMPARE(bool(next.kept.games[g]), bool(kept & (1 << g)));
    }

    // Something other than a file in the state file's place: the start goes
    // on at once with fresh deals, and the first save puts a file there.
    void notAFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link to a device") << "device";
    }
    void notAFile()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Quirlo.state"));
        const QByteArray name = QFile::encodeName(file);
        if (what == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (what == "folder")
            QVERIFY(QDir().mkdir(file));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));

        Run run(ui, sheets, 8);
        GameKeeper keeper(file);
        keeper.read();   // would wait for a writer forever, or read without end
        QVERIFY(!keeper.lastGame());
        QVERIFY(run.start(0));
        keeper.restore(run.cycle());
        for (int g = 0; g < kGames; ++g)
            QVERIFY(run.cycle().history(g).done().empty());
        if (what == "folder")
            return;   // nothing to replace it with: the save reports that
        run.cycle().SelectGame(1);
        keeper.changed(1, PlayWatcher::Change::Move);
        keeper.flush();
        QVERIFY(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        QVERIFY(readKept(fileBytes(file)).problems.isEmpty());
    }

    // Two copies saving into one file at once never mix it: it always reads
    // as one copy's games whole, and the copy that quits last comes back.
    void twoCopies()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Quirlo.state"));
        Run a(ui, sheets, 21), b(ui, sheets, 22);
        QVERIFY(a.start(0));
        QVERIFY(b.start(1));
        GameKeeper ka(file), kb(file);
        ka.restore(a.cycle());
        kb.restore(b.cycle());
        for (int i = 0; i < 40; ++i) {
            a.play(0, 1, 300 + i);
            b.play(1, 1, 400 + i);
            const KeptRead now = readKept(fileBytes(file));
            QVERIFY(now.problems.isEmpty());
            QVERIFY(bool(now.kept.games[0]) != bool(now.kept.games[1]) || !now.kept.current);
        }
        QVERIFY(kb.flush());
        QVERIFY(ka.flush());
        const KeptRead last = readKept(fileBytes(file));
        QCOMPARE(last.kept.current, std::optional<int>(0));
        QVERIFY(last.kept.games[0] && !last.kept.games[1]);
        QCOMPARE(last.kept.games[0]->puzzle, a.cycle().puzzle(0)->saveState());
    }

    // A state file that cannot be made: play goes on, the player is told
    // once however many writes fail, and the quit says the save failed.
    void cannotWrite()
    {
        QTemporaryDir dir;
        QFile inTheWay(dir.filePath(QStringLiteral("state")));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        Run run(ui, sheets, 2);
        QVERIFY(run.start(0));
        GameKeeper keeper(dir.filePath(QStringLiteral("state/Zintar/Quirlo.state")));
        std::vector<SaveError> told;
        keeper.onFailure = [&](const SaveError &e) { told.push_back(e); };
        keeper.read();
        keeper.restore(run.cycle());
        run.play(0, 5, 1);
        QTRY_COMPARE(int(told.size()), 1);
        run.play(0, 5, 2);
        QTest::qWait(100);
        QVERIFY(!keeper.flush());
        QCOMPARE(int(told.size()), 1);
        QCOMPARE(told[0].kind, SaveError::NotAFolder);
        QCOMPARE(run.cycle().GameStatus[0], std::uint8_t(gsRunning));
    }
};

QTEST_MAIN(TestResume)
#include "tst_resume.moc"
