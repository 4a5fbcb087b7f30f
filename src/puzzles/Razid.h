#pragma once
// RAZID, game 3: coloured discs on up to 36 places round a centre. A press on
// the hot spot between the discs of a small ring glides them one place along
// it, the left button counter-clockwise, the right one clockwise, until the
// board looks like the pattern beside it.
#include "puzzles/PuzzleServices.h"
#include "puzzles/RazidRules.h"

namespace quirlo {

class Razid final : public Puzzle {
public:
    explicit Razid(PuzzleServices &shell);

    void PuzzleSetUp() override;
    void PuzzleNewShuffle() override;
    void PuzzleChangeLevel(int button) override;
    void PuzzlePaint() override;
    void PuzzleMouseDown(int x, int y, int button) override;
    void playMove(Move m) override;   // a playable ring of the level
    void PuzzleRestart() override;
    QSize sheetSize() const override;
    PuzzleState saveState() const override;
    bool restoreState(const PuzzleState &s, std::span<const Move> done, std::span<const Move> undone) override;

    std::int32_t level() const override { return rmode; }
    // Forced into 1..10; the board stays as it is until the next set-up.
    void setLevel(std::int32_t level) override;

    const razid::Game &game() const { return game_; }
    razid::Game &game() { return game_; }

    // Glides the discs of `ring` one place along it in four frames, each shown
    // at once and followed by Delay(40); the board itself is not changed.
    // Needs the clean copy a paint leaves in WorkBitmap.
    void AnimateTurn(int ring, bool forward);

    // The level, 1..10. Only a level change (and the shell's loading) sets it.
    std::int32_t rmode = 1;

private:
    // Composes the disc on `place` over the clean copy and shows its square.
    void DrawDisc(int place);
    // Mask AND, then the face of `code` OR, into `target` at (x, y).
    void PutDisc(Bitmap &target, int x, int y, razid::DiscCode code) const;

    razid::Game game_;
    razid::Game dealt_;   // what the last set-up dealt, for a restart
};

} // namespace quirlo
