// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session.h"

#include "matherror.h"
#include "messages.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

using namespace konchoida;

namespace {

// Drives a Session by hand through field entry, commands and ticks, and checks what it reports,
// shows, announces and records. A test fills the three fields, runs Command::Ok and then calls
// tick() itself; no real timer is involved, so timerRuns() only tells whether one would be
// running. Order matters in the checks, because takeFocusRequest() and takeChanges() clear what
// they return. Most tests let the session hold its own fields, while the last two pass in fields
// of their own, and one of them a message box as well.
void enter(Session &s, const std::string &t, const std::string &a, const std::string &b)
{
    s.setFieldText(0, t);
    s.setFieldText(1, a);
    s.setFieldText(2, b);
}

// The page's picture: hidden until the first accepted OK.
class HiddenPicture : public OffscreenSurface
{
public:
    HiddenPicture() { setImageVisible(false); }
};

// A session as the page has it: the fields' texts and the box's messages held by the session.
struct PageLike
{
    // Must stay above the session, whose initialiser uses it: members are constructed in
    // declaration order and destroyed in reverse, so the picture also outlives the session.
    HiddenPicture picture;
    Session session{picture};
};

// What OK tells the page for the three entry texts.
struct OkCase
{
    std::string name;
    std::string t, a, b;
    std::string message;
    // Empty where the row expects no arithmetic error. A rejected text sets the message instead,
    // so no row expects both.
    std::optional<MathError> error;
    bool shown = false;
    friend void PrintTo(const OkCase &row, std::ostream *os) { *os << row.name; }
};

class SessionOk : public testing::TestWithParam<OkCase>
{
};

TEST_P(SessionOk, TellsThePageTheCoresTexts)
{
    const OkCase &c = GetParam();
    PageLike page;
    Session &s = page.session;
    enter(s, c.t, c.a, c.b);
    const Session::Report report = s.runCommand(Command::Ok);
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(report.error, c.error);
    EXPECT_FALSE(report.failure);
    EXPECT_EQ(page.picture.isImageVisible(), c.shown);
    EXPECT_EQ(s.takeFocusRequest(), -1) << "OK moves no focus";
}

// The rows separate two kinds of failure. A text the field refuses, such as "1,5" for the bound or
// "1000.0" for a, gives that field's message. "1e400" is a well-formed number that fits the
// extended range but not a double, whose largest value is about 1.8e308, so it gives Overflow and
// an empty message. In either case the picture stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Entries, SessionOk,
    testing::Values(
        OkCase{"Accepted", "1000", "1000", "50", "", {}, true},
        OkCase{"UpperBoundRejected", "1,5", "1000", "50", kEdit1Message, {}, false},
        OkCase{"ARejected", "1000", "1000.0", "50", kEdit2Message, {}, false},
        OkCase{"BZero", "1000", "1000", "-0", kEdit3Message, {}, false},
        OkCase{"UpperBoundOverflows", "1e400", "1000", "50", "", MathError::Overflow, false},
        OkCase{"BOverflowsAfterTheOthersAreStored", "10", "1", "1e400", "", MathError::Overflow,
               false}),
    RowName());

TEST(Session, PictureHiddenUntilTheFirstOkAndAfterStartingOver)
{
    PageLike page;
    Session &s = page.session;
    EXPECT_FALSE(page.picture.isImageVisible());
    enter(s, "10", "1000", "50");
    s.runCommand(Command::Ok);
    EXPECT_TRUE(page.picture.isImageVisible());
    s.runCommand(Command::StartOver);
    EXPECT_FALSE(page.picture.isImageVisible());
}

// The request is the index of the field to focus, or -1 for none. Starting over asks for field 0;
// AddGraph keeps the bound and empties a and b, so it asks for field 1.
TEST(Session, CommandsAskForTheWindowsFocus)
{
    PageLike page;
    Session &s = page.session;
    EXPECT_EQ(s.takeFocusRequest(), -1);
    s.runCommand(Command::StartOver);
    EXPECT_EQ(s.takeFocusRequest(), 0);
    EXPECT_EQ(s.takeFocusRequest(), -1) << "taking the request clears it";
    enter(s, "10", "1000", "50");
    s.runCommand(Command::AddGraph);
    EXPECT_EQ(s.takeFocusRequest(), 1);
    EXPECT_EQ(s.fieldText(0), "10");
    EXPECT_EQ(s.fieldText(1), "");
    EXPECT_EQ(s.fieldText(2), "");
}

