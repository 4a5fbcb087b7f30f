#pragma once
// What is known of a deal beyond its board: kept with the game in progress
// and written to the record of play. A new deal (shuffle, level or colour
// change, a game's first set-up, a typed number) starts with fresh marks; a
// restart keeps them, since it plays the same deal. The play cycle counts
// them; nothing else does.
#include <cstdint>

namespace quirlo {

struct DealMarks {
    std::uint32_t deal = 0;          // the deal's number (platform/system/Random.h)
    bool typed = false;              // the player typed the number in
    bool helped = false;             // a hint was used
    bool restartedAfterMove = false; // a restart came after the deal's first move
    bool resumed = false;            // carried over from an earlier run
    std::int32_t restarts = 0;
    std::int32_t hints = 0;
    std::int32_t moves = 0;          // presses and redos, over all tries of the deal
    std::int32_t undos = 0;
    std::int32_t shortest = -1;      // the shortest solution's length; -1 while unknown
};

// Whether a solve may enter the best-times list, and if not, why. A solve
// counts only from the board the game dealt, played through without a hint
// or a restart after its first move: a known solution replayed wins nothing.
enum class Fairness { Counted, Typed, Restarted, Helped };

inline Fairness fairness(const DealMarks &m)
{
    if (m.typed)
        return Fairness::Typed;
    if (m.restartedAfterMove)
        return Fairness::Restarted;
    if (m.helped)
        return Fairness::Helped;
    return Fairness::Counted;
}

// The word the record keeps for it.
inline const char *fairnessWord(Fairness f)
{
    switch (f) {
    case Fairness::Typed: return "typed";
    case Fairness::Restarted: return "restarted";
    case Fairness::Helped: return "helped";
    case Fairness::Counted: break;
    }
    return "counted";
}

} // namespace quirlo
