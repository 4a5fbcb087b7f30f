// ZEDUZI's drawing cost on the real sheet: one full paint, and one roll's ten
// frames with the waits left out (the fake shell's Delay returns at once).
// Usage: bench_zeduzi <data-dir>
#include "Median.h"
#include "puzzles/Zeduzi.h"
#include "support/FakeShell.h"

#include <QString>
#include <cstdio>

using namespace quirlo;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_zeduzi <data-dir>\n");
        return 2;
    }
    test::FakeShell shell(545, 496);
    QString why;
    if (!shell.sheet.loadBmp(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/b2.bmp"), &why)) {
        std::fprintf(stderr, "bench_zeduzi: %s\n", qPrintable(why));
        return 1;
    }
    shell.area.setChangeHook({});   // measure the drawing, not the fake's bookkeeping
    Zeduzi game(shell);
    game.setLevel(4);
    game.PuzzleSetUp();

    bench::report("paint (stamp, board, level picture, 13 balls)",
                  bench::medianMicros(2000, [&] { game.PuzzlePaint(); }));
    int n = 0;
    bench::report("roll of one ring, 10 frames, no waits", bench::medianMicros(2000, [&] {
                      const int ring = n % 3;
                      game.Roll(ring, (n++ / 3) % 2 == 0);
                      shell.effects.clear();
                  }));
    return 0;
}