TEST(Session, TimerRunsWhileATickCanChangeSomething)
{
    PageLike page;
    Session &s = page.session;
    EXPECT_FALSE(s.timerRuns()) << "nothing to trace before OK";
    enter(s, "10", "1000", "50");
    s.runCommand(Command::Ok);
    int ticks = 0;
    // The cap of 1000 keeps a timer that never stops from hanging the test; the count below then
    // fails instead. With a bound of 10, t goes from -10 to 10 in steps of 1, which makes 20
    // ticks.
    while (s.timerRuns() && ticks < 1000) {
        EXPECT_FALSE(s.tick().error);
        ++ticks;
    }
    EXPECT_EQ(ticks, 20) << "2 * tMax segments, then the timer stops";
    EXPECT_FALSE(s.tracing());
    EXPECT_EQ(s.state().t, 10.0);
}

// Unlike 1e400, the bound 1e5120 passes OK without an error, and the failure appears only at the
// first tick. That error holds the timer, and a further tick returns an empty report until another
// OK releases it.
TEST(Session, FailingStateIsReportedOncePerCommand)
{
    PageLike page;
    Session &s = page.session;
    enter(s, "1e5120", "1000", "50");
    EXPECT_FALSE(s.runCommand(Command::Ok).error);
    EXPECT_TRUE(s.timerRuns());
    EXPECT_EQ(s.tick().error, MathError::InvalidOp);
    EXPECT_FALSE(s.timerRuns()) << "the timer holds after the error";
    EXPECT_FALSE(s.tick().error) << "a held timer does not tick";
    // OK again, with the same failing state: reported once more.
    s.runCommand(Command::Ok);
    EXPECT_EQ(s.tick().error, MathError::InvalidOp);
    EXPECT_FALSE(s.tick().error);
}

TEST(Session, EndStopsTheCurveAloudAndTheTimerForGood)
{
    PageLike page;
    Session &s = page.session;
    enter(s, "1000", "1000", "50");
    s.runCommand(Command::Ok);
    s.tick();
    // Discards the Started change, so that the list taken after end() holds just what end() added.
    // One tick of the 2000 this curve needs leaves it unfinished.
    s.takeChanges();
    s.end();
    const auto changes = s.takeChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, CurveLog::Change::Stopped);
    EXPECT_EQ(changes[0].announcement,
              "Kreslení křivky a = 1000, b = 50, t od -1000 do 1000 se zastavilo.");
    EXPECT_EQ(s.curves().back().progress, CurveLog::Progress::Stopped);
    EXPECT_EQ(s.pictureDescription(),
              "Nakreslená křivka: a = 1000, b = 50, t od -1000 do 1000, nedokončena.");
    EXPECT_FALSE(s.timerRuns());
    const double t = s.state().t;
    s.tick();
    EXPECT_EQ(s.state().t, t) << "no tick after the end";
    s.end();
    EXPECT_TRUE(s.takeChanges().empty()) << "told once";
}

// A bound of 1 needs two ticks, from -1 to 0 and from 0 to 1, so one take returns both the start
// and the finish, in that order.
TEST(Session, ChangesAreTakenOnceWordedForAScreenReader)
{
    PageLike page;
    Session &s = page.session;
    enter(s, "1", "1000", "50");
    s.runCommand(Command::Ok);
    s.tick();
    s.tick();
    const auto changes = s.takeChanges();
    EXPECT_EQ(changes,
              (std::vector<SpokenCurves::Change>{
                  {CurveLog::Change::Started, "Kreslí se křivka a = 1000, b = 50, t od -1 do 1."},
                  {CurveLog::Change::Finished,
                   "Křivka a = 1000, b = 50, t od -1 do 1 je dokončena."}}));
    EXPECT_TRUE(s.takeChanges().empty());
    EXPECT_EQ(s.curves().size(), 1u);
    EXPECT_EQ(s.pictureDescription(),
              "Nakreslená křivka: a = 1000, b = 50, t od -1 do 1, dokončena.");
    s.runCommand(Command::StartOver);
    EXPECT_EQ(s.takeChanges(),
              (std::vector<SpokenCurves::Change>{{CurveLog::Change::Cleared, ""}}));
    EXPECT_EQ(s.pictureDescription(), texts::kNoCurveYet);
}

