#pragma once
// The scrambling of stored best-times entries: a keyed shift of the 62
// characters A-Z, a-z, 0-9; every other character stays where it is. The
// shifts depend only on the key and the position in the text, so the
// negative key undoes the positive one.
//
// The shift sequence comes from a chaotic recurrence that the stored lists
// were made with on an x87 (64-bit mantissa) and that differs from plain
// double arithmetic after some thirty characters. It is reproduced here in
// exact integer arithmetic, so every platform and compiler reads the same
// lists (long double is 64, 80 or 128 bits depending on the target).
#include <QString>
#include <cstdint>
#include <vector>

namespace quirlo {

constexpr std::int32_t kChiffreKey = 52817;

// Scrambles with a positive key, unscrambles with its negative. Works on
// UTF-16 code units; the result has the length of the input.
QString Chiffre(const QString &text, std::int32_t key);

// The first `count` shifts for `key` (negated for a negative key), 0..61 in size.
std::vector<int> chiffreShifts(std::int32_t key, int count);

} // namespace quirlo
