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

private:
    std::vector<Move> done_;
    std::vector<Move> undone_;   // the latest undone last
};

} // namespace quirlo
