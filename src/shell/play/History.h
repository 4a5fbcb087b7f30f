#pragma once
// The turns of one deal, for undo and redo. It holds moves only; playing
// them back is the puzzle's business, so nothing here knows a board.
#include "puzzles/Move.h"

#include <optional>
#include <vector>

namespace quirlo {

class History {
public:
    // A turn of the player's own: it ends every redo.
    void record(Move m);
    // The turn to take back (the caller plays its inverse), or none.
    std::optional<Move> undo();
    // The turn to play again, or none.
    std::optional<Move> redo();
    void clear();

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

    // Both lists as they stand, to keep a game beyond the run, and back:
    // the turns done, oldest first, and those undone, the latest undone last.
    const std::vector<Move> &done() const { return done_; }
    const std::vector<Move> &undone() const { return undone_; }
    void assign(std::vector<Move> done, std::vector<Move> undone)
    {
        done_ = std::move(done);
        undone_ = std::move(undone);
    }

private:
    std::vector<Move> done_;
    std::vector<Move> undone_;   // the latest undone last
};

} // namespace quirlo
