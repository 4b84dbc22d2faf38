// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripttext.h"

#include "rowname.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

using namespace konchoida;

namespace {

// Checks the text form of a CommandScript from both sides. One parameterized suite builds a script
// from a start state and three field texts, writes it with scriptToText, reads it back with
// scriptFromText and compares the two; the other feeds scriptFromText malformed texts and expects
// an empty result. A last test shows that the head shared by many of the malformed texts is itself
// valid.
struct RoundTrip
{
    std::string name;
    PlotState start;
    std::string edit1, edit2, edit3;
    friend void PrintTo(const RoundTrip &row, std::ostream *os) { *os << row.name; }
};

class SessionTextRoundTrip : public testing::TestWithParam<RoundTrip>
{
};

// Stricter than ==, which takes -0.0 and 0.0 as equal, and looser in one point: two NaNs of the
// same sign count as the same, though == would tell them apart.
bool sameBits(double x, double y)
{
    return std::signbit(x) == std::signbit(y) && (x == y || (std::isnan(x) && std::isnan(y)));
}

TEST_P(SessionTextRoundTrip, ComesBackExactly)
{
    const RoundTrip &c = GetParam();
    CommandScript script;
    script.restart(c.start);
    script.addOk(c.edit1, c.edit2, c.edit3);
    script.addTicks(7);
    script.addGraph();
    // Three empty texts must survive as a step of their own, between the graph and the last tick.
    script.addOk("", "", "");
    script.addTicks(1);

    const auto back = scriptFromText(scriptToText(script));
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameBits(back->start().t, c.start.t));
    EXPECT_TRUE(sameBits(back->start().tMax, c.start.tMax));
    EXPECT_EQ(back->start().a, c.start.a);
    EXPECT_TRUE(sameBits(back->start().b, c.start.b));
    EXPECT_EQ(back->steps(), script.steps());
    // 7 + 1, summed across the steps that lie between the two runs of ticks.
    EXPECT_EQ(back->totalTicks(), 8);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The start values go to the edges of their types: both infinities, the smallest subnormal double,
// and both ends of a 32-bit int, the lowest written as -2147483647 - 1 because 2147483648 does not
// fit an int. Texts holding line breaks, or looking like steps or length prefixes, must not be
// taken for structure.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SessionTextRoundTrip,
    testing::Values(
        RoundTrip{"Recommended", {}, "1000", "1000", "50"},
        RoundTrip{"TextsWithSpacesAndLineBreaks", {}, " 12 ", "a b\nc", "\n"},
        RoundTrip{"TextsThatLookLikeSteps", {}, "ticks 5", "4:abcd", "ok 1:x"},
        RoundTrip{"CzechText", {}, "Nové zadání", "čšř", "ž"},
        RoundTrip{"NegativeZeroAndInfinity", {-0.0, kInf, -2147483647 - 1, -kInf}, "1", "2", "3"},
        RoundTrip{"SubnormalAndTiny", {4.9406564584124654e-324, 0.1, 2147483647, -1e-310}, "", "",
                  ""}),
    RowName());

struct BadText
{
    std::string name;
    std::string text;
    friend void PrintTo(const BadText &row, std::ostream *os) { *os << row.name; }
};

class SessionTextRefuses : public testing::TestWithParam<BadText>
{
};

TEST_P(SessionTextRefuses, WhatIsNotAScript)
{
    EXPECT_FALSE(scriptFromText(GetParam().text));
}

// A valid version line and start, so that a text built on it can be refused only for what follows.
const std::string kHead = "konchoida-session 1\nstart 0x0p+0 0x0p+0 0 0x0p+0\n";

// An ok step holds three texts, each led by its length: "9:50" promises nine where only "50" and
// the line break remain. Tick counts are bounded below what 64 bits hold, as 2^63 - 1 is refused
// too, and the bound applies to the sum: 2^53 - 1 and 2 fail together, even with an ok step
// between them.
INSTANTIATE_TEST_SUITE_P(
    Texts, SessionTextRefuses,
    testing::Values(BadText{"Empty", ""},
                    BadText{"OtherVersion", "konchoida-session 2\nstart 0 0 0 0\n"},
                    BadText{"NoStart", "konchoida-session 1\n"},
                    BadText{"StartMissingB", "konchoida-session 1\nstart 0 0 0\n"},
                    BadText{"AOutOfRange", "konchoida-session 1\nstart 0 0 2147483648 0\n"},
                    BadText{"RealWithGarbage", "konchoida-session 1\nstart 0x1p+0z 0 0 0\n"},
                    BadText{"LengthBeyondTheText", kHead + "ok 4:1000 4:1000 9:50\n"},
                    BadText{"LengthNotANumber", kHead + "ok x:1 1:2 1:3\n"},
                    BadText{"TwoTextsOnly", kHead + "ok 1:1 1:2\n"},
                    BadText{"NoTicks", kHead + "ticks 0\n"},
                    BadText{"NegativeTicks", kHead + "ticks -5\n"},
                    BadText{"TicksNearTwoToThe63", kHead + "ticks 9223372036854775807\n"},
                    BadText{"TicksBeyondTwoToThe63", kHead + "ticks 9223372036854775808\n"},
                    BadText{"TicksBeyondTheLimitTogether",
                            kHead + "ticks 9007199254740991\nok 0: 0: 0:\nticks 2\n"},
                    BadText{"UnknownStep", kHead + "wipe\n"},
                    BadText{"NoLineBreakAtTheEnd", kHead + "addgraph"}),
    RowName());

TEST(SessionText, AcceptsAStartAlone)
{
    const auto script = scriptFromText(kHead);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->steps().empty());
}

} // namespace
