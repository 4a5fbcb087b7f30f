#!/usr/bin/env python3
"""Reference vectors for the best-times entry scrambling (src/besttimes/Chiffre).

Worked out with exact rationals, independently of the C++ code: pi to 100
digits, every extended step rounded to a 64-bit mantissa (round to nearest,
ties to even), every assignment to x rounded on to a 53-bit double.

    python3 tools/chiffre_vectors.py          # prints the table rows of tests/besttimes
"""
from fractions import Fraction
import math

PI = Fraction("3.14159265358979323846264338327950288419716939937510"
              "58209749445923078164062862089986280348253421170679")
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
KEY = 52817


def round_bits(v: Fraction, bits: int) -> Fraction:
    """v rounded to `bits` significant bits, nearest, ties to even."""
    if v == 0:
        return v
    sign = -1 if v < 0 else 1
    v = abs(v)
    e = math.floor(math.log2(v.numerator) - math.log2(v.denominator))
    # fix e exactly: 2^e <= v < 2^(e+1)
    while Fraction(2) ** e > v:
        e -= 1
    while Fraction(2) ** (e + 1) <= v:
        e += 1
    scale = Fraction(2) ** (bits - 1 - e)
    scaled = v * scale
    n = scaled.numerator // scaled.denominator
    rest = scaled - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * Fraction(n) / scale


def ext(v):       # the 64-bit mantissa of an extended step
    return round_bits(v, 64)


def dbl(v):       # an assignment to a double
    return round_bits(v, 53)


PI64 = ext(PI)


def trunc(v: Fraction) -> int:
    return math.trunc(v)


def shifts(key: int, n: int):
    x = dbl(ext(abs(Fraction(key) / PI64)))
    out = []
    for _ in range(n):
        f = x - trunc(x)
        x = f
        s = trunc(ext(62 * f))
        if key < 0:
            s = -s
        x = dbl(ext(ext(997 * f) + PI64))
        out.append(s)
    return out


def chiffre(text: str, key: int) -> str:
    out = []
    for ch, s in zip(text, shifts(key, len(text))):
        p = ALPHABET.find(ch)
        out.append(ALPHABET[(p + s) % 62] if p >= 0 and len(ch) == 1 else ch)
    return "".join(out)


def c_string(s: str) -> str:
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


PLAINS = [
    "0,Mr. Brain",
    "",
    "A",
    "0",
    "1234,Anna",
    "2147483647,Zz9",
    "37,Jürgen, der Große",
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
    "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
]


if __name__ == "__main__":
    assert chiffre("0,Mr. Brain", KEY) == "A,Ez. qb3ZI", chiffre("0,Mr. Brain", KEY)
    for plain in PLAINS:
        print(f"    {{{c_string(plain)}, {c_string(chiffre(plain, KEY))}}},")
    # The first shifts and where x starts, for anyone checking by hand.
    print("// shifts:", shifts(KEY, 12))
    print("// x0 =", float(dbl(ext(Fraction(KEY) / PI64))).hex())
    # A long text: position 255 (the last one a stored text keeps).
    print("// shift 254:", shifts(KEY, 255)[254])
    # Other keys, for the division at the start (small and large quotients).
    for key in (1, 7, -2147483648, 2147483647):
        print(f"// key {key}:", shifts(key, 8))
