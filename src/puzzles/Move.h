#pragma once
// One press as the player makes it: which press target and which button.
// Targets are numbered as the puzzle's rules number them (DUREV: the clicked
// dial 0..8; ZEDUZI: the ring 0..2; RODE: the plate; RAZID: the ring).
namespace quirlo {

struct Move {
    int target = -1;
    int button = 0;   // 0 left, 1 right
    friend bool operator==(const Move &, const Move &) = default;
};

// The press that takes a move back: same target, other button.
constexpr Move inverse(Move m) { return {m.target, 1 - m.button}; }

} // namespace quirlo