TEST(Session, ScriptRecordsWhatTheUserDid)
{
    PageLike page;
    Session &s = page.session;
    enter(s, "5", "1000", "50");
    s.runCommand(Command::Ok);
    s.tick();
    s.tick();
    s.runCommand(Command::AddGraph);
    // Two commands and two ticks give three steps, so ticks do not each get a step of their own;
    // totalTicks() counts them.
    ASSERT_EQ(s.script().steps().size(), 3u);
    EXPECT_EQ(s.script().totalTicks(), 2);
    s.runCommand(Command::StartOver);
    EXPECT_TRUE(s.script().steps().empty()) << "a start over begins a new script";
}

// The window's way: its own fields and a modal box that runs the timer while it is open.
class TickingBox : public InfoBox
{
public:
    // Set after construction, because the session takes the box in its constructor. It must be set
    // before the first message, since showMessage() dereferences it.
    Session *session = nullptr;
    std::vector<std::string> shown;
    std::vector<bool> timerRanInBox;
    void showMessage(const std::string &text) override
    {
        shown.push_back(text);
        // Recorded before the loop, which ends only once timerRuns() is false.
        timerRanInBox.push_back(session->timerRuns());
        // The box's own event loop: the timer ticks under it while the gate lets it.
        while (session->timerRuns())
            EXPECT_FALSE(session->tick().failed());
    }
};

// Throws something other than EMathError, so that the report has to carry it in failure and not in
// error.
class ThrowingField : public TextField
{
public:
    std::string text() const override { throw std::length_error("too long"); }
};

TEST(Session, WindowsBoxShowsTheMessageAndTheTicksUnderItReportNone)
{
    OffscreenSurface picture;
    TextField t, a, b;
    // The fields and the box are declared before the session that is given their addresses, so
    // they are destroyed after it.
    TickingBox box;
    Session s(picture, {&t, &a, &b}, &box);
    box.session = &s;
    enter(s, "3", "1000", "50");
    EXPECT_EQ(t.text(), "3") << "the window's own field holds the text";
    EXPECT_FALSE(s.runCommand(Command::Ok).failed());
    a.setText("1000.0");
    // Rejected after the bound is stored: the message goes to the window's box once, and to
    // the report, which the ticks the box ran did not take.
    const Session::Report report = s.runCommand(Command::Ok);
    EXPECT_EQ(report.message, kEdit2Message);
    EXPECT_EQ(box.shown, std::vector<std::string>{kEdit2Message});
    EXPECT_EQ(box.timerRanInBox, std::vector<bool>{true}) << "the gate opened before the box";
    // The bound of 3 gives 2 * 3 = 6 ticks, all run inside the second OK while its message was
    // showing; the first OK was followed by none.
    EXPECT_EQ(s.script().totalTicks(), 6) << "the curve traced to its end under the box";
    EXPECT_EQ(s.takeFocusRequest(), -1) << "the window's fields take their focus themselves";
}

TEST(Session, OtherExceptionsAreReportedByTheirWords)
{
    OffscreenSurface picture;
    ThrowingField t;
    TextField a, b;
    Session s(picture, {&t, &a, &b});
    const Session::Report report = s.runCommand(Command::Ok);
    EXPECT_EQ(report.failure, std::optional<std::string>("too long"));
    EXPECT_FALSE(report.error);
    // guarded() turns the outcome of any callable into a report: not failed when nothing is
    // thrown, and the error code when an EMathError is.
    EXPECT_EQ(s.guarded([] {}).failed(), false);
    EXPECT_EQ(s.guarded([] { throw EMathError(MathError::ZeroDivide); }).error,
              MathError::ZeroDivide);
}

} // namespace
