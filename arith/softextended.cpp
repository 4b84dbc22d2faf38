// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "softextended.h"

#include <cstdint>
#include <cstdio> // before mpfr.h, which declares its FILE functions only after it
#include <limits>

#include <gmp.h>
#include <mpfr.h>

namespace konchoida {

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == sizeof(std::uint64_t),
              "one limb holds the whole 64-bit significand");

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR writes a regular value as 0.f × 2^e with 1/2 <= 0.f < 1. The x87's largest finite value
// is (1 - 2^-64) × 2^16384 and its least subnormal 2^-16445 = 0.1b × 2^-16444; a double's are
// (1 - 2^-53) × 2^1024 and 2^-1074 = 0.1b × 2^-1073.
constexpr mpfr_exp_t kExtendedEmin = -16444;
constexpr mpfr_exp_t kExtendedEmax = 16384;
constexpr mpfr_exp_t kDoubleEmin = -1073;
constexpr mpfr_exp_t kDoubleEmax = 1024;
// The least exponent (in MPFR's terms) of a normal extended value.
constexpr std::int32_t kExtendedNormalEmin = -16381;

thread_local unsigned t_flags = 0;

void useRange(mpfr_exp_t emin, mpfr_exp_t emax)
{
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
}

} // namespace

// An MPFR number over one limb of the stack, borrowing or filling a SoftExtended.
class SoftExtendedMpfr
{
public:
    SoftExtendedMpfr() { mpfr_custom_init_set(m_value, MPFR_ZERO_KIND, 0, kPrecision, &m_limb); }
    explicit SoftExtendedMpfr(const SoftExtended &x) : m_limb(x.m_significand)
    {
        const int kind = x.m_negative ? -int(x.m_kind) : int(x.m_kind);
        mpfr_custom_init_set(m_value, kind, x.m_exponent, kPrecision, &m_limb);
    }
    mpfr_ptr get() { return m_value; }

    // Brings a result rounded with `ternary` into the extended range and precision, as the x87
    // rounds it once, and reads it back.
    SoftExtended finish(int ternary)
    {
        ternary = mpfr_check_range(m_value, ternary, MPFR_RNDN);
        mpfr_subnormalize(m_value, ternary, MPFR_RNDN);
        if (mpfr_overflow_p())
            t_flags |= SoftExtended::kOverflow;
        return read();
    }

    SoftExtended read() const
    {
        const int kind = mpfr_custom_get_kind(m_value);
        const int magnitude = kind < 0 ? -kind : kind;
        SoftExtended r;
        r.m_kind = static_cast<SoftExtended::Kind>(magnitude);
        r.m_negative = kind < 0 && magnitude != SoftExtended::Nan;
        if (magnitude == SoftExtended::Regular) {
            r.m_exponent = static_cast<std::int32_t>(mpfr_custom_get_exp(m_value));
            r.m_significand = m_limb;
        }
        return r;
    }

private:
    mp_limb_t m_limb = 0;
    mpfr_t m_value;
};

namespace {

// One rounded operation of two operands in the extended format, with the x87's flags.
template <class Op>
SoftExtended binary(Op op, const SoftExtended &x, const SoftExtended &y)
{
    useRange(kExtendedEmin, kExtendedEmax);
    mpfr_clear_flags();
    SoftExtendedMpfr mx(x), my(y), result;
    const SoftExtended r = result.finish(op(result.get(), mx.get(), my.get(), MPFR_RNDN));
    // A NaN made from numbers is an invalid operation; one passed on from a NaN operand is not.
    if (isnan(r) && !isnan(x) && !isnan(y))
        t_flags |= SoftExtended::kInvalid;
    return r;
}

} // namespace

SoftExtended::SoftExtended(double value)
{
    useRange(kExtendedEmin, kExtendedEmax);
    SoftExtendedMpfr m;
    mpfr_set_d(m.get(), value, MPFR_RNDN); // exact: every double is an extended value
    *this = m.read();
}

SoftExtended::SoftExtended(long long value)
{
    useRange(kExtendedEmin, kExtendedEmax);
    SoftExtendedMpfr m;
    mpfr_set_sj(m.get(), value, MPFR_RNDN); // exact: 64 bits of significand
    *this = m.read();
}

SoftExtended::SoftExtended(long double value)
{
    useRange(kExtendedEmin, kExtendedEmax);
    SoftExtendedMpfr m;
    const unsigned saved = t_flags;
    *this = m.finish(mpfr_set_ld(m.get(), value, MPFR_RNDN));
    t_flags = saved; // a literal raises nothing
}

SoftExtended SoftExtended::powerOfTen(int k)
{
    useRange(kExtendedEmin, kExtendedEmax);
    SoftExtendedMpfr m;
    return m.finish(mpfr_ui_pow_ui(m.get(), 10, static_cast<unsigned long>(k), MPFR_RNDN));
}

SoftExtended operator+(const SoftExtended &x, const SoftExtended &y)
{
    return binary(mpfr_add, x, y);
}

SoftExtended operator-(const SoftExtended &x, const SoftExtended &y)
{
    return binary(mpfr_sub, x, y);
}

