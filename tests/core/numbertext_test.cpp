// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numbertext.h"

#include "rowname.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

using namespace konchoida;

namespace {

struct NumberCase
{
    std::string name;
    double value;
    std::string text;
    friend void PrintTo(const NumberCase &row, std::ostream *os) { *os << row.name; }
};

class ShortestNumber : public testing::TestWithParam<NumberCase>
{
};

TEST_P(ShortestNumber, WritesTheNumberAsTheUserTypesIt)
{
    EXPECT_EQ(shortestNumber(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, ShortestNumber,
    testing::Values(
        NumberCase{"Zero", 0.0, "0"}, NumberCase{"NegativeZero", -0.0, "-0"},
        NumberCase{"Whole", 1000.0, "1000"}, NumberCase{"Negative", -1000.0, "-1000"},
        NumberCase{"Fraction", 2.3, "2.3"}, NumberCase{"SmallDecimal", 0.001, "0.001"},
        NumberCase{"SmallerAsExponent", 0.0001, "1e-04"},
        NumberCase{"TieGoesToDecimal", 1e15, "1e+15"},
        NumberCase{"LongWhole", 123456789012.0, "123456789012"},
        NumberCase{"BigAsExponent", 1e21, "1e+21"},
        NumberCase{"ThreeDigitExponent", 1e300, "1e+300"},
        NumberCase{"Largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        NumberCase{"Subnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
        NumberCase{"NeedsAllDigits", 0.1 + 0.2, "0.30000000000000004"},
        NumberCase{"DecimalWhenEquallyLong", 1e4, "10000"},
        NumberCase{"ExponentWhenShorter", 1e5, "1e+05"},
        NumberCase{"WholeBeyondExactDigitsPadsZeros", 451000575584002506752.0, "451000575584002500000"}),
    RowName());

// The window runs in the user's locale, whose decimal point may be a comma.
TEST(ShortestNumber, WritesAPointInAnyLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const char *locale : {"cs_CZ.UTF-8", "de_DE.UTF-8", "C.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        EXPECT_EQ(shortestNumber(2.5), "2.5") << locale;
        EXPECT_EQ(shortestNumber(1.25e-7), "1.25e-07") << locale;
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

#if defined(__cpp_lib_to_chars)
// Where the library has it, the shortest std::to_chars is the reference: the same digits and
// the same form, random bit patterns and at the decimal-to-exponent boundaries. Only a whole
// number written past its shortest digits differs: to_chars writes its exact digits there,
// where the window and the page write zeros, as a user types it.
TEST(ShortestNumber, AgreesWithTheLibrarysShortestForm)
{
    std::mt19937_64 random(20260104);
    auto same = [](double value) {
        char digits[64];
        const auto end = std::to_chars(digits, digits + sizeof digits, value);
        const std::string reference(digits, end.ptr);
        const std::string text = shortestNumber(value);
        if (reference.find_first_of(".e") == std::string::npos && text.size() == reference.size())
            return std::strtod(text.c_str(), nullptr) == value;
        return text == reference;
    };
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        ASSERT_TRUE(same(value)) << shortestNumber(value);
    }
    for (int exponent = -30; exponent <= 30; ++exponent) {
        for (double mantissa : {1.0, 1.5, 9.999, 123.25, 7.0e-3}) {
            const double value = mantissa * std::pow(10.0, exponent);
            ASSERT_TRUE(same(value)) << shortestNumber(value);
            ASSERT_TRUE(same(-value)) << shortestNumber(-value);
        }
    }
}
#endif

} // namespace
