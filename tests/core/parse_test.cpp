// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extendedliteral.h"
#include "matherror.h"
#include "parse.h"

#include "rowname.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <string>

using namespace konchoida;

namespace {

using std::signbit;

// The name covers both signs: the tables write negative infinity as -kInf. In this type it lies
// beyond 1e400, which an Extended still holds as a finite number.
const Extended kInf = std::numeric_limits<Extended>::infinity();

// One text with the value and verdict ParseReal must give. A rejected text carries a value too,
// because the parser hands back what it had read when it stopped, and the table pins that down as
// well.
struct RealCase
{
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name when it
    // describes a parameter, instead of dumping the bytes of the struct. The other row types do
    // the same.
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
    // Both checks that follow run for rejected texts as well, so a change to the leftover value of
    // a failed parse shows up here even when the verdict stays false.
    EXPECT_EQ(r.ok, c.ok);
    // Either the exact value or, for scaled texts, the correctly rounded double of it.
    EXPECT_EQ(static_cast<double>(r.value), static_cast<double>(c.value));
    // Zero and negative zero compare equal, so the sign needs a check of its own; without it the
    // row "-0" would pass with a lost sign. The unqualified call lets the using-declaration above
    // serve a built-in floating type, while a class type can bring its own signbit.
    EXPECT_EQ(signbit(r.value), signbit(c.value));
}

// The exponent that counts is the written one less the number of digits after the point. In
// LongFractionScaledBack the point is followed by 5000 zeros and a 1, so 5001 digits, and 5002 -
// 5001 = 1 leaves 1 × 10^1 = 10, although the written exponent alone is far beyond the format.
// From a net exponent of 5120 on the result is infinity without an error, even for a mantissa of
// zero, as in "0e9999".
INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseRealTable,
    testing::Values(RealCase{"Plain", "1000", 1000, true},
                    RealCase{"LeadingSpacesAndSign", " -2.5", -2.5, true},
                    RealCase{"PlusPointFive", "+.5", 0.5, true},
                    RealCase{"TrailingPoint", "12.", 12, true},
                    RealCase{"SpaceBefore", " 12", 12, true},
                    RealCase{"Exponent", "1e3", 1000, true},
                    RealCase{"NegativeExponent", "2.5E-2", 0.025, true},
                    RealCase{"LonePoint", ".", 0, true},
                    RealCase{"ExponentOnly", "e5", 0, true},
                    RealCase{"NegativeZero", "-0", -0.0, true},
                    RealCase{"TwentyDigits", "12345678901234567890",
                             extendedOf(12345678901234567890.0L), true},
                    RealCase{"BeyondDouble", "1e400", extendedOf(1e400L), true},
                    RealCase{"BelowDouble", "1e-400", extendedOf(1e-400L), true},
                    RealCase{"Subnormal", "1e-320", 1e-320, true},
                    RealCase{"Infinite", "1e5120", kInf, true},
                    RealCase{"NegativeInfinite", "-1e5120", -kInf, true},
                    RealCase{"ZeroBelow", "1e-5120", 0, true},
                    RealCase{"ZeroMantissaHugeExponent", "0e9999", kInf, true},
                    RealCase{"NoDigitsHugeExponent", ".e6000", kInf, true},
                    RealCase{"LongFractionScaledBack", "0." + std::string(5000, '0') + "1e5002",
                             10, true}),
    RowName());

// The value of a rejected text is its digits read as one whole number, with neither the sign nor
// the point nor the exponent applied. So "2.5e" gives 25, "1.2.3" gives 12 at the second point,
// "-7x" gives 7 and "1e5x" gives 1. Only spaces in front are skipped: a tab in front or a space
// behind makes the text invalid.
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