SoftExtended operator*(const SoftExtended &x, const SoftExtended &y)
{
    return binary(mpfr_mul, x, y);
}

SoftExtended operator/(const SoftExtended &x, const SoftExtended &y)
{
    // Only a finite non-zero dividend divided by zero; 0/0 is invalid, ∞/0 is ∞ without a flag.
    if (y.m_kind == SoftExtended::Zero && x.m_kind == SoftExtended::Regular)
        t_flags |= SoftExtended::kZeroDivide;
    return binary(mpfr_div, x, y);
}

SoftExtended sqrt(const SoftExtended &x)
{
    useRange(kExtendedEmin, kExtendedEmax);
    mpfr_clear_flags();
    SoftExtendedMpfr mx(x), result;
    const SoftExtended r = result.finish(mpfr_sqrt(result.get(), mx.get(), MPFR_RNDN));
    if (isnan(r) && !isnan(x))
        t_flags |= SoftExtended::kInvalid;
    return r;
}

int SoftExtended::compare(const SoftExtended &x, const SoftExtended &y)
{
    if (x.m_kind == Nan || y.m_kind == Nan)
        return 2;
    SoftExtendedMpfr mx(x), my(y);
    const int c = mpfr_cmp(mx.get(), my.get());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

double SoftExtended::toDouble() const
{
    switch (m_kind) {
    case Nan:
        return std::numeric_limits<double>::quiet_NaN();
    case Infinite:
        return m_negative ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
    case Zero:
        return m_negative ? -0.0 : 0.0;
    case Regular:
        break;
    }
    // Rounded to 53 bits in the extended range first, then brought into the double's range;
    // the ternary value lets the subnormal rounding undo the first rounding's effect, so the
    // result is rounded once, as the x87 stores it.
    useRange(kExtendedEmin, kExtendedEmax);
    mpfr_clear_flags();
    SoftExtendedMpfr mx(*this);
    mp_limb_t limb = 0;
    mpfr_t d;
    mpfr_custom_init_set(d, MPFR_ZERO_KIND, 0, 53, &limb);
    int ternary = mpfr_set(d, mx.get(), MPFR_RNDN);
    useRange(kDoubleEmin, kDoubleEmax);
    ternary = mpfr_check_range(d, ternary, MPFR_RNDN);
    mpfr_subnormalize(d, ternary, MPFR_RNDN);
    const double result = mpfr_get_d(d, MPFR_RNDN); // exact now
    if (mpfr_overflow_p())
        t_flags |= kOverflow;
    useRange(kExtendedEmin, kExtendedEmax);
    return result;
}

std::int64_t SoftExtended::truncate() const
{
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    switch (m_kind) {
    case Zero:
        return 0;
    case Nan:
    case Infinite:
        t_flags |= kInvalid;
        return kIndefinite;
    case Regular:
        break;
    }
    // The value is 0.significand × 2^exponent: its whole part is the top `exponent` bits.
    if (m_exponent <= 0)
        return 0;
    if (m_exponent < 64) {
        const auto whole = static_cast<std::int64_t>(m_significand >> (64 - m_exponent));
        return m_negative ? -whole : whole;
    }
    if (m_exponent == 64 && m_negative && m_significand == (std::uint64_t(1) << 63))
        return kIndefinite; // exactly -2^63, which fits; the same pattern as the indefinite
    t_flags |= kInvalid;
    return kIndefinite;
}

X87Bits SoftExtended::bits() const
{
    const std::uint16_t sign = m_negative ? 0x8000 : 0;
    switch (m_kind) {
    case Nan:
        return {0xFFFF, 0xC000000000000000u}; // the x87's default NaN, "real indefinite"
    case Infinite:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), 0x8000000000000000u};
    case Zero:
        return {sign, 0};
    case Regular:
        break;
    }
    if (m_exponent >= kExtendedNormalEmin)
        return {static_cast<std::uint16_t>(sign | (m_exponent - 1 + 16383)), m_significand};
    // A subnormal: biased exponent 0, the significand shifted down to the fixed scale 2^-16445.
    return {sign, m_significand >> (kExtendedNormalEmin - m_exponent)};
}

SoftExtended SoftExtended::fromBits(X87Bits bits)
{
    const bool negative = bits.signExponent & 0x8000;
    const int biased = bits.signExponent & 0x7FFF;
    if (biased == 0x7FFF)
        return fromParts((bits.significand << 1) == 0 ? Infinite : Nan, 0, 0, negative);
    if (bits.significand == 0)
        return fromParts(Zero, 0, 0, negative);
    // Normal (or an unnormal the program never makes) and subnormal: normalise.
    std::int32_t exponent = biased == 0 ? kExtendedNormalEmin : biased - 16383 + 1;
    std::uint64_t significand = bits.significand;
    while (!(significand >> 63)) {
        significand <<= 1;
        --exponent;
    }
    return fromParts(Regular, exponent, significand, negative);
}

unsigned SoftExtended::flags()
{
    return t_flags;
}

void SoftExtended::clearFlags()
{
    t_flags = 0;
}

} // namespace konchoida
