// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The body of ParseReal for any back end of the extended arithmetic. Only the files that
// instantiate it include this: parse.cpp for the programs' back end, bothbackends.cpp for the
// other one, which the tests hold against it.

#include "matherror.h"
#include "parse.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace konchoida {
namespace parsing {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Beyond these decimal exponents every non-zero mantissa leaves the extended range.
constexpr std::int64_t kInfiniteExponent = 5120;
// Exponent digits past this add nothing but must not overflow the counter.
constexpr std::int64_t kExponentCap = 1'000'000'000;
// The largest scaling step; 10^4000 is well inside the extended range.
constexpr std::int64_t kScaleStep = 4000;

// 10^k for 0 <= k <= kScaleStep, from correctly rounded constants: at most eight roundings,
// and exact for k <= 27.
template <class E> E powerOfTen(std::int64_t k)
{
    static const std::array<E, 32> small = [] {
        std::array<E, 32> powers;
        for (int i = 0; i < 32; ++i)
            powers[static_cast<std::size_t>(i)] = powerOfTenNearest<E>(i);
        return powers;
    }();
    static const std::array<E, 7> large = [] {
        std::array<E, 7> powers;
        for (int bit = 0; bit < 7; ++bit)
            powers[static_cast<std::size_t>(bit)] = powerOfTenNearest<E>(32 << bit);
        return powers;
    }();
    E result = small[static_cast<std::size_t>(k % 32)];
    std::int64_t rest = k / 32;
    for (std::size_t bit = 0; rest != 0; ++bit, rest >>= 1) {
        if (rest & 1)
            result *= large[bit];
    }
    return result;
}

// Multiplies the whole number n by 10^e in steps whose powers stay inside the range.
template <class E> E scaleByPowerOfTen(E n, std::int64_t e)
{
    FloatFlagsOf<E> flags;
    floatFence(n);
    while (e > 0) {
        const std::int64_t step = std::min(e, kScaleStep);
        n *= powerOfTen<E>(step);
        e -= step;
    }
    while (e < 0) {
        const std::int64_t step = std::min(-e, kScaleStep);
        n /= powerOfTen<E>(step);
        e += step;
    }
    floatFence(n);
    flags.check(); // overflow of a finite result; underflow and inexact pass
    return n;
}

// The least extended value that no longer rounds to a finite double: halfway between the
// largest double and 2^1024, exact in the extended format.
template <class E> E doubleOverflow()
{
    static const E value = E(std::numeric_limits<double>::max()) + E(0x1p970);
    return value;
}

// The scaled extended value can round to a double one ulp away from the decimal value of the
// text; returns a value that rounds to the correctly rounded double instead. mantissa is the
// validated mantissa text (digits and at most one point), e its decimal exponent as an integer
// scale of those digits, scaled the non-zero positive value formed from them.
template <class E> E roundCorrectly(E scaled, std::string_view mantissa, std::int64_t e)
{
    const E overflow = doubleOverflow<E>();
    std::string decimal; // at most about 4933 digits, more would have overflowed already
    for (const char c : mantissa) {
        if (isDigit(c) && (c != '0' || !decimal.empty()))
            decimal.push_back(c);
    }
    decimal += 'e';
    decimal += std::to_string(e);

    double nearest = 0;
    const auto [end, error] =
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), nearest);
    if (error == std::errc::result_out_of_range) {
        if (scaled < 1)
            return 0; // below half the least subnormal: the nearest double is zero
        // Beyond the double range: the value must still raise the overflow error at the store.
        return scaled < overflow ? overflow : scaled;
    }
    if (scaled < overflow && nearestDouble(scaled) == nearest)
        return scaled;
    return nearest;
}

// Adds one mantissa digit to n; raises EOverflow when n leaves the extended range.
template <class E> void appendDigit(E &n, int digit, const FloatFlagsOf<E> &flags)
{
    using std::isinf;
    n = n * 10 + digit;
    floatFence(n);
    if (isinf(n)) {
        flags.check();
        throw EOverflow();
    }
}

// Steps over a "-" or "+" at i; returns whether it was "-".
inline bool takeSign(std::string_view text, std::size_t &i)
{
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        return text[i++] == '-';
    return false;
}

} // namespace parsing

template <class E> ParseResult<E> parseRealAs(std::string_view text)
{
    using namespace parsing;
    const std::size_t end = text.size();
    std::size_t i = std::min(text.find_first_not_of(' '), end);
    const bool negative = takeSign(text, i);
    if (i == end)
        return {0, false};

    const FloatFlagsOf<E> flags;
    const std::size_t mantissaStart = i;
    E n = 0;
    // Leading zeros add nothing to n; skipping them keeps a pasted run of them cheap.
    while (i < end && text[i] == '0')
        ++i;
    while (i < end && isDigit(text[i]))
        appendDigit(n, text[i++] - '0', flags);
    std::int64_t fractionDigits = 0;
    if (i < end && text[i] == '.') {
        const std::size_t point = ++i;
        if (n == 0) {
            while (i < end && text[i] == '0')
                ++i;
        }
        for (; i < end && isDigit(text[i]); ++i)
            appendDigit(n, text[i] - '0', flags);
        fractionDigits = static_cast<std::int64_t>(i - point);
    }

    const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);

    std::int64_t exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = takeSign(text, i);
        if (i == end || !isDigit(text[i]))
            return {n, false};
        for (; i < end && isDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != end)
        return {n, false};

    const std::int64_t e = exponent - fractionDigits;
    E value;
    if (n == 0 || e <= -kInfiniteExponent)
        value = 0; // zero times any power of ten stays zero
    else if (e >= kInfiniteExponent)
        value = infinityOf<E>();
    else
        value = roundCorrectly(scaleByPowerOfTen(n, e), mantissa, e);
    return {negative ? -value : value, true};
}

} // namespace konchoida
