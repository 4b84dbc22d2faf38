// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "curvewording.h"

#include "rowname.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace konchoida;

namespace {

using Curve = CurveLog::Curve;
using Progress = CurveLog::Progress;
// Stands for a curve whose t has no bound. The rows below expect it spelled out as "nekonečno", or
// "minus nekonečno" for the lower end, never as digits.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct DescriptionCase
{
    std::string name;
    std::vector<Curve> curves;
    std::string description;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in place
    // of the bytes of the struct.
    friend void PrintTo(const DescriptionCase &row, std::ostream *os) { *os << row.name; }
};

class Description : public testing::TestWithParam<DescriptionCase>
{
};

TEST_P(Description, WordsTheCurvesOldestFirst)
{
    // A new object for each row, so the text comes from a single update. The NoCurve row passes an
    // empty list and still expects a full sentence.
    PictureDescription description;
    description.follow(GetParam().curves);
    EXPECT_EQ(description.text(), GetParam().description);
}

// A curve's first number bounds t on both sides: 2.5 is worded as t from -2.5 to 2.5. The heading
// is singular for one curve and plural for two, whose clauses are parted by a semicolon, and only
// the last ends with a full stop.
INSTANTIATE_TEST_SUITE_P(
    Curves, Description,
    testing::Values(
        DescriptionCase{"NoCurve", {}, "Zatím není nakreslena žádná křivka."},
        DescriptionCase{"OneBeingTraced",
                        {{1000.0, 1000, 50.0, Progress::Tracing}},
                        "Nakreslená křivka: a = 1000, b = 50, t od -1000 do 1000, kreslí se."},
        DescriptionCase{"FractionsAndNegatives",
                        {{2.5, -7, -0.125, Progress::Finished}},
                        "Nakreslená křivka: a = -7, b = -0.125, t od -2.5 do 2.5, dokončena."},
        DescriptionCase{"Unbounded",
                        {{kInfinity, 1, 1e300, Progress::Stopped}},
                        "Nakreslená křivka: a = 1, b = 1e+300, t od minus nekonečno do "
                        "nekonečno, nedokončena."},
        DescriptionCase{"TwoOldestFirst",
                        {{3.0, 1000, 50.0, Progress::Finished},
                         {1000.0, 500, -20.0, Progress::Stopped}},
                        "Nakreslené křivky: a = 1000, b = 50, t od -3 do 3, dokončena; a = 500, "
                        "b = -20, t od -1000 do 1000, nedokončena."}),
    RowName());

struct SpokenCase
{
    std::string name;
    double value;
    std::string text;
    friend void PrintTo(const SpokenCase &row, std::ostream *os) { *os << row.name; }
};

class SpokenNumber : public testing::TestWithParam<SpokenCase>
{
};

// The window's and the page's numbers: the shortest digits, the shorter of the two forms.
TEST_P(SpokenNumber, IsWrittenAsTheWindowWritesIt)
{
    EXPECT_EQ(texts::spokenNumber(GetParam().value), GetParam().text);
}

// The rows sit around the point where the two forms change places. 100000 takes six characters
// against five for 1e+05, so the exponent wins; 0.000123 and 1.23e-04 both take eight, and the
// decimal form stays. The twenty digits of 12345678901234567000 still beat the 22 characters of
// 1.2345678901234567e+19.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SpokenNumber,
    testing::Values(SpokenCase{"Whole", 1000, "1000"}, SpokenCase{"Negative", -2.5, "-2.5"},
                    SpokenCase{"HundredThousand", 100000, "1e+05"},
                    SpokenCase{"SixDigits", 123456, "123456"},
                    SpokenCase{"TenThousandth", 0.0001, "1e-04"},
                    SpokenCase{"TieKeepsDecimal", 0.000123, "0.000123"},
                    SpokenCase{"Large", 1e20, "1e+20"},
                    SpokenCase{"ThreeExponentDigits", 1.5e300, "1.5e+300"},
                    SpokenCase{"Subnormal", 1e-320, "1e-320"},
                    SpokenCase{"TwentyDigits", 12345678901234567000.0, "12345678901234567000"},
                    SpokenCase{"Tenth", 0.1, "0.1"}, SpokenCase{"Infinity", kInfinity, "nekonečno"},
                    SpokenCase{"MinusInfinity", -kInfinity, "minus nekonečno"}),
    RowName());

TEST(Announcement, SaysWhatJustHappenedToTheCurve)
{
    const Curve curve{1.0, 1000, 50.0, Progress::Tracing};
    EXPECT_EQ(announcement(curve), "Kreslí se křivka a = 1000, b = 50, t od -1 do 1.");
    EXPECT_EQ(announcement({0.5, 1000, 50.0, Progress::Finished}),
              "Křivka a = 1000, b = 50, t od -0.5 do 0.5 je dokončena.");
    EXPECT_EQ(announcement({kInfinity, 1000, 50.0, Progress::Stopped}),
              "Kreslení křivky a = 1000, b = 50, t od minus nekonečno do nekonečno se zastavilo.");
}

// The description follows a long session as the curve log changes it: each new curve stops the
// one before, then finishes or stops; now and then a start over. Every text is the one worded
// from scratch, and each update words only the curves that changed.
TEST(Description, WordsOnlyTheCurvesThatChanged)
{
    // Kept through the whole session, so any clause it fails to renew shows up against a
    // description made afresh.
    PictureDescription followed;
    std::vector<Curve> curves;
    std::size_t worded = 0;
    // The argument is how many curves this update should word. curvesWorded() is a running total
    // that start overs do not reset, so it is compared with a sum. A failed ASSERT leaves only
    // this lambda, and the loop goes on.
    const auto follow = [&](std::size_t changed) {
        followed.follow(curves);
        PictureDescription fresh;
        fresh.follow(curves);
        ASSERT_EQ(followed.text(), fresh.text()) << curves.size() << " curves";
        worded += changed;
        ASSERT_EQ(followed.curvesWorded(), worded) << curves.size() << " curves";
    };
    for (int i = 1; i <= 300; ++i) {
        if (i % 97 == 0) {
            curves.clear();
            follow(0);
            continue;
        }
        // Every third curve is left tracing, so curve 4 stops curve 3 and two clauses change.
        // Curve 5 follows the finished curve 4, and only its own clause is new.
        const bool stopsOneBefore = !curves.empty() && curves.back().progress == Progress::Tracing;
        if (stopsOneBefore)
            curves.back().progress = Progress::Stopped;
        // All three numbers grow with i, so no two curves share a wording and a clause in the
        // wrong place cannot go unnoticed.
        curves.push_back({static_cast<double>(i), i, 0.5 * i, Progress::Tracing});
        // From one curve to two the heading changes, and with it every curve's place.
        follow(curves.size() == 2 ? 2 : stopsOneBefore ? 2 : 1);
        if (i % 3 != 0) {
            curves.back().progress = i % 3 == 1 ? Progress::Finished : Progress::Stopped;
            follow(1);
        }
    }
}

} // namespace
