// RAZID's drawing: one full paint and one animated turn (four frames, the
// waits left out) at level 1 (18 discs) and level 5 (36 discs), on the real
// sheet. Usage: bench_razid <data-dir>
#include "Median.h"
#include "puzzles/Razid.h"
#include "support/FakeShell.h"

#include <QString>
#include <cstdio>

using namespace quirlo;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_razid <data-dir>\n");
        return 2;
    }
    test::FakeShell shell(616, 333);
    QString why;
    if (!shell.sheet.loadBmp(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/b4.bmp"), &why)) {
        std::fprintf(stderr, "bench_razid: %s\n", qPrintable(why));
        return 1;
    }
    shell.area.setChangeHook({});   // the screen's share is the paint box's, not ours
    Razid razid(shell);
    constexpr int kRuns = 2000;
    for (const int level : {1, 5}) {
        razid.setLevel(level);
        razid.PuzzleSetUp();
        razid.PuzzlePaint();
        const double paint = bench::medianMicros(kRuns, [&] { razid.PuzzlePaint(); });
        // Ring 1 at the centre's right: four discs in either layout; left and
        // right in turn, so the board never drifts.
        int button = mbLeft;
        const double turn = bench::medianMicros(kRuns, [&] {
            razid.PuzzleMouseDown(170 + 54, 167, button);
            button = button == mbLeft ? mbRight : mbLeft;
        });
        char what[64];
        std::snprintf(what, sizeof what, "level %d: full paint", level);
        bench::report(what, paint);
        std::snprintf(what, sizeof what, "level %d: one turn, 4 frames, no waits", level);
        bench::report(what, turn);
    }
    return 0;
}
