// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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

// Watches the x87 status flags over a stretch of extended arithmetic: the constructor clears
// them, check() raises the first of invalid operation, division by zero and overflow as the
// matching EMathError. Underflow and inexact results are not errors. The status word is
// cleared and read in place: all checked work is x87 work, and going through the C library's
// fenv functions, which also handle the SSE unit, costs several times the arithmetic.
class FloatFlags
{
public:
    FloatFlags() { asm volatile("fnclex" : : : "memory"); }
    void check() const
    {
        std::uint16_t status;
        asm volatile("fnstsw %0" : "=am"(status) : : "memory");
        if (status & (kInvalid | kZeroDivide | kOverflow)) [[unlikely]]
            raise(status);
    }

private:
    // The exception bits of the x87 status word.
    static constexpr std::uint16_t kInvalid = 0x01;
    static constexpr std::uint16_t kZeroDivide = 0x04;
    static constexpr std::uint16_t kOverflow = 0x08;
    [[noreturn]] static void raise(std::uint16_t status);
};

// Rounds an extended value to the nearest double and stores it in dst. Infinity is stored as
// it is; a finite value too large for a double raises EOverflow and leaves dst unchanged.
void storeReal(double &dst, Extended value);

// Truncates toward zero to a signed 64-bit integer; raises EInvalidOp for a NaN or a value
// whose truncation lies outside the signed 64-bit range.
std::int64_t truncToInt64(Extended value);

} // namespace konchoida
