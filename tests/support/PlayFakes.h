#pragma once
// A fake window and puzzle for the play cycle, and the four real puzzles
// behind one, pressed where a player presses.
#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "shell/play/PlayCycle.h"

#include <QFile>
#include <QImage>
#include <QPoint>
#include <QTemporaryDir>
#include <QStringList>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace quirlo::test {

// Four sheets in `dir` large enough for every region the puzzles read; the
// folder with its slash, for a play cycle.
inline QString writeRealSheets(const QTemporaryDir &dir)
{
    for (int g = 0; g < kGames; ++g) {
        const QString path = dir.filePath(PlayCycle::sheetFileName(g));
        if (QFile::exists(path))
            continue;
        QImage img(812, 496, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb(x % 251, y % 241, (x + y + 40 * g) % 256 | 1));
        if (!img.save(path, "BMP"))
            qFatal("cannot write %s", qPrintable(path));
    }
    return dir.path() + QLatin1Char('/');
}

struct FakeUi : ShellUi {
    bool timerOn = true;
    int timerStops = 0;
    bool giveUpAnswer = true;
    int giveUpAsked = 0, pauses = 0, solvedShown = 0, selected = 0;
    std::vector<int> effects;
    std::vector<std::pair<QString, int>> bestTimes;
    QStringList helpTopics, failures;
    // Lets a test see what the clock timer did while a dialog was up.
    std::function<void()> duringDialog;

    void setTimerEnabled(bool on) override
    {
        if (!on)
            ++timerStops;
        timerOn = on;
    }
    bool askGiveUp() override
    {
        ++giveUpAsked;
        if (duringDialog)
            duringDialog();
        return giveUpAnswer;
    }
    void showPause() override
    {
        ++pauses;
        if (duringDialog)
            duringDialog();
    }
    void showSolved() override { ++solvedShown; }
    void showBestTimes(const QString &key, std::int32_t time) override { bestTimes.emplace_back(key, time); }
    void openHelp(const QString &topic) override { helpTopics << topic; }
    void playEffect(int e) override { effects.push_back(e); }
    void delay(std::uint32_t) override {}
    void gameSelected() override { ++selected; }
    void sheetLoadFailed(const QString &m) override { failures << m; }
};

// A puzzle that only records what the shell asks of it.
struct FakePuzzle : Puzzle {
    using Puzzle::Puzzle;
    int setUps = 0, shuffles = 0, paints = 0;
    std::vector<int> levelButtons;
    std::vector<QPoint> presses;
    int lvl = 1;
    int position = 0;   // stands for the board
    bool solveOnNextPress = false;

    void PuzzleSetUp() override { ++setUps; position = 100 + setUps; }
    void PuzzleNewShuffle() override { ++shuffles; position = 200 + shuffles; }
    void PuzzleChangeLevel(int button) override
    {
        levelButtons.push_back(button);
        if (button == 0)
            lvl = lvl % 9 + 1;
        else if (button == 1)
            lvl = lvl == 1 ? 9 : lvl - 1;
        PuzzleNewShuffle();
    }
    void PuzzlePaint() override { ++paints; }
    void PuzzleMouseDown(int x, int y, int) override
    {
        presses.emplace_back(x, y);
        ++position;
        if (shell_.status() == gsShuffled)
            shell_.setStatus(gsRunning);
        if (solveOnNextPress)
            shell_.PuzzleSolved();
    }
    std::int32_t level() const override { return lvl; }
    void setLevel(std::int32_t l) override { lvl = l; }
};

// The four real puzzles behind one play cycle, pressed where a player presses.
struct RealGames {
    PlayCycle cycle;
    RealGames(ShellUi &ui, RandomSource &rng, Bitmap &box, Bitmap &timbox, const Bitmap &digits, const QString &dir)
        : cycle(ui, rng, box, timbox, digits, dir)
    {
        cycle.setPuzzle(0, std::make_unique<Durev>(cycle));
        cycle.setPuzzle(1, std::make_unique<Zeduzi>(cycle));
        cycle.setPuzzle(2, std::make_unique<Dinker>(cycle));
        cycle.setPuzzle(3, std::make_unique<Razid>(cycle));
    }

    // The board of a game, flattened for comparing.
    std::vector<int> board(int game) const
    {
        Puzzle *p = cycle.puzzle(game);
        switch (game) {
        case 0: { const auto &b = static_cast<Durev *>(p)->board(); return {b.begin(), b.end()}; }
        case 1: { const auto &b = static_cast<Zeduzi *>(p)->board(); return {b.begin(), b.end()}; }
        case 2: {
            std::vector<int> v;
            for (const auto &plate : static_cast<Dinker *>(p)->board())
                v.insert(v.end(), plate.begin(), plate.end());
            return v;
        }
        default: { const auto &b = static_cast<Razid *>(p)->game().board; return {b.begin(), b.end()}; }
        }
    }

    // Where a press turns target t of the current level.
    static QPoint pressPoint(int game, int t)
    {
        switch (game) {
        case 0: return {durev::dialX(t) + 39, durev::dialY(t) + 39};
        case 1: return {zeduzi::kRingTable[t].hit.x + 50, zeduzi::kRingTable[t].hit.y + 50};
        case 2: return {rode::kPlateTable[t].x + 37, rode::kPlateTable[t].y + 37};
        default: return {razid::kCentreX + razid::kRingTable[t].hot.dx, razid::kCentreY + razid::kRingTable[t].hot.dy};
        }
    }
    std::vector<int> targets(int game) const
    {
        const int level = cycle.level(game);
        std::vector<int> t;
        if (game == 0 || game == 1)
            for (int i = 0; i < (game == 0 ? durev::kGloggs : zeduzi::kRings); ++i)
                t.push_back(i);
        else if (game == 2)
            for (int p = 1; p <= rode::plateCount(level); ++p)
                t.push_back(p);
        else
            for (const int r : razid::playableRings(level))
                t.push_back(r);
        return t;
    }

    // A player's random presses: turns with either button, the middle button
    // (a turn in ZEDUZI only) and misses, which the history must not take in.
    void playRandomly(int game, int presses, std::mt19937 &gen)
    {
        const std::vector<int> t = targets(game);
        for (int i = 0; i < presses; ++i) {
            if (gen() % 8 == 0) {
                cycle.boxMouseDown(0, 1, 1);   // a miss in every puzzle
                continue;
            }
            const QPoint at = pressPoint(game, t[gen() % t.size()]);
            cycle.boxMouseDown(static_cast<int>(gen() % 3), at.x(), at.y());
        }
    }
};


} // namespace quirlo::test
