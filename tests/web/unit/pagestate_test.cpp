// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pagestate.h"

#include "matherror.h"
#include "messages.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

using namespace konchoida;

namespace {

// Only fills fields 0, 1 and 2; nothing is checked or drawn until the test calls ok().
void enter(PageState &s, const std::string &t, const std::string &a, const std::string &b)
{
    s.setFieldText(0, t);
    s.setFieldText(1, a);
    s.setFieldText(2, b);
}

// Pixels lie row after row without padding, four bytes each, so (x, y) starts at byte (y * width +
// x) * 4. Nothing checks the range: x and y must lie inside the picture.
std::array<std::uint8_t, 4> rgbaAt(const PageState &s, int x, int y)
{
    const std::uint8_t *p = s.rgba() + (static_cast<std::size_t>(y) * s.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// What OK tells the page for the three entry texts.
struct OkCase
{
    std::string name;
    std::string t, a, b;
    std::string message;
    std::optional<MathError> error;
    bool shown = false;
    // GoogleTest finds this through the argument's type and prints the row's name in place of its
    // raw bytes.
    friend void PrintTo(const OkCase &row, std::ostream *os) { *os << row.name; }
};

class PageStateOk : public testing::TestWithParam<OkCase>
{
};

// Each row gets a fresh PageState, so no picture or error carries over from another row. Message
// and error are compared separately, because a refused entry fills one and an overflow the other.
TEST_P(PageStateOk, TellsThePageTheCoresTexts)
{
    const OkCase &c = GetParam();
    PageState s;
    enter(s, c.t, c.a, c.b);
    const PageState::Report report = s.ok();
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.error, c.error);
    EXPECT_EQ(s.pictureVisible(), c.shown);
    EXPECT_EQ(s.takeFocusRequest(), -1) << "OK moves no focus";
}

// The rows cover three outcomes: accepted (no message, no error, picture shown), refused with the
// message of the field at fault, and a number too large, which gives MathError::Overflow and an
// empty message. In the last row the first two entries are good, yet the picture must stay hidden.
INSTANTIATE_TEST_SUITE_P(
    Entries, PageStateOk,
    testing::Values(
        OkCase{"Accepted", "1000", "1000", "50", "", {}, true},
        OkCase{"UpperBoundRejected", "1,5", "1000", "50", kEdit1Message, {}, false},
        OkCase{"ARejected", "1000", "1000.0", "50", kEdit2Message, {}, false},
        OkCase{"BZero", "1000", "1000", "-0", kEdit3Message, {}, false},
        OkCase{"UpperBoundOverflows", "1e400", "1000", "50", "", MathError::Overflow, false},
        OkCase{"BOverflowsAfterTheOthersAreStored", "10", "1", "1e400", "", MathError::Overflow,
               false}),
    RowName());

// ok() shows the picture without waiting for a tick, and startOver() hides it again.
TEST(PageState, PictureHiddenUntilTheFirstOkAndAfterStartingOver)
{
    PageState s;
    EXPECT_FALSE(s.pictureVisible());
    enter(s, "10", "1000", "50");
    s.ok();
    EXPECT_TRUE(s.pictureVisible());
    s.startOver();
    EXPECT_FALSE(s.pictureVisible());
}

// A request is the index of a field, or -1 for none. Starting over asks for field 0; adding a
// graph asks for field 1, since it keeps the upper bound and clears only the other two.
TEST(PageState, CommandsAskForTheWindowsFocus)
{
    PageState s;
    EXPECT_EQ(s.takeFocusRequest(), -1);
    s.startOver();
    EXPECT_EQ(s.takeFocusRequest(), 0);
    EXPECT_EQ(s.takeFocusRequest(), -1) << "taking the request clears it";
    enter(s, "10", "1000", "50");
    s.addGraph();
    EXPECT_EQ(s.takeFocusRequest(), 1);
    EXPECT_EQ(s.fieldText(0), "10");
    EXPECT_EQ(s.fieldText(1), "");
    EXPECT_EQ(s.fieldText(2), "");
}

// With an upper bound of 10 the curve takes 20 ticks, each moving t on by 0.5, so t ends at
// exactly 10.0.
TEST(PageState, TimerRunsWhileATickCanChangeSomething)
{
    PageState s;
    EXPECT_FALSE(s.timerRuns()) << "nothing to trace before OK";
    enter(s, "10", "1000", "50");
    s.ok();
    int ticks = 0;
    // The cap of 1000 keeps a timer that never stops from hanging the test; the count below would
    // then fail.
    while (s.timerRuns() && ticks < 1000) {
        EXPECT_FALSE(s.tick().error);
        ++ticks;
    }
    EXPECT_EQ(ticks, 20) << "2 * tMax segments, then the timer stops";
    EXPECT_FALSE(s.tracing());
    EXPECT_EQ(s.state().t, 10.0);
}

// This upper bound gets through ok() without an error, and the failure appears only at the first
// tick. The error then holds the timer, so later ticks report nothing until another ok() releases
// it.
TEST(PageState, FailingStateIsReportedOncePerCommand)
{
    PageState s;
    enter(s, "1e5120", "1000", "50");
    EXPECT_FALSE(s.ok().error);
    EXPECT_TRUE(s.timerRuns());
    EXPECT_EQ(s.tick().error, MathError::InvalidOp);
    EXPECT_FALSE(s.timerRuns()) << "the timer holds after the error";
    EXPECT_FALSE(s.tick().error) << "a held timer does not tick";
    // OK again, with the same failing state: reported once more.
    s.ok();
    EXPECT_EQ(s.tick().error, MathError::InvalidOp);
    EXPECT_FALSE(s.tick().error);
}

// Follows two pixels through white, drawn and white again. After ok() the dirty area is taken
// before each pixel is read.
TEST(PageState, RgbaFollowsTheRasterInTheDirtyArea)
{
    PageState s;
    EXPECT_TRUE(s.takeDirtyRect().isEmpty()) << "no raster yet";
    // The bytes can be read even before the first OK and are opaque white.
    EXPECT_EQ(rgbaAt(s, 0, 0), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    enter(s, "1000", "1000", "50");
    s.ok();
    const Rect axes = s.takeDirtyRect();
    EXPECT_EQ(axes, (Rect{10, 10, 535, 593}));
    EXPECT_EQ(rgbaAt(s, 272, 100), (std::array<std::uint8_t, 4>{255, 255, 0, 255})) << "yellow axis";
    EXPECT_TRUE(s.takeDirtyRect().isEmpty()) << "taken and cleared";
    // An upper bound of 1000 needs 2000 ticks, so the curve is only half traced here, but its
    // start is already drawn.
    for (int i = 0; i < 1000; ++i)
        s.tick();
    s.takeDirtyRect();
    EXPECT_EQ(rgbaAt(s, 272, 191), (std::array<std::uint8_t, 4>{0, 0, 0, 255})) << "curve at t=0";
    s.startOver();
    const Rect wiped = s.takeDirtyRect();
    // Wiping marks the whole picture dirty, more than the area reported after the axes were drawn.
    EXPECT_EQ(wiped, (Rect{0, 0, s.width(), s.height()}));
    EXPECT_EQ(rgbaAt(s, 272, 191), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

// An upper bound of 1 makes a curve of two ticks, just enough for it to start and finish. Taking
// the changes empties their list but leaves the curve itself in curves().
TEST(PageState, ChangesAreTakenOnce)
{
    PageState s;
    enter(s, "1", "1000", "50");
    s.ok();
    s.tick();
    s.tick();
    const auto changes = s.takeChanges();
    // An assertion that ends the test, because the next lines index both entries.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, CurveLog::Change::Started);
    EXPECT_EQ(changes[1].kind, CurveLog::Change::Finished);
    EXPECT_TRUE(s.takeChanges().empty());
    EXPECT_EQ(s.curves().size(), 1u);
}

// Four calls, ok(), two ticks and addGraph(), leave three steps, while totalTicks() still counts
// both ticks. The upper bound of 5 would need ten ticks, so the graph is added while the first
// curve is unfinished.
TEST(PageState, ScriptRecordsWhatTheUserDid)
{
    PageState s;
    enter(s, "5", "1000", "50");
    s.ok();
    s.tick();
    s.tick();
    s.addGraph();
    ASSERT_EQ(s.script().steps().size(), 3u);
    EXPECT_EQ(s.script().totalTicks(), 2);
    s.startOver();
    EXPECT_TRUE(s.script().steps().empty()) << "a start over begins a new script";
}

} // namespace
