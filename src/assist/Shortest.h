#pragma once
// The shortest solution of each deal, for the record of play: the board a
// deal starts from is kept, and at the deal's first move a solver works out
// its shortest length on a worker thread. Nothing is solved at start or for
// a deal never touched, a move never waits, and a deal that ends first is
// simply recorded without it. Only a solver that proves its answer shortest
// counts (DUREV, ZEDUZI, RODE, and RAZID where it can search).
#include "assist/Hints.h"
#include "shell/play/PlayCycle.h"

#include <QObject>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace quirlo {

class ShortestSolution final : public QObject, public PlayWatcher {
    Q_OBJECT
public:
    explicit ShortestSolution(PlayCycle &cycle, std::chrono::milliseconds limit = std::chrono::seconds(20),
                              QObject *parent = nullptr);
    ~ShortestSolution() override;

    void changed(int game, Change change) override;

signals:
    // The shortest length of the deal of `game` is in its marks.
    void found(int game);

private:
    struct Job {
        int game = 0;
        std::uint32_t deal = 0;
        HintBoard board;
        std::atomic<bool> cancel{false};
        int length = -1;
    };
    void start(std::shared_ptr<Job> job);
    void finished(const std::shared_ptr<Job> &job);

    PlayCycle &cycle_;
    std::chrono::milliseconds limit_;
    std::array<std::optional<HintBoard>, kGames> dealt_;   // until the deal's first move
    std::shared_ptr<Job> running_;
    std::shared_ptr<Job> waiting_;
    std::thread worker_;
};

} // namespace quirlo
