// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drawlog.h"
#include "session.h"

#include "rowname.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace konchoida;

namespace {

// One thing the user or the timer does: OK with three texts, "Přidat další graf", "Nové
// zadání", or ticks. Timer ticks run while the session's timer runs, as the page gives them;
// forced ticks run whatever the timer says (idle ones, the finished point again and again,
// a failing state ticked again), as a window's box lets them run.
struct Act
{
    enum Kind { Ok, AddGraph, StartOver, Ticks, ForcedTicks } kind;
    std::string t, a, b;
    int ticks = 0;
};

Act ok(std::string t, std::string a, std::string b)
{
    return {Act::Ok, std::move(t), std::move(a), std::move(b), 0};
}
Act ticks(int n)
{
    return {Act::Ticks, {}, {}, {}, n};
}
Act forced(int n)
{
    return {Act::ForcedTicks, {}, {}, {}, n};
}
const Act kAddGraph{Act::AddGraph, {}, {}, {}, 0};
const Act kStartOver{Act::StartOver, {}, {}, {}, 0};

void play(Session &session, const std::vector<Act> &acts)
{
    for (const Act &act : acts) {
        switch (act.kind) {
        case Act::Ok:
            session.setFieldText(0, act.t);
            session.setFieldText(1, act.a);
            session.setFieldText(2, act.b);
            session.runCommand(Command::Ok);
            break;
        case Act::AddGraph:
            session.runCommand(Command::AddGraph);
            break;
        case Act::StartOver:
            session.runCommand(Command::StartOver);
            break;
        case Act::Ticks:
            for (int k = 0; k < act.ticks; ++k)
                session.tick();
            break;
        case Act::ForcedTicks:
            for (int k = 0; k < act.ticks; ++k)
                session.guarded([&] { session.plotter().tick(); });
            break;
        }
    }
}

// A frame as the encoder takes it: its index, the area it says changed and its pixels, hashed.
struct Frame
{
    std::int64_t index;
    Rect changed;
    std::size_t pixels;
    bool operator==(const Frame &) const = default;
};

std::size_t pixelHash(const RasterCanvas &canvas)
{
    const std::size_t size = std::size_t(canvas.width()) * canvas.height();
    return std::hash<std::string_view>()(
        {reinterpret_cast<const char *>(canvas.bits()), size * sizeof(std::uint32_t)});
}

FrameSink keepInto(std::vector<Frame> &frames)
{
    return [&frames](const RasterCanvas &canvas, const Rect &changed, std::int64_t index) {
        frames.push_back({index, changed, pixelHash(canvas)});
        return true;
    };
}

struct LogCase
{
    std::string name;
    std::vector<Act> acts;
};

class DrawLogReplay : public testing::TestWithParam<LogCase>
{
};

// The log's frames are the script's, pixel for pixel and changed area for changed area, at
// every frame count, including more frames than ticks; the last is the live picture.
TEST_P(DrawLogReplay, GivesTheScriptsFrames)
{
    OffscreenSurface picture;
    Session session(picture);
    session.keepDrawLog();
    play(session, GetParam().acts);
    const CommandScript &script = session.script();
    const std::vector<std::uint8_t> log = session.drawLogBytes();
    ASSERT_FALSE(log.empty());
    const DrawLogBytes bytes{log.data(), log.size()};
    ASSERT_TRUE(drawLogFits(bytes, script));
    for (const std::int64_t frames : {1, 2, 7, 40, 401}) {
        SCOPED_TRACE(frames);
        std::vector<Frame> fromScript, fromLog;
        EXPECT_TRUE(replayScript(script, frames, keepInto(fromScript)));
        EXPECT_TRUE(replayDrawLog(bytes, script, frames, keepInto(fromLog)));
        ASSERT_EQ(fromLog.size(), fromScript.size());
        for (std::size_t k = 0; k < fromLog.size(); ++k)
            ASSERT_TRUE(fromLog[k] == fromScript[k]) << "frame " << k;
        if (picture.hasRaster()) {
            EXPECT_EQ(fromLog.back().pixels, pixelHash(*picture.raster()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DrawLogReplay,
    testing::Values(LogCase{"Recommended", {ok("1000", "1000", "50"), ticks(2100)}},
                    // Most of its 200,000 ticks lie far off the picture.
                    LogCase{"MostlyOffThePicture", {ok("1e5", "1000", "50"), ticks(200'001)}},
                    LogCase{"StoppedHalfWayThenAnother",
                            {ok("1000", "1000", "50"), ticks(900), kAddGraph, ticks(5),
                             ok("1000", "-400", "-20"), ticks(2100)}},
                    LogCase{"WipedThenAnother",
                            {ok("1000", "1000", "50"), ticks(700), kStartOver, ticks(3),
                             ok("400", "200", "-30"), ticks(300)}},
                    LogCase{"WipedAtTheEnd", {ok("1000", "1000", "50"), ticks(700), kStartOver}},
                    // a rejected: a = 0 with the old b, the line y = 50 traced behind the box.
                    LogCase{"RejectedEntryTracesBehindItsBox",
                            {ok("300", "1000", "50"), ticks(600), kAddGraph, ok("300", "abc", ""),
                             forced(600)}},
                    LogCase{"FailingTicksThenACurve",
                            {ok("1e19", "1", "1"), forced(3), ok("1e400", "1", "1"), forced(2),
                             ok("20", "5", "5"), ticks(50)}},
                    LogCase{"FinishedPointAndIdleTicks",
                            {ok("20", "5", "5"), forced(60), kAddGraph, forced(10),
                             ok("20", "-5", "5"), forced(45)}},
                    LogCase{"OnlyAxes", {ok("1000", "1000", "50")}}, LogCase{"NothingAtAll", {}}),
    RowName());

// A log drawn along another script, or for another picture, or cut short, or altered, is
// refused before any frame; the script's own replay still makes the animation.
TEST(DrawLog, RefusesALogOfAnotherScript)
{
    OffscreenSurface picture, other;
    Session session(picture), another(other);
    session.keepDrawLog();
    another.keepDrawLog();
    play(session, {ok("1000", "1000", "50"), ticks(500)});
    play(another, {ok("1000", "1000", "51"), ticks(500)});
    const std::vector<std::uint8_t> log = session.drawLogBytes();
    const std::vector<std::uint8_t> foreign = another.drawLogBytes();
    ASSERT_TRUE(drawLogFits({log.data(), log.size()}, session.script()));

    std::vector<std::uint8_t> altered = log;
    altered.back() ^= 0x01; // the last entry's line, or its ticks
    std::vector<std::uint8_t> longer = log;
    longer.push_back(0x01); // ticks whose number never comes
    std::vector<std::uint8_t> moreTicks = log;
    moreTicks.insert(moreTicks.end(), {0x01, 0x05});
    const struct
    {
        const char *name;
        std::vector<std::uint8_t> bytes;
        PictureSize size;
    } rows[] = {
        {"anotherScript", foreign, {}},
        {"anotherPicture", log, {kPictureWidth + 1, kPictureHeight}},
        {"cutShort", {log.begin(), log.end() - 3}, {}},
        {"magicOnly", {log.begin(), log.begin() + 4}, {}},
        {"altered", altered, {}},
        {"anEntryUnfinished", longer, {}},
        {"moreTicksThanTheScript", moreTicks, {}},
        {"nothing", {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const DrawLogBytes bytes{row.bytes.data(), row.bytes.size()};
        int frames = 0;
        EXPECT_FALSE(drawLogFits(bytes, session.script(), row.size));
        EXPECT_FALSE(replayDrawLog(
            bytes, session.script(), 5,
            [&](const RasterCanvas &, const Rect &, std::int64_t) { return ++frames, true; },
            row.size));
        EXPECT_EQ(frames, 0);
    }
    // A tick the log has not heard of (the script ran on without it) leaves no log at all.
    OffscreenSurface late;
    Session lateSession(late);
    play(lateSession, {ok("1000", "1000", "50")});
    lateSession.keepDrawLog();
    play(lateSession, {ticks(10)});
    EXPECT_TRUE(lateSession.drawLogBytes().empty()) << "kept only from the next wipe";
    play(lateSession, {kStartOver, ok("1000", "1000", "50"), ticks(10)});
    const std::vector<std::uint8_t> afterWipe = lateSession.drawLogBytes();
    EXPECT_TRUE(drawLogFits({afterWipe.data(), afterWipe.size()}, lateSession.script()));
}

// Past its bound the log is dropped, its memory freed, and kept again from the next wipe.
TEST(DrawLog, IsDroppedPastItsLimitUntilTheNextWipe)
{
    OffscreenSurface picture;
    Session session(picture);
    session.keepDrawLog(512);
    play(session, {ok("1000", "1000", "50"), ticks(300)});
    EXPECT_FALSE(session.drawLog()->dropped()) << session.drawLog()->size() << " bytes";
    play(session, {ticks(1800)});
    EXPECT_TRUE(session.drawLog()->dropped());
    EXPECT_EQ(session.drawLog()->size(), 0u);
    EXPECT_TRUE(session.drawLogBytes().empty());
    play(session, {kStartOver, ok("1000", "1000", "50"), ticks(100)});
    EXPECT_FALSE(session.drawLog()->dropped());
    const std::vector<std::uint8_t> log = session.drawLogBytes();
    EXPECT_TRUE(drawLogFits({log.data(), log.size()}, session.script()));
}

// Lines at the picture's edges, each drawn in a tick of its own: those just off it are left out,
// those that touch it by a pixel kept, frame for frame and changed area for changed area.
TEST(DrawLog, KeepsEveryLineThatReachesThePicture)
{
    const int w = 40, h = 30;
    struct Line
    {
        int pen;
        Vertex from, to;
    };
    std::vector<Line> lines;
    for (const int pen : {1, 2, 3}) {
        for (const int off : {-pen - 1, -pen, -pen + 1, 0}) {
            lines.push_back({pen, {off, 5}, {off, 9}});
            lines.push_back({pen, {5, off}, {9, off}});
            lines.push_back({pen, {w - 1 - off - pen, 5}, {w - 1 - off - pen, 9}});
            lines.push_back({pen, {5, h - 1 - off - pen}, {9, h - 1 - off - pen}});
        }
        lines.push_back({pen, {-100, -100}, {w + 100, h + 100}});
        lines.push_back({pen, {-100, 0}, {0, -100}});
    }
    RasterCanvas live(w, h);
    ScriptRecorder recorder;
    const CommandScript &script = recorder.script();
    DrawLog log(recorder, {w, h});
    live.setRecord(&log);
    std::vector<std::pair<Rect, std::size_t>> seen;
    const PlotState tracing{0, 1, 1, 1};
    for (const Line &line : lines) {
        recorder.tickStarting(tracing);
        live.setPenWidth(line.pen);
        live.setPenColor(line.pen == 2 ? clBlack : clRed);
        live.moveTo(line.from.x, line.from.y);
        live.lineTo(line.to.x, line.to.y);
        recorder.ticked({TickOutcome::Drew, {}, true}, tracing, tracing);
        seen.emplace_back(live.takeDirtyRect(), pixelHash(live));
    }
    const std::vector<std::uint8_t> bytes = log.bytes();
    std::vector<Frame> frames;
    ASSERT_TRUE(replayDrawLog({bytes.data(), bytes.size()}, script,
                              static_cast<std::int64_t>(lines.size()) + 1, keepInto(frames),
                              {w, h}));
    ASSERT_EQ(frames.size(), lines.size() + 1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(frames[k + 1].changed, seen[k].first) << "line " << k;
        EXPECT_EQ(frames[k + 1].pixels, seen[k].second) << "line " << k;
    }
}

std::size_t logSize(const std::vector<Act> &acts)
{
    OffscreenSurface picture;
    Session session(picture);
    session.keepDrawLog();
    play(session, acts);
    return session.drawLogBytes().size();
}

// The ticks off the picture cost next to nothing, however many: ten times the ticks of the same
// curve, all the more of them far off, add a few bytes; a tick on the picture about a byte.
TEST(DrawLog, KeepsRunsOffThePictureAsOneEntry)
{
    const std::size_t tenThousand = logSize({ok("1e4", "1000", "50"), ticks(20'000)});
    const std::size_t hundredThousand = logSize({ok("1e5", "1000", "50"), ticks(200'000)});
    EXPECT_LE(hundredThousand, tenThousand + 16) << tenThousand << " bytes for 20,000 ticks";
    const std::size_t recommended = logSize({ok("1000", "1000", "50"), ticks(2000)});
    EXPECT_LE(recommended, 3000u) << "for 2,000 ticks";
}

} // namespace
