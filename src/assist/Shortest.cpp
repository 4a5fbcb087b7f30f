/*
 * Watches the play cycle. On a set-up or a deal it keeps a copy of that game's board and cancels
 * running or waiting work for the game; at the deal's first move the copy becomes a Job solved on
 * a single worker thread. The worker posts its result back to this object's thread, where
 * finished() joins it, stores the length in the deal's marks and starts the one waiting job.
 */
#include "assist/Shortest.h"

#include <QMetaObject>

namespace quirlo {

ShortestSolution::ShortestSolution(PlayCycle &cycle, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent), cycle_(cycle), limit_(limit)
{
    cycle_.addWatcher(this);
}

ShortestSolution::~ShortestSolution()
{
    cycle_.removeWatcher(this);
    // Cancelling before the join makes the destructor wait only until the solver sees the flag,
    // not its whole time limit.
    if (running_)
        running_->cancel.store(true);
    if (worker_.joinable())
        worker_.join();
}

void ShortestSolution::changed(int game, Change change)
{
    if (change == Change::SetUp || change == Change::Dealt) {
        // A copy of the board, nothing more, until the deal is played.
        const Puzzle *p = cycle_.puzzle(game);
        dealt_[game] = p ? HintBoard::of(*p) : std::nullopt;
        if (running_ && running_->game == game)
            running_->cancel.store(true);
        if (waiting_ && waiting_->game == game)
            waiting_.reset();
        return;
    }
    // Only a move on a deal that has a kept board and no shortest length yet starts work;
    // resetting dealt_ makes later moves skip it.
    if (change != Change::Move || !dealt_[game] || cycle_.marks(game).shortest >= 0)
        return;
    auto job = std::make_shared<Job>();
    job->game = game;
    job->deal = cycle_.marks(game).deal;
    job->board = *dealt_[game];
    dealt_[game].reset();
    // One worker at a time; a later deal waits for it rather than the player.
    if (running_)
        waiting_ = std::move(job);
    else
        start(std::move(job));
}

void ShortestSolution::start(std::shared_ptr<Job> job)
{
    running_ = job;
    const auto limit = limit_;
    // The thread holds the job by shared_ptr, so the Job outlives a reset of running_ or a
    // replaced waiting_.
    worker_ = std::thread([this, job, limit] {
        const solvers::Solution s = job->board.solve(solvers::Limit::within(limit, &job->cancel));
        if (s.outcome == solvers::Outcome::Solved && s.shortest)
            job->length = static_cast<int>(s.moves.size());
        QMetaObject::invokeMethod(this, [this, job] { finished(job); }, Qt::QueuedConnection);
    });
}

void ShortestSolution::finished(const std::shared_ptr<Job> &job)
{
    if (worker_.joinable())
        worker_.join();   // it has just ended
    running_.reset();
    DealMarks &m = cycle_.marks(job->game);
    // Kept only if not cancelled, proved shortest and still the same deal, so a result for a
    // replaced deal is dropped.
    if (!job->cancel.load() && job->length >= 0 && m.deal == job->deal) {
        m.shortest = job->length;
        emit found(job->game);
    }
    if (waiting_)
        start(std::exchange(waiting_, nullptr));
}

} // namespace quirlo
