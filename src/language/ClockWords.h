#pragma once
// The clock counts fifths of a second, and shows the bare count. These words
// say what a count means, for the tooltips of the time display and the list.
#include <QString>
#include <cstdint>

namespace quirlo {

// "1:09.8" for 349 (German "1:09,8"): minutes, seconds and the tenth.
QString clockAsMinutes(std::int32_t fifths, bool german);
// Two lines: the time in minutes and seconds, and the count in fifths of a
// second with its seconds.
QString clockInWords(std::int32_t fifths, bool german);

} // namespace quirlo
