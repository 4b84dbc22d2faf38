// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "parse.h"

#include "parsereal.h"

#include <algorithm>

namespace konchoida {

namespace {

// Gives -1 for a character that is no hex digit, which ParseInteger uses both to refuse an empty
// digit run and to stop its loop.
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

} // namespace

// The template's body is in parsereal.h; files that see only its declaration in parse.h link
// against this instantiation.
template ParseResult<Extended> parseRealAs<Extended>(std::string_view text);

ParseResult<Extended> ParseReal(std::string_view text)
{
    return parseRealAs<Extended>(text);
}

ParseResult<std::int32_t> ParseInteger(std::string_view text)
{
    const std::size_t end = text.size();
    // A blank or empty text yields npos, clamped to end so the i == end test below refuses it.
    std::size_t i = std::min(text.find_first_not_of(' '), end);
    const bool negative = parsing::takeSign(text, i);
    if (i == end)
        return {0, false};

    // Keeps the low 32 bits, so a refused text still returns a defined value.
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
        // Hex digits may fill all 32 bits: "$FFFFFFFF" is accepted as -1, and so is "-$1".
        return {wrap(negative ? -static_cast<std::int64_t>(v) : v), true};
    }

    if (!parsing::isDigit(text[i]))
        return {0, false};
    std::int64_t v = 0;
    for (; i < end && parsing::isDigit(text[i]); ++i) {
        // At 214748364 one more digit gives at most 2147483649, so the sign decides below:
        // "-2147483648" passes, "2147483648" is refused.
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
