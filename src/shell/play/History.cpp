/*
 * Keeps turns on two stacks: undo moves the latest done turn onto the undone stack, redo moves it
 * back, and recording a new turn empties the undone stack.
 */
#include "shell/play/History.h"

namespace quirlo {

void History::record(Move m)
{
    done_.push_back(m);
    undone_.clear();
}

std::optional<Move> History::undo()
{
    if (done_.empty())
        return std::nullopt;
    const Move m = done_.back();
    done_.pop_back();
    undone_.push_back(m);
    return m;
}

std::optional<Move> History::redo()
{
    if (undone_.empty())
        return std::nullopt;
    const Move m = undone_.back();
    undone_.pop_back();
    done_.push_back(m);
    return m;
}

void History::clear()
{
    done_.clear();
    undone_.clear();
}

} // namespace quirlo
