#pragma once
// What is known of a deal beyond its board: kept with the game in progress
// and written to the record of play. A new deal (shuffle, level or colour
// change, a game's first set-up) starts with fresh marks; a restart keeps
// them, since it plays the same deal.
#include <cstdint>

namespace quirlo {

struct DealMarks {
    bool helped = false;   // a hint was used: the solve earns no place in the list
};

} // namespace quirlo
