#pragma once
// Hints: the next press of a solution from the board the player sees. The
// solver runs on a worker thread with a time limit, so asking never waits;
// the solution is kept while the player follows it, and a press off its path
// makes the next question solve again. No widget: the window draws the
// answer and plays it as the player's own press.
#include "puzzles/DinkerRules.h"
#include "puzzles/DurevRules.h"
#include "puzzles/Move.h"
#include "puzzles/RazidRules.h"
#include "puzzles/ZeduziRules.h"
#include "solvers/Solvers.h"

#include <QObject>
#include <QPoint>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

namespace quirlo {

class Puzzle;

// What a solver needs of a puzzle: its board and level, copied.
struct HintBoard {
    std::variant<durev::Board, zeduzi::Board, rode::Board, razid::Game> board;
    int level = 1;

    bool operator==(const HintBoard &o) const;
    // The board of a puzzle, nothing for a puzzle the hints do not know.
    static std::optional<HintBoard> of(const Puzzle &puzzle);
    // The board after `move`, turned as the puzzle's own press turns it.
    HintBoard after(Move move) const;
    bool solved() const;
    // A point on the playing area where a press makes `move` (for playing a hint).
    QPoint pressPoint(Move move) const;
    // The puzzle's solver on this board (blocks; run it on a worker).
    solvers::Solution solve(const solvers::Limit &limit) const;
};

class Hints final : public QObject {
    Q_OBJECT
public:
    enum class State {
        Thinking,     // a solver works on this board; ready() follows
        Ready,        // move is the next press
        NoneInTime,   // the solver found nothing within its limit
        Solved,       // nothing left to do
    };
    struct Answer {
        State state = State::Thinking;
        Move move;
        int remaining = 0;   // presses left on the path, this one included
    };

    // Nothing is solved or built before the first question: a game without
    // hints spends no time or memory on them. The solvers' tables are made by
    // the first solve that needs them (ZEDUZI's thirteen colours take about a
    // second, once a run).
    explicit Hints(std::chrono::milliseconds limit = std::chrono::seconds(5), QObject *parent = nullptr);
    ~Hints() override;

    // The next press from `board`; never waits. Thinking starts the solver
    // (or lets the one for this board go on), and ready() tells when asking
    // again answers. NoneInTime is said once; asking again tries again.
    Answer request(const HintBoard &board);
    // Forgets the solution and calls off a running solver (new deal, switch).
    void clear();

signals:
    // A solver finished (found or not); ask again for the answer.
    void ready();

private:
    struct Job {
        HintBoard board;
        std::atomic<bool> cancel{false};
        std::vector<Move> moves;
        bool found = false;
    };
    void startJob(const HintBoard &board);
    void stopJob();
    void takeResult(const std::shared_ptr<Job> &job);

    std::chrono::milliseconds limit_;
    std::shared_ptr<Job> job_;
    std::thread worker_;
    // The kept solution: path_[i] is the board before moves_[i].
    std::vector<HintBoard> path_;
    std::vector<Move> moves_;
    std::optional<HintBoard> failed_;
};

} // namespace quirlo
