#!/usr/bin/env python3
"""Writes src/methods/needle_table.cpp: the crossing threshold of every angle
draw of the needle throws.

Usage: python3 tools/generate/needle_table.py src/methods/needle_table.cpp
       python3 tools/generate/needle_table.py --check FILE
  --check makes the table in memory and compares it with FILE byte for
  byte; it exits with 1 if they differ.

For the angle draw k (r1 = k / 32768, exact in single precision) the
threshold is floor(h * 32768), where h is the needle's reach as the program
stores it:

  degrees = RN53(RN64(r1 * 180))
  pi      = RN53(RN64(4 * RN64(atan 1)))
  radians = RN53(RN64(RN64(degrees / 180) * pi))
  h       = RN53(RN64(RN64(RN64(sin radians) * 1.0) * 0.5))

RN64 rounds to a 64-bit significand and RN53 to a double, both to nearest
with ties to even; every one of them is carried out exactly on fractions.
The two values that are not rational, pi / 4 and the sines, are summed in
decimal at PRECISION digits (pi by Machin's formula, the sine by its Taylor
series from the exact double argument), which is within ERROR of the true
value; the script stops if the interval of ERROR around one of them holds a
boundary between two 64-bit roundings, where the rounding would be
uncertain.

A distance draw d crosses for the angle draw k exactly when d <= T(k), since
d / 32768 (times D / 2 = 1) is exact. The script checks the table against
the known throws from seed 0: 3 crossings in 10 throws, 304 in 1000.
"""

import decimal
import sys
from fractions import Fraction

from generated import write_or_check

VALUES = 32768  # draws are k / 32768
PRECISION = 80
# Each sine is a sum of under 50 terms of at most 6 in size, every term and
# partial sum rounded to PRECISION digits, from an exact argument: the error
# is far below 10^-70. pi / 4 is likewise.
ERROR = Fraction(1, 10**60)
PER_LINE = 11
COMMAND = ("python3 tools/generate/needle_table.py "
           "src/methods/needle_table.cpp")


def rounded(value, bits):
    """The Fraction `value` rounded to `bits` significant bits, to nearest
    with ties to even (no exponent limits: every value here is a normal
    double)."""
    if value == 0:
        return Fraction(0)
    numerator = abs(value.numerator)
    denominator = value.denominator
    # At first |value| * 2^scale lies in [2^(bits-2), 2^bits); the loop
    # moves it into [2^(bits-1), 2^bits).
    scale = (bits - 1 - numerator.bit_length()
             + denominator.bit_length())
    while True:
        if scale >= 0:
            whole, rest = divmod(numerator << scale, denominator)
            divisor = denominator
        else:
            divisor = denominator << -scale
            whole, rest = divmod(numerator, divisor)
        if whole >= 1 << (bits - 1):
            break
        scale += 1
    twice = 2 * rest
    if twice > divisor or (twice == divisor and whole % 2 == 1):
        whole += 1
    if value < 0:
        whole = -whole
    if scale >= 0:
        return Fraction(whole, 1 << scale)
    return Fraction(whole << -scale)


def rn64(value):
    return rounded(value, 64)


def rn53(value):
    return rounded(value, 53)


def certain_rn64(approximation, what):
    """RN64 of the number that the Decimal `approximation` is within ERROR
    of; stops unless every value of that interval rounds alike."""
    centre = Fraction(approximation)
    low = rn64(centre - ERROR)
    high = rn64(centre + ERROR)
    if low != high:
        raise SystemExit(f"needle_table: the 64-bit rounding of {what} "
                         f"is uncertain ({approximation})")
    return low


def arctan_inverse(n):
    """arctan(1 / n) for an integer n > 1, in the current decimal context."""
    x = decimal.Decimal(1) / n
    x2 = x * x
    power = x
    total = x
    k = 1
    tiny = decimal.Decimal(10) ** -(PRECISION + 5)
    while power > tiny:
        power *= x2
        term = power / (2 * k + 1)
        total += -term if k % 2 == 1 else term
        k += 1
    return total


def sine(x):
    """sin x for a Decimal 0 <= x <= 4, in the current decimal context."""
    x2 = x * x
    term = x
    total = x
    n = 1
    tiny = decimal.Decimal(10) ** -(PRECISION + 5)
    # Past the first two terms they shrink, so the remainder is below the
    # last term added.
    while abs(term) > tiny:
        term = -term * x2 / ((n + 1) * (n + 2))
        total += term
        n += 2
    return total


def thresholds():
    decimal.getcontext().prec = PRECISION
    quarter_pi = 4 * arctan_inverse(5) - arctan_inverse(239)
    pi = rn53(rn64(4 * certain_rn64(quarter_pi, "atan 1")))
    assert float(pi) == 3.141592653589793
    table = []
    for k in range(VALUES):
        r1 = Fraction(k, VALUES)
        degrees = rn53(rn64(r1 * 180))
        radians = rn53(rn64(rn64(degrees / 180) * pi))
        if radians == 0:
            sin = Fraction(0)
        else:
            # A double converts to Decimal exactly.
            sin = certain_rn64(sine(decimal.Decimal(float(radians))),
                               f"sin {float(radians)!r} (k = {k})")
        h = rn53(rn64(rn64(sin * 1) * Fraction(1, 2)))
        table.append((h * VALUES).numerator // (h * VALUES).denominator)
    return table


def crossings(table, seed, throws):
    state = seed
    count = 0
    for _ in range(throws):
        draws = []
        for _ in range(2):
            state = (state * 214013 + 2531011) % 2**32
            draws.append((state >> 16) & 0x7FFF)
        angle, distance = draws
        count += distance <= table[angle]
    return count


def check(table):
    half = VALUES // 2
    assert table[0] == 0  # along the lines: crosses only on a line
    assert table[half] == half  # at 90 degrees the reach is exactly 0.5
    # The sine rises to 90 degrees and falls after, and every rounding keeps
    # the order.
    assert all(a <= b for a, b in zip(table[:half], table[1:half + 1]))
    assert all(a >= b for a, b in zip(table[half:], table[half + 1:]))
    assert crossings(table, 0, 10) == 3
    assert crossings(table, 0, 1000) == 304


def source(table):
    lines = [
        "// Generated by tools/generate/needle_table.py; do not edit. "
        "Written by",
        f"//   {COMMAND}",
        '#include "methods/monte_carlo.h"',
        "",
        "namespace torvex {",
        "",
        "// Entry k is the largest distance draw that crosses a line for the "
        "angle",
        f"// draw k, {PER_LINE} entries to a line from entry 0.",
        "constexpr std::array<std::uint16_t, kRandomValues> kNeedleThresholds"
        " = {",
    ]
    for start in range(0, len(table), PER_LINE):
        row = table[start:start + PER_LINE]
        # Left-aligned columns, as clang-format lays out a long list.
        lines.append("    " + "".join(f"{t},".ljust(7) for t in row).rstrip())
    lines += ["};", "", "}  // namespace torvex", ""]
    return "\n".join(lines)


def make():
    table = thresholds()
    check(table)
    return source(table)


if __name__ == "__main__":
    sys.exit(write_or_check(
        "needle_table.py",
        "Writes the needles' crossing thresholds as C++ source.", make))
