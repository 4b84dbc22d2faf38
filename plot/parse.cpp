// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "parse.h"

#include "matherror.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace konchoida {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Beyond these decimal exponents every non-zero mantissa leaves the extended range.
constexpr std::int64_t kInfiniteExponent = 5120;
// Exponent digits past this add nothing but must not overflow the counter.
constexpr std::int64_t kExponentCap = 1'000'000'000;
// The largest scaling step; 10^4000 is well inside the extended range.
constexpr std::int64_t kScaleStep = 4000;

// 10^k for 0 <= k <= kScaleStep, from correctly rounded constants: at most eight roundings,
// and exact for k <= 27.
Extended powerOfTen(std::int64_t k)
{
    static constexpr std::array<Extended, 32> small = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
        1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
        1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
    static constexpr std::array<Extended, 7> large = {1e32L,  1e64L,   1e128L, 1e256L,
                                                      1e512L, 1e1024L, 1e2048L};
    Extended result = small[static_cast<std::size_t>(k % 32)];
    std::int64_t rest = k / 32;
    for (std::size_t bit = 0; rest != 0; ++bit, rest >>= 1) {
        if (rest & 1)
            result *= large[bit];
    }
    return result;
}

// Multiplies the whole number n by 10^e in steps whose powers stay inside the range.
Extended scaleByPowerOfTen(Extended n, std::int64_t e)
{
    FloatFlags flags;
    floatFence(n);
    while (e > 0) {
        const std::int64_t step = std::min(e, kScaleStep);
        n *= powerOfTen(step);
        e -= step;
    }
    while (e < 0) {
        const std::int64_t step = std::min(-e, kScaleStep);
        n /= powerOfTen(step);
        e += step;
    }
    floatFence(n);
    flags.check(); // overflow of a finite result; underflow and inexact pass
    return n;
}

// The least extended value that no longer rounds to a finite double.
constexpr Extended kDoubleOverflow = 0x1p1024L - 0x1p970L;

// The scaled extended value can round to a double one ulp away from the decimal value of the
// text; returns a value that rounds to the correctly rounded double instead. mantissa is the
// validated mantissa text (digits and at most one point), e its decimal exponent as an integer
// scale of those digits, scaled the non-zero positive value formed from them.
Extended roundCorrectly(Extended scaled, std::string_view mantissa, std::int64_t e)
{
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
        return std::max(scaled, kDoubleOverflow);
    }
    if (scaled < kDoubleOverflow && static_cast<double>(scaled) == nearest)
        return scaled;
    return nearest;
}

// Adds one mantissa digit to n; raises EOverflow when n leaves the extended range.
void appendDigit(Extended &n, int digit, const FloatFlags &flags)
{
    n = n * 10 + digit;
    floatFence(n);
    if (std::isinf(n)) {
        flags.check();
        throw EOverflow();
    }
}

// Steps over a "-" or "+" at i; returns whether it was "-".
bool takeSign(std::string_view text, std::size_t &i)
{
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        return text[i++] == '-';
    return false;
}

} // namespace

ParseResult<Extended> ParseReal(std::string_view text)
{
    const std::size_t end = text.size();
    std::size_t i = std::min(text.find_first_not_of(' '), end);
    const bool negative = takeSign(text, i);
    if (i == end)
        return {0, false};

    const FloatFlags flags;
    const std::size_t mantissaStart = i;
    Extended n = 0;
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
    Extended value;
    if (n == 0 || e <= -kInfiniteExponent)
        value = 0; // zero times any power of ten stays zero
    else if (e >= kInfiniteExponent)
        value = std::numeric_limits<Extended>::infinity();
    else
        value = roundCorrectly(scaleByPowerOfTen(n, e), mantissa, e);
    return {negative ? -value : value, true};
}

ParseResult<std::int32_t> ParseInteger(std::string_view text)
{
    const std::size_t end = text.size();
    std::size_t i = std::min(text.find_first_not_of(' '), end);
    const bool negative = takeSign(text, i);
    if (i == end)
        return {0, false};

    const auto wrap = [](std::int64_t v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    };

    bool hex = false;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        hex = true;
        i += 1;
    } else if (text[i] == '0' && i + 1 < end && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (hex) {
        if (i == end || hexValue(text[i]) < 0)
            return {0, false};
        std::uint32_t v = 0;
        for (; i < end && hexValue(text[i]) >= 0; ++i) {
            if (v > 0x0FFFFFFFu)
                return {wrap(v), false}; // a ninth significant digit
            v = v * 16 + static_cast<std::uint32_t>(hexValue(text[i]));
        }
        if (i != end)
            return {wrap(v), false};
        return {wrap(negative ? -static_cast<std::int64_t>(v) : v), true};
    }

    if (!isDigit(text[i]))
        return {0, false};
    std::int64_t v = 0;
    for (; i < end && isDigit(text[i]); ++i) {
        if (v > 214748364)
            return {wrap(v), false}; // the digit would take the value past ten digits
        v = v * 10 + (text[i] - '0');
    }
    if (i != end)
        return {wrap(v), false};
    const std::int64_t signedValue = negative ? -v : v;
    const bool inRange = signedValue >= INT32_MIN && signedValue <= INT32_MAX;
    return {wrap(signedValue), inRange};
}

} // namespace konchoida
