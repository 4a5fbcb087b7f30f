// The record of play: how long writing one finished deal takes (each in its
// own transaction, as play writes it), median and worst, and how long the
// statistics window takes to open on 100,000 deals: read, figured and
// painted once. Usage: bench_record [deals, default 100000] (other arguments
// are ignored). Runs offscreen; needs no display.
#include "Median.h"
#include "record/PlayRecord.h"
#include "record/StatsWindow.h"
#include "record/TimePlot.h"
#include "resources/Resources.h"

#include <QApplication>
#include <ctime>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

using namespace quirlo;
using Clock = std::chrono::steady_clock;

namespace {

DealRecord deal(int i)
{
    DealRecord r;
    r.finishedMs = 1'600'000'000'000LL + i * 90'000LL;
    r.puzzle = i % 4;
    r.level = 1 + (i / 4) % 3;
    r.colours = r.puzzle == 2 ? 3 : 0;
    r.deal = static_cast<std::uint32_t>(1 + (i * 2654435761u) % kMaxDealNumber);
    r.solved = i % 6 != 0;
    r.clock = 150 + (i * 7919) % 900;
    r.moves = 20 + i % 30;
    r.shortest = r.puzzle == 3 ? -1 : 15;
    r.counted = r.solved && i % 9 != 0;
    r.kind = QString::fromLatin1(r.counted || !r.solved ? "counted" : "helped");
    return r;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// This thread's CPU time: on a busy machine the wall clock also counts the waits for a core.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int total = 100000;
    if (argc > 1 && std::atoi(argv[1]) > 0)
        total = std::atoi(argv[1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zintar/Quirlo.db"));

    // As play writes: the first record opens (and makes) the file.
    std::vector<double> each, eachCpu;
    {
        RecordStore store(path);
        const auto t0 = Clock::now();
        store.append(deal(0));
        std::printf("%-48s %10.3f ms\n", "first record (makes the file)", ms(Clock::now() - t0));
        for (int i = 1; i < 2000; ++i) {
            const auto t = Clock::now();
            const double c = cpuMs();
            if (!store.append(deal(i))) {
                std::fprintf(stderr, "append failed: %s\n", qPrintable(store.error()));
                return 1;
            }
            each.push_back(ms(Clock::now() - t));
            eachCpu.push_back(cpuMs() - c);
        }
    }
    std::sort(each.begin(), each.end());
    std::printf("%-48s %10.3f ms\n", "one record, median of 1999", each[each.size() / 2]);
    std::printf("%-48s %10.3f ms\n", "one record, 99th percentile", each[each.size() * 99 / 100]);
    std::printf("%-48s %10.3f ms\n", "one record, worst", each.back());
    std::sort(eachCpu.begin(), eachCpu.end());
    std::printf("%-48s %10.3f ms\n", "one record, CPU time, median", eachCpu[eachCpu.size() / 2]);
    std::printf("%-48s %10.3f ms\n", "one record, CPU time, worst", eachCpu.back());

    // The rest of the history, as years of play leave it.
    {
        RecordStore store(path);
        for (int i = 2000; i < total; ++i)
            store.append(deal(i));
    }

    // A later run opens the statistics on it: a fresh store, as the window finds it.
    double worst = 0;
    std::vector<double> opens, cpu;
    for (int run = 0; run < 5; ++run) {
        Bitmap box(500, 333), timbox(77, 20);
        Random source(1);
        struct NoUi : ShellUi {
            void setTimerEnabled(bool) override {}
            bool askGiveUp() override { return true; }
            void showPause() override {}
            void showSolved() override {}
            void showBestTimes(const QString &, std::int32_t) override {}
            void openHelp(const QString &) override {}
            void playEffect(int) override {}
            void delay(std::uint32_t) override {}
            void gameSelected() override {}
            void sheetLoadFailed(const QString &) override {}
        } ui;
        PlayCycle cycle(ui, source, box, timbox, box, QString());
        RecordStore store(path);
        PlayRecord record(cycle, store);
        const auto t0 = Clock::now();
        const double c0 = cpuMs();
        StatsWindow w(nullptr, record, store, [](int, int) { return 300; });
        w.load({0, 1, 0});
        w.show();
        w.grab();
        const double took = ms(Clock::now() - t0);
        cpu.push_back(cpuMs() - c0);
        opens.push_back(took);
        worst = std::max(worst, took);
    }
    std::sort(opens.begin(), opens.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-48s %10.1f ms\n", "statistics window, CPU time, median of 5", cpu[2]);
    std::printf("%-48s %10.1f ms\n", "statistics window on the deals, median of 5", opens[2]);
    std::printf("%-48s %10.1f ms\n", "statistics window, worst of 5", worst);
    std::printf("deals in the record: %d\n", total);
    return 0;
}
