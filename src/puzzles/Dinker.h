#pragma once
// RODE, game 2: a honeycomb of hexagonal plates with six buttons each. A
// click turns a plate by one sixth, the left button counter-clockwise, the
// right one clockwise, until facing buttons match across every shared edge.
#include "puzzles/DinkerRules.h"
#include "puzzles/PuzzleServices.h"

namespace quirlo {

class Dinker final : public Puzzle {
public:
    explicit Dinker(PuzzleServices &shell);

    void PuzzleSetUp() override;
    void PuzzleNewShuffle() override;
    void PuzzleChangeLevel(int button) override;
    void PuzzlePaint() override;
    void PuzzleMouseDown(int x, int y, int button) override;
    void playMove(Move m) override;   // the plate, 1..plate count
    void PuzzleRestart() override;
    QSize sheetSize() const override;
    PuzzleState saveState() const override;
    bool restoreState(const PuzzleState &s, std::span<const Move> done, std::span<const Move> undone) override;

    std::int32_t level() const override { return dmode; }
    void setLevel(std::int32_t level) override;        // forced into 1..4
    std::int32_t setting() const override { return pmode; }
    void setSetting(std::int32_t colours) override;    // forced into 1..5

    const rode::Board &board() const { return board_; }
    void setBoard(const rode::Board &board) { board_ = board; }
    const rode::Palette &palette() const { return palette_; }

    void Shuffle();
    // The animated turns: counter-clockwise (left button) and clockwise.
    void TurnLeft(int plate);
    void TurnRight(int plate);
    // Composes plate p in frame b off-screen and copies it to the playing
    // area in one 75 x 75 block.
    void DrawPlate(int plate, int frame);
    // The colour plaque's studs: the kinds in play (palette slots 0..pmode),
    // each its button picture halved, so colour and mark read as on the board.
    void DrawKindsInPlay();

    std::int32_t dmode = 1;   // level: 10, 14, 18 or 22 plates
    std::int32_t pmode = 3;   // colours in play - 1

private:
    void clockStep();

    rode::Board board_{};
    rode::Palette palette_{};
    rode::Board dealt_{};            // what the last shuffle dealt, for a restart
    rode::Palette dealtPalette_{};
    Bitmap scratch_{rode::kSquare, rode::kSquare};
};

} // namespace quirlo
