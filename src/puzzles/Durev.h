#pragma once
// DUREV, game 0: nine dials whose pointers must all point up. A click turns
// the dials the level's turn table names; the left button forward, the right
// one backward.
#include "puzzles/DurevRules.h"
#include "puzzles/PuzzleServices.h"

namespace quirlo {

class Durev final : public Puzzle {
public:
    explicit Durev(PuzzleServices &shell);

    void PuzzleSetUp() override;
    void PuzzleNewShuffle() override;
    void PuzzleChangeLevel(int button) override;
    void PuzzlePaint() override;
    void PuzzleMouseDown(int x, int y, int button) override;
    void playMove(Move m) override;   // the clicked durev, 0..8
    void PuzzleRestart() override;
    QSize sheetSize() const override;
    PuzzleState saveState() const override;
    bool restoreState(const PuzzleState &s, std::span<const Move> done, std::span<const Move> undone) override;

    std::int32_t level() const override { return gmode; }
    // Forced into 1..9; the board stays as it is until the next shuffle.
    void setLevel(std::int32_t level) override;

    const durev::Board &board() const { return board_; }
    void setBoard(const durev::Board &board) { board_ = board; }

    // Turns the gloggs a click on `clicked` moves; with `redraw` each one is
    // drawn right after it moved.
    void Turn(int clicked, bool forward, bool redraw);
    void Shuffle();
    // Composes durev i in WorkBitmap and copies it to the playing area in one block.
    void DrawDurev(int i);

    // The level, 1..9. Only a level change (and the shell's loading) sets it.
    std::int32_t gmode = 1;

private:
    durev::Board board_ = durev::solvedBoard();
    durev::Board dealt_ = board_;   // what the last shuffle dealt, for a restart
};

} // namespace quirlo
