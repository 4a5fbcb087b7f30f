/*
 * Wraps each puzzle's board in one variant, so the hint code can compare, advance, test and solve
 * boards without knowing the game; each operation dispatches to the game's own rules or solver.
 * Hints runs one solver job at a time on worker_. The job posts its result back to the object's
 * own thread, where takeResult turns the move list into path_, the board before each move. request
 * answers from that path while the player's board stays on it, and starts a new job otherwise.
 */
#include "assist/Hints.h"

#include "assist/PressMap.h"
#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "solvers/Solvers.h"

#include <QMetaObject>

namespace quirlo {

bool HintBoard::operator==(const HintBoard &o) const
{
    // Boards of different games or levels never match.
    if (level != o.level || board.index() != o.board.index())
        return false;
    if (const auto *g = std::get_if<razid::Game>(&board)) {
        // The random level's pattern is part of the deal.
        const auto &h = std::get<razid::Game>(o.board);
        return g->board == h.board && razid::pattern(*g, level) == razid::pattern(h, level);
    }
    return std::visit(
        [&](const auto &b) {
            using B = std::decay_t<decltype(b)>;
            // Razid boards returned above and never get here.
            if constexpr (std::is_same_v<B, razid::Game>)
                return false;
            else
                return b == std::get<B>(o.board);
        },
        board);
}

std::optional<HintBoard> HintBoard::of(const Puzzle &puzzle)
{
    // Each known puzzle type fills its game's alternative; Dinker puzzles give a rode::Board. Any
    // other puzzle gives nothing, and HintControl then gives no hint.
    if (const auto *p = dynamic_cast<const Durev *>(&puzzle))
        return HintBoard{p->board(), p->level()};
    if (const auto *p = dynamic_cast<const Zeduzi *>(&puzzle))
        return HintBoard{p->board(), p->level()};
    if (const auto *p = dynamic_cast<const Dinker *>(&puzzle))
        return HintBoard{p->board(), p->level()};
    if (const auto *p = dynamic_cast<const Razid *>(&puzzle))
        return HintBoard{p->game(), p->level()};
    return std::nullopt;
}

HintBoard HintBoard::after(Move m) const
{
    // Works on a copy; the board this is called on stays as it was.
    HintBoard next = *this;
    std::visit(
        [&](auto &b) {
            using B = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<B, durev::Board>)
                durev::turn(b, level, m.target, m.button == 0);
            else if constexpr (std::is_same_v<B, zeduzi::Board>)
                zeduzi::turn(b, m.target, m.button != 0);
            else if constexpr (std::is_same_v<B, rode::Board>) {
                // A target outside 1 to kPlates leaves the Rode board unchanged; button 0 passes 0
                // to rotate and any other button passes 1.
                if (m.target >= 1 && m.target <= rode::kPlates)
                    rode::rotate(b[m.target], m.button == 0 ? 0 : 1);
            } else if (m.button == 1)
                razid::turnForward(b.board, m.target);
            else
                razid::turnBackward(b.board, m.target);
        },
        next.board);
    return next;
}

bool HintBoard::solved() const
{
    return std::visit(
        [&](const auto &b) {
            using B = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<B, durev::Board>)
                return durev::isSolved(b);
            else if constexpr (std::is_same_v<B, zeduzi::Board>)
                return zeduzi::isSolved(b, level);
            else if constexpr (std::is_same_v<B, rode::Board>)
                return rode::isSolved(b, level);
            else
                return razid::isSolved(b, level);
        },
        board);
}

QPoint HintBoard::pressPoint(Move m) const
{
    // The variant's alternatives stand in game order, so its index is the game.
    const auto targets = pressTargets(int(board.index()), level);
    const PressTarget *t = findTarget(targets, m.target);
    // Gives (-1, -1), outside the playing area, when no target has the move's id.
    return t ? t->spot : QPoint(-1, -1);
}

solvers::Solution HintBoard::solve(const solvers::Limit &limit) const
{
    const HintBoard &b = *this;
    return std::visit(
        [&](const auto &board) {
            using B = std::decay_t<decltype(board)>;
            if constexpr (std::is_same_v<B, durev::Board>)
                return solvers::solveDurev(board, b.level, limit);
            else if constexpr (std::is_same_v<B, zeduzi::Board>)
                return solvers::solveZeduzi(board, b.level, limit);
            else if constexpr (std::is_same_v<B, rode::Board>)
                return solvers::solveRode(board, b.level, limit);
            else
                return solvers::solveRazid(board, b.level, limit);
        },
        b.board);
}

Hints::Hints(std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent), limit_(limit)
{
}

Hints::~Hints()
{
    stopJob();
}

Hints::Answer Hints::request(const HintBoard &board)
{
    // A solved board answers Solved before any kept path or job is looked at.
    if (board.solved())
        return {State::Solved, {}, 0};
    // Any board on the kept path answers from it: with five moves and the board equal to path_[2],
    // the answer is moves_[2] with 3 presses remaining.
    for (std::size_t i = 0; i < moves_.size(); ++i)
        if (path_[i] == board)
            return {State::Ready, moves_[i], int(moves_.size() - i)};
    // The failure is reported once and then forgotten, so the next request for the same board
    // starts the solver again.
    if (failed_ && *failed_ == board) {
        failed_.reset();
        return {State::NoneInTime, {}, 0};
    }
    // A job already working on this board is left running; any other job is replaced.
    if (!job_ || !(job_->board == board))
        startJob(board);
    return {State::Thinking, {}, 0};
}

void Hints::clear()
{
    stopJob();
    path_.clear();
    moves_.clear();
    failed_.reset();
}

void Hints::startJob(const HintBoard &board)
{
    // The previous worker is joined first: assigning to a std::thread that is still joinable would
    // terminate the program.
    stopJob();
    auto job = std::make_shared<Job>();
    job->board = board;
    job_ = job;
    const auto limit = limit_;
    // The worker holds its own reference to the job, so the job outlives job_ being reset or
    // replaced.
    worker_ = std::thread([this, job, limit] {
        const solvers::Solution s = job->board.solve(solvers::Limit::within(limit, &job->cancel));
        // A cancelled job posts nothing back.
        if (job->cancel.load())
            return;
        job->found = s.outcome == solvers::Outcome::Solved;
        job->moves = s.moves;
        // Back on the thread the hints live on; a job called off meanwhile is dropped there.
        QMetaObject::invokeMethod(this, [this, job] { takeResult(job); }, Qt::QueuedConnection);
    });
}

void Hints::stopJob()
{
    // The flag reaches the solver through its Limit; the join below then waits for the worker to
    // return.
    if (job_)
        job_->cancel.store(true);
    if (worker_.joinable())
        worker_.join();
    job_.reset();
}

void Hints::takeResult(const std::shared_ptr<Job> &job)
{
    // A job that is no longer job_ was stopped or replaced after it posted, and its result is
    // dropped.
    if (job != job_)
        return;
    // The worker has posted and is ending; joining it frees worker_ for the next startJob.
    if (worker_.joinable())
        worker_.join();
    job_.reset();
    if (job->found) {
        moves_ = job->moves;
        path_.clear();
        HintBoard b = job->board;
        // Replays the moves from the solved board, so path_[i] holds the board before moves_[i].
        for (const Move m : moves_) {
            path_.push_back(b);
            b = b.after(m);
        }
    } else {
        // On failure, any earlier path stays; only failed_ is set.
        failed_ = job->board;
    }
    // Emitted on both outcomes; the listener asks again to learn which one it was.
    emit ready();
}

} // namespace quirlo
