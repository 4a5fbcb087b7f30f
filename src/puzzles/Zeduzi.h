#pragma once
// ZEDUZI, game 1: thirteen balls in three interlocking rings. A click inside
// a ring rolls its six balls one seat on, anticlockwise with the left button,
// clockwise with any other; every ball on the platform of its colour wins.
#include "puzzles/PuzzleServices.h"
#include "puzzles/ZeduziRules.h"

namespace quirlo {

class Zeduzi final : public Puzzle {
public:
    explicit Zeduzi(PuzzleServices &shell);

    void PuzzleSetUp() override;
    void PuzzleNewShuffle() override;
    void PuzzleChangeLevel(int button) override;
    void PuzzlePaint() override;
    void PuzzleMouseDown(int x, int y, int button) override;
    void playMove(Move m) override;   // the ring, 0..2
    void PuzzleRestart() override;
    QSize sheetSize() const override;
    PuzzleState saveState() const override;
    bool restoreState(const PuzzleState &s, std::span<const Move> done, std::span<const Move> undone) override;

    std::int32_t level() const override { return hmode; }
    // Forced into 1..4; the board stays as it is until the next shuffle.
    void setLevel(std::int32_t level) override;

    const zeduzi::Board &board() const { return board_; }
    void setBoard(const zeduzi::Board &board) { board_ = board; }

    void Shuffle();
    // The animation of one turn of `ring`; the board itself is not changed.
    void Roll(int ring, bool clockwise);
    // Composes the ball on seat i in WorkBitmap and shows its 23 x 23 square.
    void DrawBall(int i);

    // The level, 1..4. Only a level change (and the shell's loading) sets it.
    std::int32_t hmode = 1;

private:
    zeduzi::Board board_ = zeduzi::solvedBoard(1);
    zeduzi::Board dealt_ = board_;   // what the last shuffle dealt, for a restart
};

} // namespace quirlo
