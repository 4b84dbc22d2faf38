// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extended.h"
#include "extendedliteral.h"
#include "matherror.h"

#include "rowname.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace konchoida;

namespace {

// Checks the arithmetic that stands between extended numbers and the rest of the program: storing
// into a double, cutting to a 64-bit integer, and turning floating point flags into exceptions. It
// also checks the texts of those exceptions and how a report ends them. Invalid operation,
// division by zero and overflow raise errors; underflow and rounding do not.
const Extended kInf = std::numeric_limits<Extended>::infinity();

TEST(StoreReal, RoundsToNearestDoubleOrRaisesOverflow)
{
    double d = 7.0;
    storeReal(d, extendedOf(0.1L));
    EXPECT_EQ(d, 0.1);
    // An infinity passes through as it is. Overflow is for finite values too large for a double.
    storeReal(d, kInf);
    EXPECT_EQ(d, HUGE_VAL);
    storeReal(d, -kInf);
    EXPECT_EQ(d, -HUGE_VAL);
    storeReal(d, extendedOf(1e-400L)); // too small for a double: zero, no error
    EXPECT_EQ(d, 0.0);
    storeReal(d, extendedOf(1e-320L)); // subnormal
    EXPECT_GT(d, 0.0);
    // Rounds down to DBL_MAX.
    storeReal(d, static_cast<Extended>(DBL_MAX) * extendedOf(1 + 0x1p-60L));
    EXPECT_EQ(d, DBL_MAX);

    // A value no store below could give, so an unwanted write would show.
    d = 7.0;
    EXPECT_THROW(storeReal(d, extendedOf(1e400L)), EOverflow);
    EXPECT_EQ(d, 7.0) << "an overflowing store leaves the double as it was";
    EXPECT_THROW(storeReal(d, extendedOf(-1e309L)), EOverflow);
    EXPECT_EQ(d, 7.0);
}

TEST(TruncToInt64, TruncatesTowardZeroInsideTheSignedRange)
{
    EXPECT_EQ(truncToInt64(extendedOf(-2.7L)), -2);
    EXPECT_EQ(truncToInt64(extendedOf(2.7L)), 2);
    EXPECT_EQ(truncToInt64(extendedOf(-0.5L)), 0);
    // 2^63 - 1 needs 63 bits and 2^63 - 0.5 needs 64, so both are exact in a 64-bit significand.
    // The latter is cut to INT64_MAX and is still in range.
    EXPECT_EQ(truncToInt64(extendedOf(0x1p63L - 1)), INT64_MAX);
    EXPECT_EQ(truncToInt64(extendedOf(-0x1p63L)), INT64_MIN);
    EXPECT_EQ(truncToInt64(extendedOf(0x1p63L - 0.5L)), INT64_MAX);
}

TEST(TruncToInt64, RaisesInvalidOperationOutsideTheRange)
{
    // The signed range is lopsided: -2^63 fits, while 2^63 is already one too many.
    for (Extended v : {extendedOf(0x1p63L), extendedOf(-0x1p63L - 1), extendedOf(1e19L),
                       extendedOf(-1e19L), kInf, -kInf,
                       std::numeric_limits<Extended>::quiet_NaN()}) {
        EXPECT_THROW(truncToInt64(v), EInvalidOp) << static_cast<double>(v);
    }
}

// Runs one computation under FloatFlags, as the plotter does.
template <class F> void computeChecked(F compute)
{
    FloatFlags flags;
    Extended result = compute();
    // Makes the result exist before the flags are read; otherwise the compiler could move or drop
    // the unused computation and no flag would be set.
    floatFence(result);
    flags.check();
}

TEST(FloatFlags, RaisesTheErrorOfTheFlagThatWasSet)
{
    Extended zero = 0;
    Extended big = extendedOf(1e4000L);
    floatFence(zero); // keeps the compiler from folding the operations below
    floatFence(big);
    EXPECT_THROW(computeChecked([&] { return zero / zero; }), EInvalidOp);
    EXPECT_THROW(computeChecked([&] { return 1 / zero; }), EZeroDivide);
    // 1e8000 is above the extended range, which ends near 1.2e4932.
    EXPECT_THROW(computeChecked([&] { return big * big; }), EOverflow);
    EXPECT_NO_THROW(computeChecked([&] { return 1 / big / big; }))
        << "underflow and inexact are not errors";
}

TEST(MathErrors, CarryThePlatformTexts)
{
    EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
}

struct ReportCase
{
    friend void PrintTo(const ReportCase &row, std::ostream *os) { *os << row.name; }
    const char *name;
    const char *message;
    const char *shown;
};

class ErrorReportText : public testing::TestWithParam<ReportCase>
{
};

TEST_P(ErrorReportText, AppendsAFullStopOnlyAfterCharactersAboveIt)
{
    EXPECT_EQ(errorReportText(GetParam().message), GetParam().shown);
}

// The last byte decides: space, !, ), comma and the full stop itself are not above the full stop,
// while the slash is the very next code. The last byte of ž is 0xBE, which counts as above only
// when read as unsigned. An empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorReportText,
    testing::Values(ReportCase{"Letter", "Floating point overflow", "Floating point overflow."},
                    ReportCase{"Empty", "", ""},
                    ReportCase{"FullStop", "Done.", "Done."},
                    ReportCase{"Space", "Done ", "Done "},
                    ReportCase{"Bang", "Done!", "Done!"},
                    ReportCase{"Comma", "a,", "a,"},
                    ReportCase{"Paren", "(a)", "(a)"},
                    ReportCase{"Slash", "a/", "a/."},
                    ReportCase{"Digit", "a1", "a1."},
                    ReportCase{"Utf8", "chyba výpočtu ž", "chyba výpočtu ž."}),
    RowName());

} // namespace