// The rules of the reading that strtod does not share, so that no oracle holds them: the
// bounds 5120 and -5120 on the decimal exponent with every kind of mantissa, the exactness of
// 19 digits in the extended format, and the texts of a point or an exponent alone.
struct RuleCase
{
    friend void PrintTo(const RuleCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::string text;
    // Unlike RealCase, this value is held against the result bit for bit, so a row must build it
    // without any rounding the parser would not make.
    Extended value; // exactly, sign included
    bool ok = true;
    // When set, ParseReal itself must raise EOverflow, and the row's value and ok are not looked
    // at.
    bool overflows = false;
};

class ParseRealRules : public testing::TestWithParam<RuleCase>
{
};

TEST_P(ParseRealRules, GiveTheExactValue)
{
    const RuleCase &c = GetParam();
    // An overflowing text returns no result to compare, so these rows end here.
    if (c.overflows) {
        EXPECT_THROW(ParseReal(c.text), EOverflow);
        return;
    }
    const ParseResult<Extended> r = ParseReal(c.text);
    EXPECT_EQ(r.ok, c.ok);
    // Comparing the bit patterns tells -0 from 0 and shows a difference in the last of the 64
    // significand bits, which narrowing to double would hide.
    const X87Bits got = bitsOf(r.value), want = bitsOf(c.value);
    EXPECT_EQ(got, want) << std::hex << got.signExponent << ":" << got.significand << " against "
                         << want.signExponent << ":" << want.significand;
}

// The number stays below the largest extended value, about 1.19 × 10^4932, so that reading its
// digits does not overflow before the exponent is looked at.
const std::string kBigDigits = "1" + std::string(4900, '0'); // 10^4900

// Both sides of the upper bound, reached through the net exponent. ".1e5121" has one digit after
// the point, so 5121 - 1 = 5120 gives infinity; ".1e5120" comes to 5119, is computed as 10^5119
// and overflows. "0.0e5121" and "0.0e5120" straddle the bound in the same way and give infinity
// and zero. The infinity is a returned value, the overflow an exception, and callers see the
// difference.
INSTANTIATE_TEST_SUITE_P(
    InfiniteBound, ParseRealRules,
    testing::Values(RuleCase{"ZeroMantissa", "0e5120", kInf},
                    RuleCase{"NoDigits", "e5120", kInf},
                    RuleCase{"PointOnly", ".e5120", kInf},
                    RuleCase{"SignedPointOnly", "+.E+5120", kInf},
                    RuleCase{"ZeroFractionCountsItsDigits", "0.0e5121", kInf},
                    RuleCase{"NegativeZero", "-0e5120", -kInf},
                    RuleCase{"NegativeNoDigits", "-e5120", -kInf},
                    RuleCase{"FractionDigitReachesTheBound", ".1e5121", kInf},
                    RuleCase{"ManyDigits", std::string(4000, '9') + "e5120", kInf},
                    RuleCase{"ExponentWithLeadingZeros", "1e0000000000000000000005120", kInf},
                    RuleCase{"ExponentBeyondAnyCounter", "0e99999999999999999999", kInf},
                    // Just below the bound the value is computed: zero stays zero, and any
                    // other mantissa overflows.
                    RuleCase{"ZeroJustBelow", "0e5119", 0},
                    RuleCase{"FractionDigitKeepsZeroBelow", "0.0e5120", 0},
                    RuleCase{"OneJustBelowOverflows", "1e5119", 0, true, true},
                    RuleCase{"FractionDigitKeepsOneBelow", "1.0e5120", 0, true, true},
                    RuleCase{"TenthJustBelowOverflows", ".1e5120", 0, true, true}),
    RowName());

// The lower bound also works on the net exponent: ".0e-5119" has one digit after the point and so
// lands on -5120. The expected negative zeros are written -Extended(0), negated after the
// conversion, because the integer -0 is plain 0 and would lose the sign.
INSTANTIATE_TEST_SUITE_P(
    ZeroBound, ParseRealRules,
    testing::Values(
        // 10^4900 × 10^-5120 = 10^-220 would be a double (strtod's answer); the bound makes it
        // zero.
        RuleCase{"BigMantissa", kBigDigits + "e-5120", 0},
        RuleCase{"NegativeBigMantissa", "-" + kBigDigits + "e-5120", -Extended(0)},
        RuleCase{"FractionDigitsReachTheBound", kBigDigits + ".0e-5119", 0},
        RuleCase{"ExponentBeyondAnyCounter", "5e-99999999999999999999", 0},
        RuleCase{"NegativeExponentBeyondAnyCounter", "-5e-99999999999999999999", -Extended(0)}),
    RowName());

// Any 19-digit number is below 10^19 and so below 2^64, about 1.84 × 10^19, and fits the 64-bit
// significand exactly. "999999999.9999999999e10" has 9 + 10 digits and a net exponent of 10 - 10 =
// 0, so nothing is scaled. Nineteen nines exceed the largest signed 64-bit integer, hence
// extendedOf for that value rather than an integer literal. The last row is 2^64 - 1, which sets
// all 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Exactness, ParseRealRules,
    testing::Values(
        RuleCase{"NineteenDigits", "1234567890123456789", Extended(1234567890123456789LL)},
        RuleCase{"NineteenNines", "9999999999999999999", extendedOf(9999999999999999999.0L)},
        RuleCase{"NineteenDigitsAroundThePoint", "999999999.9999999999e10",
                 extendedOf(9999999999999999999.0L)},
        RuleCase{"LeadingZerosDoNotCount", "-0009223372036854775807",
                 -Extended(9223372036854775807LL)},
        RuleCase{"TwentyDigitsBelowTwoTo64", "18446744073709551615",
                 extendedOf(18446744073709551615.0L)}),
    RowName());

