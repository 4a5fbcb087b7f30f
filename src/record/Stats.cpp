/*
 * Derives per-game statistics from records in the order they were written: counts, solve runs,
 * move totals against the shortest, and the best, median and recent mean of counted solve times.
 * computeStats groups records by GameKey in a std::map and returns the groups in the map's key
 * order. runningMedian gives a median over a sliding window of counted solves.
 */
#include "record/Stats.h"

#include <QString>
#include <algorithm>
#include <map>

namespace quirlo {

namespace {

std::int32_t medianOf(std::vector<std::int32_t> v)
{
    if (v.empty())
        return -1;
    // For even sizes, nth_element puts the upper middle at mid with only smaller-or-equal values
    // before it, so their maximum is the lower middle. For example, {4,1,3,2} gives 3 and 2, then
    // (2+3)/2 = 2 in integer division.
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    if (v.size() % 2)
        return *mid;
    const std::int32_t upper = *mid;
    const std::int32_t lower = *std::max_element(v.begin(), mid);
    return (lower + upper) / 2;
}

} // namespace

std::vector<GameStats> computeStats(const std::vector<DealRecord> &records)
{
    std::map<GameKey, GameStats> byKey;
    for (const DealRecord &r : records) {
        // Colours split only puzzle 2's games; for the other puzzles the key's colours are 0.
        const GameKey key{r.puzzle, r.level, r.puzzle == 2 ? r.colours : 0};
        GameStats &s = byKey[key];
        s.key = key;
        ++s.played;
        s.hints += r.hints;
        if (!r.solved) {
            // A give-up ends the current run of solves.
            s.currentRun = 0;
            continue;
        }
        ++s.solved;
        s.longestRun = std::max(s.longestRun, ++s.currentRun);
        s.solves.push_back({r.finishedMs, r.clock, r.counted});
        // Only solves with a known, non-zero shortest enter the move comparison.
        if (r.shortest > 0) {
            ++s.compared;
            s.moves += r.moves;
            s.shortest += r.shortest;
        }
    }
    std::vector<GameStats> out;
    out.reserve(byKey.size());
    for (auto &[key, s] : byKey) {
        std::vector<std::int32_t> times;
        for (const SolvePoint &p : s.solves)
            if (p.counted)
                times.push_back(p.clock);
        if (!times.empty()) {
            s.best = *std::min_element(times.begin(), times.end());
            // Takes the last ten counted times in record order, or all of them when there are
            // fewer.
            const std::size_t from = times.size() > 10 ? times.size() - 10 : 0;
            double sum = 0;
            for (std::size_t i = from; i < times.size(); ++i)
                sum += times[i];
            s.lastTenMean = sum / double(times.size() - from);
            s.median = medianOf(std::move(times));
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<std::int32_t> runningMedian(const std::vector<SolvePoint> &solves, int window)
{
    std::vector<std::int32_t> out(solves.size(), -1);
    std::vector<std::int32_t> last;
    for (std::size_t i = 0; i < solves.size(); ++i) {
        if (!solves[i].counted)
            continue;
        last.push_back(solves[i].clock);
        // The window keeps the newest counted times. Uncounted solves keep -1 in out and do not
        // enter the window.
        if (static_cast<int>(last.size()) > window)
            last.erase(last.begin());
        out[i] = medianOf(last);
    }
    return out;
}

QString secondsText(std::int32_t clock)
{
    // Converts fifths of a second to seconds with one decimal, so 12 gives "2.4".
    return QString::number(clock / 5.0, 'f', 1);
}

} // namespace quirlo
