#include "besttimes/Chiffre.h"

#include <cmath>
#include <cstdlib>

namespace quirlo {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kAlphabetSize = 62;

// Pi with a 64-bit mantissa, as the FPU loads it: round(pi * 2^62).
constexpr std::uint64_t kPi64 = 0xC90FDAA22168C235ull;
constexpr int kPiScale = 62;

// Just enough of an unsigned 128-bit integer for the steps below; written out
// so that compilers without __int128 give the same results.
struct U128 {
    std::uint64_t hi = 0, lo = 0;
};

U128 shl(U128 a, int n)
{
    if (n == 0)
        return a;
    if (n >= 64)
        return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

U128 shr(U128 a, int n)
{
    if (n == 0)
        return a;
    if (n >= 64)
        return {0, a.hi >> (n - 64)};
    return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

U128 add(U128 a, U128 b)
{
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

U128 mulSmall(std::uint64_t a, std::uint32_t b)
{
    const std::uint64_t low = (a & 0xffffffffu) * b;
    const std::uint64_t high = (a >> 32) * b;
    return add({0, low}, shl({0, high}, 32));
}

int bitLength(U128 a)
{
    int n = 0;
    if (a.hi) {
        for (std::uint64_t h = a.hi; h; h >>= 1)
            ++n;
        return n + 64;
    }
    for (std::uint64_t l = a.lo; l; l >>= 1)
        ++n;
    return n;
}

bool bitAt(U128 a, int i)
{
    return ((i >= 64 ? a.hi >> (i - 64) : a.lo >> i) & 1u) != 0;
}

bool anyBelow(U128 a, int i) // any of bits 0 .. i-1 set
{
    if (i <= 0)
        return false;
    if (i >= 64)
        return a.lo != 0 || (i > 64 && (a.hi & (~0ull >> (128 - i))) != 0);
    return (a.lo & (~0ull >> (64 - i))) != 0;
}

// `a` rounded to `bits` significant bits, to nearest with ties to even, at
// the same scale (the dropped bits come back as zeros).
U128 roundToBits(U128 a, int bits)
{
    const int drop = bitLength(a) - bits;
    if (drop <= 0)
        return a;
    U128 q = shr(a, drop);
    if (bitAt(a, drop - 1) && (anyBelow(a, drop - 1) || (q.lo & 1u)))
        q = add(q, {0, 1});
    return shl(q, drop);
}

// a * 2^exp2 for an `a` of at most 53 significant bits: exact.
double toDouble(U128 a, int exp2)
{
    return std::ldexp(std::ldexp(static_cast<double>(a.hi), 64) + static_cast<double>(a.lo), exp2);
}

// An extended-precision result assigned to a double: two roundings.
double extendedToDouble(U128 exact, int exp2)
{
    return toDouble(roundToBits(roundToBits(exact, 64), 53), exp2);
}

// |key| / pi: the quotient bits by long division, 72 of them, the rest
// folded into a sticky bit so that rounding to 64 bits sees it.
double startValue(std::int32_t key)
{
    const std::uint64_t k = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(key)));
    if (k == 0)
        return 0.0;
    std::uint64_t r = k; // k < pi64: no integer part
    U128 q;
    int t = 0;
    while (bitLength(q) < 72) {
        const bool carry = (r >> 63) != 0;
        r <<= 1;
        const bool bit = carry || r >= kPi64;
        if (bit)
            r -= kPi64;
        q = shl(q, 1);
        q.lo |= bit ? 1u : 0u;
        ++t;
    }
    q.lo |= r != 0 ? 1u : 0u;
    // q / 2^t approximates k / pi64 = k * 2^-62 / pi.
    return extendedToDouble(q, kPiScale - t);
}

} // namespace

std::vector<int> chiffreShifts(std::int32_t key, int count)
{
    std::vector<int> shifts;
    shifts.reserve(count > 0 ? count : 0);
    double x = startValue(key);
    for (int i = 0; i < count; ++i) {
        const double f = x - std::trunc(x); // exact
        // x never drops below 2^-2 after the start, so f is a whole number
        // of 2^-62 and fits 62 bits.
        const std::uint64_t F = static_cast<std::uint64_t>(std::ldexp(f, kPiScale));
        // 62 * f needs 58 bits: exact in the extended format, so truncate exactly.
        int s = static_cast<int>(shr(mulSmall(F, 62), kPiScale).lo);
        if (key < 0)
            s = -s;
        shifts.push_back(s);
        // 997 * f is exact too (63 bits); the sum with pi is the one rounded step.
        x = extendedToDouble(add(mulSmall(F, 997), {0, kPi64}), -kPiScale);
    }
    return shifts;
}

QString Chiffre(const QString &text, std::int32_t key)
{
    QString out = text;
    const std::vector<int> shifts = chiffreShifts(key, static_cast<int>(text.size()));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        int p = -1;
        if (c >= u'A' && c <= u'Z')
            p = c - u'A';
        else if (c >= u'a' && c <= u'z')
            p = 26 + (c - u'a');
        else if (c >= u'0' && c <= u'9')
            p = 52 + (c - u'0');
        if (p < 0)
            continue;
        const int q = ((p + shifts[static_cast<size_t>(i)]) % kAlphabetSize + kAlphabetSize) % kAlphabetSize;
        out[i] = QChar(kAlphabet[q]);
    }
    return out;
}

} // namespace quirlo
