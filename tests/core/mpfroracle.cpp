// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mpfroracle.h"

#include <cstdio> // before mpfr.h, which declares its FILE functions only after it
#include <cstring>
#include <limits>

#include <gmp.h>
#include <mpfr.h>

namespace konchoida::mpfroracle {

namespace {

constexpr unsigned kInvalid = SoftExtended::kInvalid;
constexpr unsigned kZeroDivide = SoftExtended::kZeroDivide;
constexpr unsigned kOverflow = SoftExtended::kOverflow;

// MPFR writes a regular value as 0.f × 2^e with 1/2 <= 0.f < 1. The x87's largest finite value
// is (1 - 2^-64) × 2^16384 and its least subnormal 2^-16445 = 0.1b × 2^-16444; a double's are
// (1 - 2^-53) × 2^1024 and 2^-1074 = 0.1b × 2^-1073.
constexpr mpfr_exp_t kExtendedEmin = -16444;
constexpr mpfr_exp_t kExtendedEmax = 16384;
constexpr mpfr_exp_t kDoubleEmin = -1073;
constexpr mpfr_exp_t kDoubleEmax = 1024;

// An MPFR number of a given precision, cleared on the way out.
class Number
{
public:
    explicit Number(mpfr_prec_t precision = 64) { mpfr_init2(m_value, precision); }
    ~Number() { mpfr_clear(m_value); }
    Number(const Number &) = delete;
    Number &operator=(const Number &) = delete;
    mpfr_ptr get() { return m_value; }

private:
    mpfr_t m_value;
};

void useRange(mpfr_exp_t emin, mpfr_exp_t emax)
{
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
}

// Sets n to the value of an x87 bit pattern, exactly.
void load(mpfr_ptr n, X87Bits x)
{
    const bool negative = x.signExponent & 0x8000;
    const int biased = x.signExponent & 0x7FFF;
    if (biased == 0x7FFF) {
        if ((x.significand << 1) != 0)
            mpfr_set_nan(n);
        else
            mpfr_set_inf(n, negative ? -1 : 1);
        return;
    }
    if (x.significand == 0) {
        mpfr_set_zero(n, negative ? -1 : 1);
        return;
    }
    const long scale = (biased == 0 ? 1 - 16383 : biased - 16383) - 63;
    mpfr_set_uj_2exp(n, x.significand, scale, MPFR_RNDN); // exact: 64 bits
    if (negative)
        mpfr_neg(n, n, MPFR_RNDN);
}

// The x87 bit pattern of n, which lies in the format's range and precision.
X87Bits bitsOf(mpfr_ptr n)
{
    if (mpfr_nan_p(n))
        return {0xFFFF, 0xC000000000000000u};
    const std::uint16_t sign = mpfr_signbit(n) ? 0x8000u : 0u;
    if (mpfr_inf_p(n))
        return {static_cast<std::uint16_t>(sign | 0x7FFF), 0x8000000000000000u};
    if (mpfr_zero_p(n))
        return {sign, 0};
    const long exponent = static_cast<long>(mpfr_get_exp(n)) - 1; // n = 1.f × 2^exponent
    Number scaled;
    const long biased = exponent + 16383;
    // Normal: the significand is n × 2^(63 - exponent); subnormal: n × 2^16445.
    const long scale = biased >= 1 ? 63 - exponent : 16445;
    mpfr_mul_2si(scaled.get(), n, scale, MPFR_RNDN);
    mpfr_abs(scaled.get(), scaled.get(), MPFR_RNDN);
    const std::uint64_t significand = mpfr_get_uj(scaled.get(), MPFR_RNDN);
    return {static_cast<std::uint16_t>(sign | (biased >= 1 ? biased : 0)), significand};
}

// Brings a result rounded with `ternary` into the extended range and its subnormal precision,
// rounded once, and reads it with the flags it raised.
Result finish(mpfr_ptr n, int ternary)
{
    mpfr_clear_flags();
    ternary = mpfr_check_range(n, ternary, MPFR_RNDN);
    mpfr_subnormalize(n, ternary, MPFR_RNDN);
    return {bitsOf(n), mpfr_overflow_p() ? kOverflow : 0};
}

template <class Op> Result binary(Op op, X87Bits x, X87Bits y)
{
    useRange(mpfr_get_emin_min(), mpfr_get_emax_max());
    Number a, b, r;
    load(a.get(), x);
    load(b.get(), y);
    const int ternary = op(r.get(), a.get(), b.get(), MPFR_RNDN);
    useRange(kExtendedEmin, kExtendedEmax);
    Result result = finish(r.get(), ternary);
    // A NaN made from numbers is an invalid operation; one passed on from a NaN operand is not.
    if (mpfr_nan_p(r.get()) && !mpfr_nan_p(a.get()) && !mpfr_nan_p(b.get()))
        result.flags |= kInvalid;
    return result;
}

} // namespace

Result sum(X87Bits x, X87Bits y)
{
    return binary(mpfr_add, x, y);
}

Result difference(X87Bits x, X87Bits y)
{
    return binary(mpfr_sub, x, y);
}

Result product(X87Bits x, X87Bits y)
{
    return binary(mpfr_mul, x, y);
}

Result quotient(X87Bits x, X87Bits y)
{
    Result result = binary(mpfr_div, x, y);
    // Only a finite non-zero dividend divided by zero; 0/0 is invalid, ∞/0 is ∞ without a flag.
    const bool zeroDivisor = (y.signExponent & 0x7FFF) == 0 && y.significand == 0;
    const bool finiteNonZero = (x.signExponent & 0x7FFF) != 0x7FFF &&
                               ((x.signExponent & 0x7FFF) != 0 || x.significand != 0);
    if (zeroDivisor && finiteNonZero)
        result.flags |= kZeroDivide;
    return result;
}

Result squareRoot(X87Bits x)
{
    useRange(mpfr_get_emin_min(), mpfr_get_emax_max());
    Number a, r;
    load(a.get(), x);
    const int ternary = mpfr_sqrt(r.get(), a.get(), MPFR_RNDN);
    useRange(kExtendedEmin, kExtendedEmax);
    Result result = finish(r.get(), ternary);
    if (mpfr_nan_p(r.get()) && !mpfr_nan_p(a.get()))
        result.flags |= kInvalid;
    return result;
}

Result widened(double value)
{
    useRange(kExtendedEmin, kExtendedEmax);
    Number n;
    return finish(n.get(), mpfr_set_d(n.get(), value, MPFR_RNDN));
}

Result widened(std::int64_t value)
{
    useRange(kExtendedEmin, kExtendedEmax);
    Number n;
    return finish(n.get(), mpfr_set_sj(n.get(), value, MPFR_RNDN));
}

Result powerOfTen(int k)
{
    useRange(kExtendedEmin, kExtendedEmax);
    Number n;
    return finish(n.get(), mpfr_ui_pow_ui(n.get(), 10, static_cast<unsigned long>(k), MPFR_RNDN));
}

Stored stored(X87Bits x)
{
    useRange(mpfr_get_emin_min(), mpfr_get_emax_max());
    Number a, d(53);
    load(a.get(), x);
    // Rounded to 53 bits first, then brought into the double's range; the ternary value lets
    // the subnormal rounding undo the first rounding's effect, so the result is rounded once.
    int ternary = mpfr_set(d.get(), a.get(), MPFR_RNDN);
    useRange(kDoubleEmin, kDoubleEmax);
    mpfr_clear_flags();
    ternary = mpfr_check_range(d.get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(d.get(), ternary, MPFR_RNDN);
    const double value = mpfr_get_d(d.get(), MPFR_RNDN); // exact now
    Stored result{0, mpfr_overflow_p() ? kOverflow : 0};
    std::memcpy(&result.bits, &value, sizeof value);
    useRange(kExtendedEmin, kExtendedEmax);
    return result;
}

Truncated truncated(X87Bits x)
{
    useRange(mpfr_get_emin_min(), mpfr_get_emax_max());
    Number a, whole;
    load(a.get(), x);
    mpfr_trunc(whole.get(), a.get());
    if (mpfr_nan_p(whole.get()) || !mpfr_fits_intmax_p(whole.get(), MPFR_RNDZ))
        return {std::numeric_limits<std::int64_t>::min(), kInvalid};
    return {static_cast<std::int64_t>(mpfr_get_sj(whole.get(), MPFR_RNDZ)), 0};
}

int compared(X87Bits x, X87Bits y)
{
    useRange(mpfr_get_emin_min(), mpfr_get_emax_max());
    Number a, b;
    load(a.get(), x);
    load(b.get(), y);
    if (mpfr_unordered_p(a.get(), b.get()))
        return 2;
    const int c = mpfr_cmp(a.get(), b.get());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace konchoida::mpfroracle
