// What keeping the games in progress costs: the interface thread's share of
// a save (the games read from the play cycle, written as text and handed to
// the writer) and the writer's (the atomic write with its two fsyncs), each
// as median and worst over many saves, for all four games running with a
// hundred turns each. Run on the disk that holds $XDG_STATE_HOME (or pass a
// folder).
#include "platform/files/AtomicFile.h"
#include "platform/system/SafeFile.h"
#include "resume/GameKeeper.h"
#include "resume/KeptFile.h"
#include "support/PlayFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace quirlo;

namespace {

template <typename Work>
void measure(const char *what, int runs, Work &&work)
{
    std::vector<double> us;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("%-52s median %9.1f us   worst %9.1f us   (%d runs)\n", what, us[us.size() / 2], us.back(), runs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir sheets;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QFileInfo(GameKeeper::defaultFile()).absolutePath() + QStringLiteral("/bench");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/Quirlo.state");

    test::FakeUi ui;
    Random rng(1);
    Bitmap box(500, 333), timbox(77, 20), digits(143, 20);
    test::RealGames real(ui, rng, box, timbox, digits, test::writeRealSheets(sheets));
    PlayCycle &c = real.cycle;
    c.setLevel(2, 4);
    c.setSetting(2, 5);
    c.setLevel(3, 10);
    QString why;
    if (!c.start(0, &why))
        return 1;
    std::mt19937 gen(5);
    for (int g = 0; g < kGames; ++g) {
        c.SelectGame(g);
        real.playRandomly(g, 100, gen);
    }

    GameKeeper keeper(file);
    keeper.restore(c);
    measure("interface thread: one save handed to the writer", 500, [&] { keeper.changed(0, PlayWatcher::Change::Move); });
    keeper.flush();
    const QByteArray bytes = readRegularFile(file, 1 << 24).bytes;
    std::printf("state file: %lld bytes\n", static_cast<long long>(bytes.size()));
    measure("writer thread: one atomic write (fsync file + folder)", 100,
            [&] { writeAtomically(file, bytes); });
    measure("start-up: the file read and parsed", 200, [&] {
        GameKeeper k(file);
        k.read();
    });
    QFile::remove(file);
    QDir().rmdir(folder);
    return 0;
}
