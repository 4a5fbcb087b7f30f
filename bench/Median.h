#pragma once
// Times a piece of work many times and reports the median, which shrugs off
// the odd run that the scheduler or a page fault spoils.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace quirlo::bench {

template <typename Work>
double medianMicros(int runs, Work &&work)
{
    std::vector<double> us;
    us.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::nth_element(us.begin(), us.begin() + runs / 2, us.end());
    return us[runs / 2];
}

inline void report(const char *what, double micros)
{
    std::printf("%-48s %10.1f us\n", what, micros);
}

} // namespace quirlo::bench
