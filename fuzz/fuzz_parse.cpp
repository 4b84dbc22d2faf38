// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two entry conversions on arbitrary bytes: only the overflow error may escape, no value is
// NaN, a rejected text yields a whole non-negative finite number, and accepted texts agree with
// the C library wherever its syntax and ours coincide.

#include "invariant.h"
#include "matherror.h"
#include "parse.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace konchoida;

namespace {

// Up to this length the C library gives what the rules for exponents of 10^±5120 and beyond
// give, zero times a huge power aside; longer digit strings may scale back from beyond them.
constexpr std::size_t kShortText = 4000;

// The text's power of ten: its exponent less its fraction digits, the exponent held well
// below overflow. Only called on texts the C library read whole.
long long powerOfTen(const std::string &text)
{
    const std::size_t e = text.find_first_of("eE");
    const std::size_t point = text.find('.');
    long long fraction = 0;
    if (point != std::string::npos)
        fraction = static_cast<long long>(std::min(e, text.size()) - point - 1);
    long long exponent = 0;
    if (e != std::string::npos) {
        std::size_t i = e + 1;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size(); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    return exponent - fraction;
}

bool isDecimalInteger(const std::string &text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    if (text[i] == '-' || text[i] == '+')
        ++i;
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string::npos;
}

void checkReal(const std::string &text)
{
    ParseResult<Extended> r;
    try {
        r = ParseReal(text);
    } catch (const EOverflow &) {
        // Raised while the digits are read or scaled: then the value is beyond every double,
        // unless a huge exponent scales a long digit string back.
        errno = 0;
        char *end = nullptr;
        const double c = std::strtod(text.c_str(), &end);
        if (text.size() <= kShortText && end == text.c_str() + text.size())
            check(std::isinf(c) && errno == ERANGE, "overflow where the C library has a value");
        return;
    }
    check(!std::isnan(r.value), "ParseReal gave NaN");
    if (!r.ok) {
        check(std::isfinite(r.value) && r.value >= 0 && !std::signbit(r.value) &&
                  std::floor(r.value) == r.value,
              "a rejected real is not a whole non-negative finite number");
    }

    double stored = 0;
    bool overflowed = false;
    try {
        storeReal(stored, r.value);
    } catch (const EOverflow &) {
        overflowed = true;
        check(std::isfinite(r.value), "storing infinity overflowed");
    }
    check(!std::isnan(stored), "the stored real is NaN");

    if (!r.ok || text.size() > kShortText)
        return;
    errno = 0;
    char *end = nullptr;
    const double c = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return; // ".", "e5" and the like, which the C library refuses
    if (powerOfTen(text) >= 5120) {
        // From 10^5120 on every mantissa, zero too, is infinite; the C library keeps zero zero.
        check(std::isinf(stored) && std::signbit(stored) == std::signbit(c),
              "a power of ten from 5120 up is not infinite");
    } else if (overflowed) {
        check(std::isinf(c) && errno == ERANGE, "store overflow where the C library has a value");
    } else {
        check(std::memcmp(&stored, &c, sizeof c) == 0,
              "the stored double differs from the correctly rounded one");
    }
}

void checkInteger(const std::string &text)
{
    const ParseResult<std::int32_t> r = ParseInteger(text);
    // A rejected integer's value wraps to 32 bits like an accepted one, so its sign says nothing.
    if (!r.ok)
        return;
    if (isDecimalInteger(text)) {
        errno = 0;
        const long long c = std::strtoll(text.c_str(), nullptr, 10);
        check(errno == 0 && c == r.value, "an accepted decimal integer differs from strtoll");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    checkReal(text);
    checkInteger(text);
    return 0;
}
