#pragma once
// The file of the games in progress: every running game's deal, clock,
// turns and marks, and the game the player was in. Plain text of our own,
// versioned, in blocks that each end with a checksum of their own lines, so
// a damaged or cut-off block costs only its own game.
#include "puzzles/PuzzleState.h"
#include "shell/play/DealMarks.h"
#include "shell/play/PlayCycle.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <optional>

namespace quirlo {

struct KeptGame {
    PuzzleState puzzle;
    std::uint8_t status = gsRunning;
    std::int32_t clock = 0;
    std::vector<Move> done;
    std::vector<Move> undone;   // the latest undone last
    DealMarks marks;
};

struct KeptGames {
    std::optional<int> current;   // the game the player was in
    std::array<std::optional<KeptGame>, kGames> games;
};

// What a read gives: the blocks that were sound, and why others were not.
struct KeptRead {
    KeptGames kept;
    QStringList problems;   // one per refused block or file; empty when all was well
};

constexpr int kKeptVersion = 1;
// For the messages about a game.
inline const char *const kGameNames[kGames] = {"DUREV", "ZEDUZI", "RODE", "RAZID"};

QByteArray writeKept(const KeptGames &games);
// Never trusts the bytes: another version drops the whole file; a block
// that is damaged, cut short, doubled or holds values no game can have
// drops that block alone. Whether the puzzle's rules can reach a deal is
// theirs to say (Puzzle::restoreState).
KeptRead readKept(const QByteArray &bytes);

} // namespace quirlo
