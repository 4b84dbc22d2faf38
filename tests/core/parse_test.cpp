// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "matherror.h"
#include "parse.h"

#include "rowname.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

using namespace konchoida;

namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

struct RealCase
{
    friend void PrintTo(const RealCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::string text;
    Extended value;
    bool ok;
};

class ParseRealTable : public testing::TestWithParam<RealCase>
{
};

TEST_P(ParseRealTable, GivesValueAndVerdict)
{
    const RealCase &c = GetParam();
    const ParseResult<Extended> r = ParseReal(c.text);
    EXPECT_EQ(r.ok, c.ok);
    // Either the exact value or, for scaled texts, the correctly rounded double of it.
    EXPECT_EQ(static_cast<double>(r.value), static_cast<double>(c.value));
    EXPECT_EQ(std::signbit(r.value), std::signbit(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseRealTable,
    testing::Values(RealCase{"Plain", "1000", 1000, true},
                    RealCase{"LeadingSpacesAndSign", " -2.5", -2.5L, true},
                    RealCase{"PlusPointFive", "+.5", 0.5L, true},
                    RealCase{"TrailingPoint", "12.", 12, true},
                    RealCase{"SpaceBefore", " 12", 12, true},
                    RealCase{"Exponent", "1e3", 1000, true},
                    RealCase{"NegativeExponent", "2.5E-2", 0.025L, true},
                    RealCase{"LonePoint", ".", 0, true},
                    RealCase{"ExponentOnly", "e5", 0, true},
                    RealCase{"NegativeZero", "-0", -0.0L, true},
                    RealCase{"TwentyDigits", "12345678901234567890", 12345678901234567890.0L,
                             true},
                    RealCase{"BeyondDouble", "1e400", 1e400L, true},
                    RealCase{"BelowDouble", "1e-400", 1e-400L, true},
                    RealCase{"Subnormal", "1e-320", 1e-320L, true},
                    RealCase{"Infinite", "1e5120", kInf, true},
                    RealCase{"NegativeInfinite", "-1e5120", -kInf, true},
                    RealCase{"ZeroBelow", "1e-5120", 0, true},
                    RealCase{"ZeroMantissaHugeExponent", "0e9999", 0, true},
                    RealCase{"NoDigitsHugeExponent", ".e6000", 0, true},
                    RealCase{"LongFractionScaledBack", "0." + std::string(5000, '0') + "1e5002",
                             10, true}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    Rejected, ParseRealTable,
    testing::Values(RealCase{"Empty", "", 0, false}, RealCase{"Space", " ", 0, false},
                    RealCase{"Sign", "-", 0, false}, RealCase{"Comma", "1,5", 1, false},
                    RealCase{"TrailingSpace", "12 ", 12, false},
                    RealCase{"ExponentWithoutDigits", "1e", 1, false},
                    RealCase{"ExponentSignOnly", "1e+", 1, false},
                    RealCase{"FractionThenE", "2.5e", 25, false},
                    RealCase{"SecondPoint", "1.2.3", 12, false},
                    RealCase{"Dollar", "$10", 0, false}, RealCase{"Word", "inf", 0, false},
                    RealCase{"Letters", "abc", 0, false},
                    RealCase{"SignedGarbage", "-7x", 7, false},
                    RealCase{"ExponentGarbage", "1e5x", 1, false},
                    RealCase{"Tab", "\t1", 0, false},
                    RealCase{"Utf8Byte", "1\xC2\xBD", 1, false},
                    RealCase{"LocaleDigitGrouping", "1 000", 1, false}),
    RowName());

TEST(ParseReal, OverflowWhileBuildingTheDigitsRaisesEvenForRejectedTexts)
{
    const std::string digits(4940, '9');
    EXPECT_THROW(ParseReal(digits), EOverflow);
    EXPECT_THROW(ParseReal(digits + "x"), EOverflow);
    EXPECT_THROW(ParseReal("." + digits), EOverflow);
    EXPECT_NO_THROW(ParseReal(std::string(4900, '9')));
}

TEST(ParseReal, OverflowOfTheScaledValueRaises)
{
    EXPECT_THROW(ParseReal("1e4933"), EOverflow);
    EXPECT_THROW(ParseReal("-2e5119"), EOverflow);
    EXPECT_EQ(ParseReal("1e4931").ok, true);
}

TEST(ParseReal, ScalesManyDigitsDownWithoutLosingThemToUnderflow)
{
    // 10^-4100 alone is below the extended range; the digits bring the value back to 1e-100.
    const ParseResult<Extended> r = ParseReal("1" + std::string(4000, '0') + "e-4100");
    EXPECT_TRUE(r.ok);
    EXPECT_NEAR(static_cast<double>(r.value / 1e-100L), 1.0, 1e-15);
}

TEST(ParseReal, HugeExponentsSaturate)
{
    const std::string million(1'000'000, '9');
    EXPECT_EQ(ParseReal("1e" + million).value, kInf);
    EXPECT_EQ(ParseReal("1e-" + million).value, 0);
    EXPECT_EQ(ParseReal("1e" + std::string(1'000'000, '0') + "3").value, 1000);
}

TEST(ParseReal, TenMegabyteTextsAreLinear)
{
    const std::size_t size = 10 * 1024 * 1024;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(ParseReal(std::string(size, '7')), EOverflow);
    EXPECT_EQ(ParseReal(std::string(size, '0')).value, 0);
    EXPECT_EQ(ParseReal(std::string(size, ' ') + "5").value, 5);
    EXPECT_FALSE(ParseReal(std::string(size, 'x')).ok);
    EXPECT_THROW(ParseReal("1." + std::string(size, '0')), EOverflow);
    EXPECT_EQ(ParseReal("0." + std::string(size, '0') + "5").value, 0);
    // Generous bound: quadratic behaviour would take minutes, not seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

struct IntegerCase
{
    friend void PrintTo(const IntegerCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::string text;
    std::int32_t value;
    bool ok;
};

class ParseIntegerTable : public testing::TestWithParam<IntegerCase>
{
};

TEST_P(ParseIntegerTable, GivesValueAndVerdict)
{
    const IntegerCase &c = GetParam();
    const ParseResult<std::int32_t> r = ParseInteger(c.text);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.ok, c.ok);
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseIntegerTable,
    testing::Values(IntegerCase{"Plain", "1000", 1000, true},
                    IntegerCase{"SpacesAndPlus", "  +5", 5, true},
                    IntegerCase{"Negative", "-1000", -1000, true},
                    IntegerCase{"LeadingZerosAreNotOctal", "0010", 10, true},
                    IntegerCase{"Dollar", "$10", 16, true}, IntegerCase{"SmallX", "x10", 16, true},
                    IntegerCase{"BigX", "X10", 16, true},
                    IntegerCase{"ZeroBigX", "0X1f", 31, true},
                    IntegerCase{"ZeroSmallX", "0xFF", 255, true},
                    IntegerCase{"Max", "2147483647", INT32_MAX, true},
                    IntegerCase{"Min", "-2147483648", INT32_MIN, true},
                    IntegerCase{"HexAllOnes", "$FFFFFFFF", -1, true},
                    IntegerCase{"HexTopBit", "$80000000", INT32_MIN, true},
                    IntegerCase{"NegatedHex", "-$1", -1, true},
                    IntegerCase{"NegatedHexTopBit", "-$80000000", INT32_MIN, true},
                    IntegerCase{"HexLeadingZeros", "$000000000000001", 1, true}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    Rejected, ParseIntegerTable,
    testing::Values(IntegerCase{"Empty", "", 0, false}, IntegerCase{"Spaces", "   ", 0, false},
                    IntegerCase{"Sign", "-", 0, false}, IntegerCase{"PrefixOnly", "$", 0, false},
                    IntegerCase{"ZeroXOnly", "0x", 0, false},
                    IntegerCase{"Word", "abc", 0, false},
                    IntegerCase{"Fraction", "1000.0", 1000, false},
                    IntegerCase{"FiveNought", "5.0", 5, false},
                    IntegerCase{"Exponent", "1e3", 1, false},
                    IntegerCase{"TrailingLetter", "12a", 12, false},
                    IntegerCase{"SignIsDropped", "-12a", 12, false},
                    IntegerCase{"TrailingSpace", "12 ", 12, false},
                    IntegerCase{"Tab", "\t1", 0, false},
                    IntegerCase{"TwoToThe31Wraps", "2147483648", INT32_MIN, false},
                    IntegerCase{"TwoToThe31PlusOneWraps", "2147483649", INT32_MIN + 1, false},
                    IntegerCase{"BelowMinWraps", "-2147483649", INT32_MAX, false},
                    IntegerCase{"TenthDigitRefused", "9999999999", 999999999, false},
                    IntegerCase{"ElevenDigits", "21474836470", INT32_MAX, false},
                    IntegerCase{"NinthHexDigitRefused", "$123456789", 0x12345678, false},
                    IntegerCase{"HexGarbage", "$1G", 1, false}),
    RowName());

TEST(ParseInteger, TenMegabyteTextsAreLinear)
{
    const std::size_t size = 10 * 1024 * 1024;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ParseInteger(std::string(size, '0')).value, 0);
    EXPECT_EQ(ParseInteger(std::string(size, '0')).ok, true);
    EXPECT_FALSE(ParseInteger(std::string(size, '9')).ok);
    EXPECT_FALSE(ParseInteger(std::string(size, ' ') + "x").ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
