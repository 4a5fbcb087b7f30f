#pragma once
// What happens to the deals, for what keeps play beyond the window: the game
// in progress and the record of play. Called on the interface thread, each
// right after its change unless it says otherwise; a watcher reads what it
// needs from the play cycle and must not change it.
//
// A press reaches a watcher as played(Move) after the puzzle has played it:
// a press that solves the board calls solved() first (inside the press),
// then played(Move).
namespace quirlo {

class PlayWatcher {
public:
    enum class Change {
        Move,      // a press of the player's own (or a hint's)
        Undo,
        Redo,
        Restart,   // the same deal again, clock 0
        Switch,    // another game became current; no deal ends
        SetUp,     // a game's first deal of the run
        Dealt,     // a new deal: shuffle, level or colour change
    };
    virtual ~PlayWatcher() = default;
    virtual void changed(int game, Change change) = 0;
    // Before a new deal replaces the board of `game` (the player said Yes, or
    // nothing ran): the old deal's status, clock and history are still there.
    virtual void dealEnding(int /*game*/) {}
    // The board was solved; before the solved message and the best-times list.
    virtual void solved(int /*game*/) {}
};

} // namespace quirlo