// A mantissa without digits counts as zero and is accepted if a point or a complete exponent is
// there; a letter without exponent digits is not enough. An accepted text keeps its sign, so "-."
// is negative zero, while the rejected "-e" gives plain zero.
INSTANTIATE_TEST_SUITE_P(
    PointOrExponentAlone, ParseRealRules,
    testing::Values(RuleCase{"Point", ".", 0}, RuleCase{"NegativePoint", "-.", -Extended(0)},
                    RuleCase{"PlusPoint", "+.", 0}, RuleCase{"Exponent", "e5", 0},
                    RuleCase{"NegativeExponentOnly", "-e5", -Extended(0)},
                    RuleCase{"PointAndNegativeExponent", ".e-3", 0},
                    RuleCase{"CapitalExponentZero", "E0", 0},
                    RuleCase{"LetterAlone", "e", 0, false},
                    RuleCase{"PointAndLetter", ".e", 0, false},
                    RuleCase{"SignAndLetter", "-e", 0, false},
                    RuleCase{"TwoPoints", "..", 0, false},
                    RuleCase{"TwoExponents", "e5e5", 0, false}),
    RowName());

TEST(ParseReal, OverflowWhileBuildingTheDigitsRaisesEvenForRejectedTexts)
{
    // 4940 nines are nearly 10^4940, beyond the largest extended value, while the 4900 below still
    // fit. The digits are gathered as one whole number before the rest of the text is judged. So a
    // trailing "x" does not turn the overflow into a rejection, and a leading point does not help,
    // though the text then stands for a number below 1.
    const std::string digits(4940, '9');
    EXPECT_THROW(ParseReal(digits), EOverflow);
    EXPECT_THROW(ParseReal(digits + "x"), EOverflow);
    EXPECT_THROW(ParseReal("." + digits), EOverflow);
    EXPECT_NO_THROW(ParseReal(std::string(4900, '9')));
}

TEST(ParseReal, OverflowOfTheScaledValueRaises)
{
    // The largest extended value is about 1.19 × 10^4932, so 1e4933 is just beyond it and 1e4931
    // within it. Here a single digit is read without trouble and only the scaling overflows; both
    // exponents that raise lie below 5120, from which on infinity would be returned instead.
    EXPECT_THROW(ParseReal("1e4933"), EOverflow);
    EXPECT_THROW(ParseReal("-2e5119"), EOverflow);
    EXPECT_EQ(ParseReal("1e4931").ok, true);
}

TEST(ParseReal, ScalesManyDigitsDownWithoutLosingThemToUnderflow)
{
    // 10^-4100 alone is below the extended range; the digits bring the value back to 1e-100.
    const ParseResult<Extended> r = ParseReal("1" + std::string(4000, '0') + "e-4100");
    EXPECT_TRUE(r.ok);
    // The quotient is held against 1 because the tolerance of EXPECT_NEAR is absolute: against
    // 1e-100 itself, a margin of 1e-15 would let even zero pass.
    EXPECT_NEAR(static_cast<double>(r.value / extendedOf(1e-100L)), 1.0, 1e-15);
}

