// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>

namespace konchoida {

// An unsigned 128-bit integer from two 64-bit halves, for compilers without one of their own
// (32-bit x86): products from 32-bit limbs, wrapping like the built-in type. It is compiled on
// every processor so that the tests hold it against the compiler's integer where there is one.
class PortableUInt128
{
public:
    constexpr PortableUInt128() = default;
    // Implicit like the built-in type's widening, so that the arithmetic reads the same.
    constexpr PortableUInt128(std::uint64_t low) : m_low(low) {}
    constexpr PortableUInt128(std::uint64_t high, std::uint64_t low) : m_high(high), m_low(low) {}

    constexpr std::uint64_t high() const { return m_high; }
    constexpr std::uint64_t low() const { return m_low; }
    explicit constexpr operator std::uint64_t() const { return m_low; }
    explicit constexpr operator bool() const { return (m_high | m_low) != 0; }

    // The full 128-bit product of two 64-bit factors, from four 32-bit products.
    static constexpr PortableUInt128 product(std::uint64_t a, std::uint64_t b)
    {
        const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu,
                            b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                (middle << 32) | (p00 & 0xFFFFFFFFu)};
    }

    friend constexpr PortableUInt128 operator+(PortableUInt128 x, PortableUInt128 y)
    {
        const std::uint64_t low = x.m_low + y.m_low;
        return {x.m_high + y.m_high + (low < x.m_low ? 1 : 0), low};
    }
    friend constexpr PortableUInt128 operator-(PortableUInt128 x, PortableUInt128 y)
    {
        return {x.m_high - y.m_high - (x.m_low < y.m_low ? 1 : 0), x.m_low - y.m_low};
    }
    // The low 128 bits of the product, as the built-in type wraps.
    friend constexpr PortableUInt128 operator*(PortableUInt128 x, PortableUInt128 y)
    {
        const PortableUInt128 low = product(x.m_low, y.m_low);
        return {low.m_high + x.m_high * y.m_low + x.m_low * y.m_high, low.m_low};
    }
    friend constexpr PortableUInt128 operator&(PortableUInt128 x, PortableUInt128 y)
    {
        return {x.m_high & y.m_high, x.m_low & y.m_low};
    }
    friend constexpr PortableUInt128 operator|(PortableUInt128 x, PortableUInt128 y)
    {
        return {x.m_high | y.m_high, x.m_low | y.m_low};
    }
    constexpr PortableUInt128 &operator|=(PortableUInt128 y) { return *this = *this | y; }
    // Shifts by 0 to 127 places.
    friend constexpr PortableUInt128 operator<<(PortableUInt128 x, std::int64_t n)
    {
        if (n == 0)
            return x;
        if (n >= 64)
            return {x.m_low << (n - 64), 0};
        return {(x.m_high << n) | (x.m_low >> (64 - n)), x.m_low << n};
    }
    friend constexpr PortableUInt128 operator>>(PortableUInt128 x, std::int64_t n)
    {
        if (n == 0)
            return x;
        if (n >= 64)
            return {0, x.m_high >> (n - 64)};
        return {x.m_high >> n, (x.m_low >> n) | (x.m_high << (64 - n))};
    }
    friend constexpr bool operator==(PortableUInt128 x, PortableUInt128 y) = default;
    friend constexpr bool operator<(PortableUInt128 x, PortableUInt128 y)
    {
        return x.m_high != y.m_high ? x.m_high < y.m_high : x.m_low < y.m_low;
    }
    friend constexpr bool operator>(PortableUInt128 x, PortableUInt128 y) { return y < x; }
    friend constexpr bool operator<=(PortableUInt128 x, PortableUInt128 y) { return !(y < x); }
    friend constexpr bool operator>=(PortableUInt128 x, PortableUInt128 y) { return !(x < y); }

private:
    std::uint64_t m_high = 0;
    std::uint64_t m_low = 0;
};

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 UInt128;
#else
using UInt128 = PortableUInt128;
#endif

// The full product of two 64-bit factors. WebAssembly has no instruction for its high half, and
// the compiler's 128-bit product there calls a routine that multiplies all 128 bits; four 32-bit
// products inline do less.
inline UInt128 wideProduct(std::uint64_t a, std::uint64_t b)
{
#if defined(__wasm__) || !defined(__SIZEOF_INT128__)
    const PortableUInt128 p = PortableUInt128::product(a, b);
    return (UInt128(p.high()) << 64) | p.low();
#else
    return UInt128(a) * b;
#endif
}

// q and r of (high × 2^64 + low) / divisor for high < divisor, so that q fits in 64 bits: two
// steps of long division in 32-bit digits on the normalised divisor, each quotient digit
// estimated from the top digits and corrected at most twice (Knuth's algorithm D).
constexpr std::uint64_t divideWidePortable(std::uint64_t high, std::uint64_t low,
                                           std::uint64_t divisor, std::uint64_t &remainder)
{
    constexpr std::uint64_t kBase = std::uint64_t(1) << 32;
    const int shift = std::countl_zero(divisor);
    const std::uint64_t v = divisor << shift;
    const std::uint64_t v1 = v >> 32, v0 = v & 0xFFFFFFFFu;
    const std::uint64_t u32 = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    const std::uint64_t u10 = low << shift;
    const std::uint64_t u1 = u10 >> 32, u0 = u10 & 0xFFFFFFFFu;
    // One quotient digit of (top × 2^32 + next) / v, whose top < v.
    const auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / v1, rest = top - q * v1;
        while (q >= kBase || q * v0 > kBase * rest + next) {
            --q;
            rest += v1;
            if (rest >= kBase)
                break;
        }
        return q;
    };
    const std::uint64_t q1 = digit(u32, u1);
    const std::uint64_t u21 = u32 * kBase + u1 - q1 * v; // below v, so the wrap cancels
    const std::uint64_t q0 = digit(u21, u0);
    remainder = (u21 * kBase + u0 - q0 * v) >> shift;
    return q1 * kBase + q0;
}

inline std::uint64_t divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                std::uint64_t &remainder)
{
#if defined(__x86_64__)
    std::uint64_t quotient;
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
    return quotient;
#elif defined(__SIZEOF_INT128__) && !defined(__wasm__)
    // WebAssembly takes the portable division below, on its own 64-bit divisions: the
    // compiler's 128-bit routine costs the page's tick an eighth more.
    // One division: the remainder is below the divisor, so its low 64 bits are all of it.
    const UInt128 dividend = (UInt128(high) << 64) | low;
    const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    remainder = low - quotient * divisor;
    return quotient;
#else
    return divideWidePortable(high, low, divisor, remainder);
#endif
}

} // namespace konchoida
