#pragma once
// What a puzzle sees of the shell: the services it calls back, its own status
// and clock, the random source and the bitmaps it draws with. Nothing here
// needs a widget, so every puzzle runs against a recording fake in tests.
#include "platform/graphics/Bitmap.h"
#include "platform/system/Random.h"
#include "puzzles/Move.h"
#include "puzzles/PuzzleState.h"
#include <QSize>
#include <cstdint>

namespace quirlo {

enum GameStatusValue : std::uint8_t {
    gsShuffled = 0,  // set up and shuffled, not yet touched
    gsRunning = 1,   // the player has moved; the clock runs
    gsNotSetUp = 2,  // not set up in this run
    gsSolved = 3,    // solved; the clock stands
};

enum MouseButton : int { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

class PuzzleServices {
public:
    virtual ~PuzzleServices() = default;

    virtual void PlayEffect(int effect) = 0;          // 1..5
    virtual void Delay(std::uint32_t ms) = 0;          // blocks; handles no events
    virtual void PuzzleSolved() = 0;
    virtual void timboxPaint() = 0;
    virtual void OptionBtnMouseDown(int button) = 0;  // a press in the level zone

    // The GameStatus and GameClock entries of the current game.
    virtual std::uint8_t status() const = 0;
    virtual void setStatus(std::uint8_t status) = 0;
    virtual std::int32_t clock() const = 0;
    virtual void addClock(std::int32_t units) = 0;

    virtual RandomSource &random() = 0;
    virtual const Bitmap &SpriteSheet() const = 0;
    // The same sheet, for a puzzle that stamps its level's tiles into it. The
    // shell loads the file afresh at every switch to the puzzle, so a stamp
    // never outlives the visit.
    virtual Bitmap &StampableSheet() = 0;
    virtual Bitmap &WorkBitmap() = 0;
    virtual Bitmap &box() = 0;                         // the 500 x 333 playing area

    // A press turned something (after the turn and its solved check). Presses
    // that turn nothing report nothing; a played move (undo, redo) neither.
    virtual void moveMade(Move) {}
};

// The five operations the shell calls on the current puzzle.
class Puzzle {
public:
    explicit Puzzle(PuzzleServices &shell) : shell_(shell) {}
    virtual ~Puzzle() = default;

    virtual void PuzzleSetUp() = 0;                    // shuffle; draws nothing
    virtual void PuzzleNewShuffle() = 0;               // shuffle, then paint
    virtual void PuzzleChangeLevel(int button) = 0;    // change level, shuffle, paint
    virtual void PuzzlePaint() = 0;                    // full redraw of the playing area
    virtual void PuzzleMouseDown(int x, int y, int button) = 0;

    // The level the best-times list ranks by; the shell loads and saves it.
    virtual std::int32_t level() const = 0;
    virtual void setLevel(std::int32_t level) = 0;
    // A second stored choice beside the level (RODE's number of colours); the
    // shell hands it over at start and takes it back when saving. Puzzles
    // without one keep these defaults.
    virtual std::int32_t setting() const { return 0; }
    virtual void setSetting(std::int32_t) {}
    // The least size of the puzzle's picture file: every region the puzzle
    // reads lies inside it. The shell refuses a smaller file.
    virtual QSize sheetSize() const { return {}; }

    // Plays a move exactly as the player's own press of it would: the same
    // animation, sound, clock steps, status change and solved check. A target
    // the level has not is ignored.
    virtual void playMove(Move) {}
    // Back to the board the last shuffle dealt, then a full paint.
    virtual void PuzzleRestart() {}

    // The whole deal, to keep the game beyond the run (PuzzleState.h).
    virtual PuzzleState saveState() const { return {}; }
    // Takes a kept deal back with the turns played since it was dealt and
    // those undone: false, and nothing changed, when its rules cannot reach
    // it (numbers out of range, a board no turn makes, turns the level has
    // not, or `done` not leading from the dealt board to the current one).
    // Draws nothing and draws no random number; the shell paints later.
    virtual bool restoreState(const PuzzleState &, std::span<const Move> /*done*/, std::span<const Move> /*undone*/)
    {
        return false;
    }

protected:
    PuzzleServices &shell_;
};

} // namespace quirlo
