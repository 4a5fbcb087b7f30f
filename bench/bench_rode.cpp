// RODE's drawing: one full paint at level 4 and one turn's four frames
// without the waits, median of many runs, on the real sheet when given.
// Usage: bench_rode [data-dir]
#include "Median.h"
#include "puzzles/Dinker.h"
#include "support/FakeShell.h"

#include <QString>
#include <cstdio>

using namespace quirlo;

int main(int argc, char **argv)
{
    test::FakeShell shell(682, 375);
    if (argc > 1) {
        QString why;
        if (!shell.sheet.loadBmp(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/b3.bmp"), &why)) {
            std::fprintf(stderr, "bench_rode: %s\n", qPrintable(why));
            return 1;
        }
    }
    Dinker rode(shell);
    rode.setLevel(4);
    rode.setSetting(5);
    rode.PuzzleSetUp();
    rode.PuzzlePaint();

    bench::report("RODE paint, level 4 (22 plates)", bench::medianMicros(400, [&] {
        shell.clearRecords();
        rode.PuzzlePaint();
    }));
    // Plate 6 has all six neighbours; alternate directions so the board stays put.
    bool left = true;
    bench::report("RODE turn drawing (4 frames, no waits)", bench::medianMicros(2000, [&] {
        shell.clearRecords();
        if (left)
            rode.TurnLeft(6);
        else
            rode.TurnRight(6);
        left = !left;
    }));
    bench::report("RODE one plate in one frame", bench::medianMicros(4000, [&] { rode.DrawPlate(6, 2); }));
    return 0;
}
