// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "softextended.h"

#include <cstdint>

// The oracle both back ends of the extended arithmetic are held against: GNU MPFR computes
// each operation exactly and rounds it once, at precision 64 and in the x87's exponent range
// with its subnormals, and says which of the x87's flags it raises. It shares no code with
// either back end.
namespace konchoida::mpfroracle {

struct Result
{
    X87Bits bits;
    unsigned flags = 0; // SoftExtended::kInvalid, kZeroDivide, kOverflow
    bool operator==(const Result &) const = default;
};

Result sum(X87Bits x, X87Bits y);
Result difference(X87Bits x, X87Bits y);
Result product(X87Bits x, X87Bits y);
Result quotient(X87Bits x, X87Bits y);
Result squareRoot(X87Bits x);
Result widened(double value);
Result widened(std::int64_t value);
// 10^k rounded to nearest.
Result powerOfTen(int k);

// The store to a double: rounded once, subnormals included; an infinity and the overflow flag
// for a finite value beyond the double range.
struct Stored
{
    std::uint64_t bits = 0; // of the double
    unsigned flags = 0;
    bool operator==(const Stored &) const = default;
};
Stored stored(X87Bits x);

// The truncation toward zero to a signed 64-bit integer: the indefinite INT64_MIN and the
// invalid flag for a NaN or a value that does not fit.
struct Truncated
{
    std::int64_t value = 0;
    unsigned flags = 0;
    bool operator==(const Truncated &) const = default;
};
Truncated truncated(X87Bits x);

// The ordering of two values: -1, 0, 1, or 2 for unordered.
int compared(X87Bits x, X87Bits y);

} // namespace konchoida::mpfroracle
