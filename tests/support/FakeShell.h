#pragma once
// A recording stand-in for the shell, for puzzle tests: it keeps every call a
// puzzle makes, holds one game's status and clock, answers random draws from
// a script (then from a seeded generator) and owns in-memory bitmaps.
//
// Like the real solved routine, PuzzleSolved sets the status to 3 unless it is
// 3 already; unlike it, it plays no fanfare and opens no dialog, so `effects`
// holds only what the puzzle itself asked for.
#include "platform/graphics/Bitmap.h"
#include "puzzles/PuzzleServices.h"

#include <QRect>
#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace quirlo::test {

// Answers random(k) from `script` first, then from a seeded generator, and
// records every k asked for. A scripted answer outside 0..k-1 is a broken
// test and stops the run.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::uint32_t seed = 12345) : gen_(seed) {}

    int random(int k) override
    {
        calls.push_back(k);
        if (k <= 0)
            return 0;
        if (!script.empty()) {
            const int r = script.front();
            script.pop_front();
            if (r < 0 || r >= k)
                qFatal("ScriptedRandom: scripted answer %d for random(%d)", r, k);
            return r;
        }
        return static_cast<int>(gen_() % static_cast<std::uint32_t>(k));
    }

    void reseed(std::uint32_t seed) { gen_.seed(seed); }

    std::deque<int> script;  // answers still to give, in order
    std::vector<int> calls;  // the k of every draw so far

private:
    std::mt19937 gen_;
};

class FakeShell final : public PuzzleServices {
public:
    explicit FakeShell(int sheetWidth = 812, int sheetHeight = 333)
        : sheet(sheetWidth, sheetHeight), work(666, 333, PixelBytes::Three), area(500, 333)   // work as the game's
    {
        area.setChangeHook([this](const QRect &r) { areaChanges.push_back(r); });
    }

    void PlayEffect(int effect) override { effects.push_back(effect); }
    void Delay(std::uint32_t ms) override
    {
        delayTotal += ms;
        ++delayCalls;
    }
    void PuzzleSolved() override
    {
        ++solvedCalls;
        if (gameStatus != gsSolved)
            gameStatus = gsSolved;
    }
    void timboxPaint() override { ++timboxPaints; }
    void OptionBtnMouseDown(int button) override { optionButtons.push_back(button); }

    std::uint8_t status() const override { return gameStatus; }
    void setStatus(std::uint8_t s) override { gameStatus = s; }
    std::int32_t clock() const override { return gameClock; }
    void addClock(std::int32_t units) override { gameClock += units; }

    RandomSource &random() override { return rng; }
    const Bitmap &SpriteSheet() const override { return sheet; }
    Bitmap &StampableSheet() override { return sheet; }
    Bitmap &WorkBitmap() override { return work; }
    Bitmap &box() override { return area; }

    // Forgets the recorded calls; state (status, clock, bitmaps) stays.
    void clearRecords()
    {
        effects.clear();
        optionButtons.clear();
        areaChanges.clear();
        rng.calls.clear();
        solvedCalls = 0;
        timboxPaints = 0;
        delayTotal = 0;
        delayCalls = 0;
    }

    std::vector<int> effects;
    std::vector<int> optionButtons;
    std::vector<QRect> areaChanges;  // every rectangle written on the playing area
    int solvedCalls = 0;
    int timboxPaints = 0;
    std::uint64_t delayTotal = 0;    // milliseconds asked for in all
    int delayCalls = 0;

    std::uint8_t gameStatus = gsShuffled;
    std::int32_t gameClock = 0;

    ScriptedRandom rng;
    Bitmap sheet;
    Bitmap work;
    Bitmap area;
};

} // namespace quirlo::test