TEST(ParseReal, HugeExponentsSaturate)
{
    // A million digits overflow any integer counter, so the exponent must stop growing at some
    // limit instead of wrapping round to a small or negative number. Leading zeros must not use up
    // that limit: a million of them followed by 3 still mean 10^3.
    const std::string million(1'000'000, '9');
    EXPECT_EQ(ParseReal("1e" + million).value, kInf);
    EXPECT_EQ(ParseReal("1e-" + million).value, 0);
    EXPECT_EQ(ParseReal("1e" + std::string(1'000'000, '0') + "3").value, 1000);
}

TEST(ParseReal, TenMegabyteTextsAreLinear)
{
    const std::size_t size = 10 * 1024 * 1024;
    const auto start = std::chrono::steady_clock::now();
    // The sevens overflow by the 4933rd digit, about 7.8 × 10^4932, so this text also shows that
    // the parser gives up early or at least stays cheap after that.
    EXPECT_THROW(ParseReal(std::string(size, '7')), EOverflow);
    EXPECT_EQ(ParseReal(std::string(size, '0')).value, 0);
    EXPECT_EQ(ParseReal(std::string(size, ' ') + "5").value, 5);
    EXPECT_FALSE(ParseReal(std::string(size, 'x')).ok);
    // The zeros after "1." are digits of the whole number being gathered, so it grows as a power
    // of ten and overflows, although the text means 1. After "0." the zeros leave it at zero; the
    // final 5 then has over ten million digits after the point, and the net exponent is far below
    // -5120, which gives zero.
    EXPECT_THROW(ParseReal("1." + std::string(size, '0')), EOverflow);
    EXPECT_EQ(ParseReal("0." + std::string(size, '0') + "5").value, 0);
    // Generous bound for a loaded machine under the sanitizers: quadratic work on 10 MB
    // would take hours.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

// The decimal digits of factor × 2^k for k >= 0, or of factor × 5^-k for k < 0, so that the
// exact value of factor × 2^k is digits × 10^k in the second case.
std::string exactDigits(std::uint64_t factor, int k)
{
    // Schoolbook multiplication, starting from 1: |k| times by 2 or 5, then once by factor. For
    // factor 1 and k = -2 the digits become 5, then 25, and 25 × 10^-2 = 0.25 = 2^-2. With the
    // lowest digit first, a carry that outgrows the number is simply appended, and the order is
    // turned round at the end. For k = 0 only factor is left.
    std::string digits = "1"; // least significant digit first
    const auto multiply = [&digits](std::uint64_t m) {
        std::uint64_t carry = 0; // below 10·m, far inside 64 bits for m < 2^54
        for (char &d : digits) {
            carry += static_cast<std::uint64_t>(d - '0') * m;
            d = static_cast<char>('0' + static_cast<int>(carry % 10));
            carry /= 10;
        }
        for (; carry != 0; carry /= 10)
            digits.push_back(static_cast<char>('0' + static_cast<int>(carry % 10)));
    };
    for (int i = 0; i < std::abs(k); ++i)
        multiply(k > 0 ? 2 : 5);
    multiply(factor);
    return {digits.rbegin(), digits.rend()};
}

// 2^1024 - 2^970, halfway between the largest double and the first power of two beyond it.
const std::string kOverflowHalfway = exactDigits((std::uint64_t{1} << 54) - 1, 970);
// 2^-1075, halfway between zero and the least subnormal double.
const std::string kLeastHalfway = exactDigits(1, -1075);

// Gives the whole number one smaller, digit for digit. A final zero would need a borrow, which
// this does not do, so it must not be called with one.
std::string lastDigitLowered(std::string digits)
{
    --digits.back(); // both halfway values end in a non-zero digit
    return digits;
}

// Stores the text's value as a double; false when the store overflows.
bool storeText(const std::string &text, double &stored)
{
    // EOverflow may come from ParseReal, when the digits or the scaled value leave the extended
    // range, or from storeReal, when the value leaves the double range. Both count as overflow
    // here, and other exceptions pass through.
    try {
        storeReal(stored, ParseReal(text).value);
        return true;
    } catch (const EOverflow &) {
        return false;
    }
}

struct StoredCase
{
    friend void PrintTo(const StoredCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::string text;
    double stored;
    bool overflows;
};

class StoredRealTable : public testing::TestWithParam<StoredCase>
{
};

TEST_P(StoredRealTable, StoresTheCorrectlyRoundedDouble)
{
    const StoredCase &c = GetParam();
    // The 42 is a marker. When a row overflows, the checks below expect to find it unchanged, so a
    // failing store must leave its target alone.
    double stored = 42;
    EXPECT_EQ(storeText(c.text, stored), !c.overflows);
    // The bits are compared so that the row expecting -0.0 cannot pass with 0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored),
              std::bit_cast<std::uint64_t>(c.overflows ? 42 : c.stored))
        << stored;
}

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kLeast = std::numeric_limits<double>::denorm_min();

// Texts at and beside the points where rounding turns. 9007199254740993 is 2^53 + 1, midway
// between two doubles, and goes to the even one. The long halfway texts are exact, and their
// neighbours differ only in the last digit, the 309th for the overflow pair. A 64-bit significand
// cannot show that, so rounding to the extended format first and to double afterwards would give
// both the same answer. A tie at the top goes to 2^1024 and overflows; a tie at the bottom goes to
// zero.
INSTANTIATE_TEST_SUITE_P(
    Rounding, StoredRealTable,
    testing::Values(
        StoredCase{"ScaledDownOneUlpOff", "291e-13", 291e-13, false},
        StoredCase{"SmallScaledOneUlpOff", "7e-161", 7e-161, false},
        StoredCase{"TenToTheTwentyThree", "1e23", 1e23, false},
        StoredCase{"TieToEvenAboveTwoTo53", "9007199254740993", 9007199254740992.0, false},
        StoredCase{"LeastNormalFromAbove", "2.2250738585072011e-308", 2.2250738585072011e-308,
                   false},
        StoredCase{"Subnormal", "1e-320", 1e-320, false},
        StoredCase{"NegativeSubnormal", "-4.9e-324", -kLeast, false},
        StoredCase{"JustBelowHalfLeast", "2.4703282292062327e-324", 0, false},
        StoredCase{"JustAboveHalfLeast", "2.4703282292062328e-324", kLeast, false},
        StoredCase{"HalfLeastTiesToZero", kLeastHalfway + "e-1075", 0, false},
        StoredCase{"BelowHalfLeast", lastDigitLowered(kLeastHalfway) + "e-1075", 0, false},
        StoredCase{"AboveHalfLeast", kLeastHalfway + "1e-1076", kLeast, false},
        StoredCase{"NegativeZeroUnderflow", "-1e-400", -0.0, false},
        // One above the exponent -5120, from which on every text is zero, a value is computed.
        StoredCase{"HugeMantissaJustAboveTheZeroBound", "1" + std::string(4900, '0') + "e-5119",
                   1e-219, false},
        StoredCase{"LargestDouble", "1.7976931348623157e308", kMax, false},
        StoredCase{"RoundsDownToLargest", "1.7976931348623158e308", kMax, false},
        StoredCase{"JustBelowHalfway", lastDigitLowered(kOverflowHalfway), kMax, false},
        StoredCase{"NegativeJustBelowHalfway", "-" + lastDigitLowered(kOverflowHalfway), -kMax,
                   false},
        StoredCase{"HalfwayOverflows", kOverflowHalfway, 0, true},
        StoredCase{"JustAboveLargestOverflows", "1.7976931348623159e308", 0, true},
        StoredCase{"NegativeOverflows", "-1.7976931348623159e308", 0, true},
        // The digits of a rejected text are stored as read, and overflow just the same.
        StoredCase{"RejectedTextOverflows", "18" + std::string(307, '0') + "x", 0, true}),
    RowName());

// Random accepted texts with a decimal exponent drawn from [low, high]; each must be stored as
// the double strtod gives, or overflow exactly where strtod reports the range exceeded.
void expectSameAsStrtod(int low, int high)
{
    // The seed is fixed, so a failure comes back on the next run, and low is mixed in so that the
    // ranges do not share one sequence.
    std::mt19937_64 random(0x6b6f6e63686f6964 ^ static_cast<std::uint64_t>(low));
    std::uniform_int_distribution<int> digitCount(1, 30);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponentOf(low, high);
    std::uniform_int_distribution<int> choice(0, 3);
    int differences = 0;
    for (int n = 0; n < 100'000; ++n) {
        std::string text = choice(random) == 0 ? "-" : "";
        const int count = digitCount(random);
        // A point drawn equal to count is never reached by the loop, so such a text has none;
        // otherwise it is left out in about one case of four. With at least one digit and a full
        // exponent, each text is one the parser accepts. Up to 30 digits go well beyond the 19
        // that are certain to fit the significand.
        const int point = std::uniform_int_distribution<int>(0, count)(random);
        for (int i = 0; i < count; ++i) {
            if (i == point && choice(random) != 0)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        text += choice(random) == 0 ? 'E' : 'e';
        text += std::to_string(exponentOf(random));

        // strtod sets errno on a range error but does not clear it on success, so a leftover
        // ERANGE would spoil the next text. Underflow may set ERANGE too, which is why the
        // overflow test also asks for an infinite result.
        errno = 0;
        const double expected = std::strtod(text.c_str(), nullptr);
        const bool expectOverflow = errno == ERANGE && std::isinf(expected);
        double stored = 0;
        bool overflowed = false;
        try {
            overflowed = !storeText(text, stored);
        } catch (const EOverflow &) {
            overflowed = true; // beyond the extended range while scaling
        }
        // Either both sides overflow or neither does, and then the doubles must have the same
        // bits, the sign of zero included.
        const bool same = overflowed
                              ? expectOverflow
                              : !expectOverflow && std::bit_cast<std::uint64_t>(stored) ==
                                                       std::bit_cast<std::uint64_t>(expected);
        // The counter goes up for each difference, but only the first five are printed, so a
        // broken parser does not flood the log; the check after the loop still fails with the full
        // number.
        if (!same && ++differences <= 5)
            ADD_FAILURE() << text << std::setprecision(17) << ": stored " << stored << ", strtod "
                          << expected;
    }
    EXPECT_EQ(differences, 0);
}

TEST(ParseReal, StoresTheSameDoubleAsStrtodForEverydayExponents)
{
    expectSameAsStrtod(-30, 30);
}

TEST(ParseReal, StoresTheSameDoubleAsStrtodAcrossTheDoubleRange)
{
    // The range reaches past both ends of the doubles: even 30 digits with an exponent of -360
    // stay below 10^-330 and become zero, and exponents near 330 overflow for almost any mantissa.
    expectSameAsStrtod(-360, 330);
}

TEST(ParseReal, StoresTheSameDoubleAsStrtodAcrossTheExtendedRange)
{
    // With at most 30 digits after the point the net exponent stays between -4980 and 4930, inside
    // the bounds of 5120 either way. Widening the range past them would bring in texts such as
    // "0e5120", for which the parser gives infinity and strtod zero.
    expectSameAsStrtod(-4950, 4930);
}

struct IntegerCase
{
    friend void PrintTo(const IntegerCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    std::string text;
    // For a rejected text, what the parser had gathered when it stopped, as in RealCase.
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

// Hexadecimal digits fill the 32-bit pattern, so "$FFFFFFFF" is -1 and "$80000000" is INT32_MIN,
// whose negation modulo 2^32 is itself. A decimal text must lie in the signed range. Leading zeros
// neither mean octal nor count towards the number of digits.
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

// Where reading stops at a wrong character the sign is dropped: "-12a" gives 12. A decimal just
// outside the range is read to its end and wraps, sign applied: "-2147483649" is 2^32 - 2147483649
// = 2147483647. A digit that would take the number beyond 32 bits is refused and the value before
// it stays, so "9999999999" gives nine nines and "$123456789" its first eight digits.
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
    // Zeros do not enlarge the number, so ten million of them are still a valid 0, while as many
    // nines are refused. The spaces are followed by a letter to make the parser go through all of
    // them before it can reject the text.
    EXPECT_EQ(ParseInteger(std::string(size, '0')).value, 0);
    EXPECT_EQ(ParseInteger(std::string(size, '0')).ok, true);
    EXPECT_FALSE(ParseInteger(std::string(size, '9')).ok);
    EXPECT_FALSE(ParseInteger(std::string(size, ' ') + "x").ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

} // namespace
