// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cfenv>
#include <cstdint>
#include <limits>

namespace konchoida {

// All intermediate results are x87 80-bit extended reals.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the arithmetic needs the x87 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<Extended>::is_iec559);

// Keeps the compiler from moving floating-point work across a status-flag access.
template <class T> inline void floatFence(T &value)
{
    asm volatile("" : "+m"(value) : : "memory");
}

// Watches the floating-point status flags over a stretch of arithmetic: the constructor clears
// them, check() raises the first of invalid operation, division by zero and overflow as the
// matching EMathError. Underflow and inexact results are not errors.
class FloatFlags
{
public:
    FloatFlags() { std::feclearexcept(FE_ALL_EXCEPT); }
    void check() const;
};

// Rounds an extended value to the nearest double and stores it in dst. Infinity is stored as
// it is; a finite value too large for a double raises EOverflow and leaves dst unchanged.
void storeReal(double &dst, Extended value);

// Truncates toward zero to a signed 64-bit integer; raises EInvalidOp for a NaN or a value
// whose truncation lies outside the signed 64-bit range.
std::int64_t truncToInt64(Extended value);

} // namespace konchoida
