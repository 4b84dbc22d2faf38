// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Command sequences on the real raster canvas. The input is lines: the first three are the
// texts of the three entry fields, each further line a command:
//   O  OK            N  "Nové zadání"        P  "Přidat další graf"
//   T<n>  n ticks (1 without a number)
//   1<text>, 2<text>, 3<text>  type a new text into that field
//   B<n>  n ticks inside every later information box, as the nested event loop runs them
// Invariants: no crash or undefined behaviour; a failed tick fails again without changing the
// state or the picture; no NaN in the state; after start over tMax is 0, every field is empty
// and the picture is hidden and white.

#include "invariant.h"
#include "matherror.h"
#include "plotter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

using namespace konchoida;

namespace {

// Keeps one input's run short, yet long enough for the 2000 segments of the recommended curve.
constexpr std::int64_t kTickBudget = 3'000;

bool sameState(const PlotState &x, const PlotState &y)
{
    return std::memcmp(&x.t, &y.t, sizeof x.t) == 0 &&
           std::memcmp(&x.tMax, &y.tMax, sizeof x.tMax) == 0 && x.a == y.a &&
           std::memcmp(&x.b, &y.b, sizeof x.b) == 0;
}

void checkNoNaN(const PlotState &s)
{
    check(!std::isnan(s.t) && !std::isnan(s.tMax) && !std::isnan(s.b), "NaN in the state");
}

// The information box runs ticks while it is open, as the window's nested event loop does.
class TickingBox : public InfoBox
{
public:
    void showMessage(const std::string &text) override
    {
        message = text;
        ++shown;
        if (whileOpen)
            whileOpen();
    }
    std::function<void()> whileOpen;
    std::string message;
    int shown = 0;
};

std::int64_t countOf(std::string_view digits, std::int64_t fallback)
{
    if (digits.empty())
        return fallback;
    std::int64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            break;
        n = std::min<std::int64_t>(n * 10 + (c - '0'), kTickBudget);
    }
    return n;
}

struct Session
{
    OffscreenSurface image;
    TextField edit1, edit2, edit3;
    TickingBox box;
    Plotter plotter{image, edit1, edit2, edit3, box};
    std::int64_t budget = kTickBudget;
    // Set once a tick has failed twice alike; every further tick in that state fails the same
    // way, so it is skipped until a command changes the state (exceptions are slow here).
    bool failing = false;

    // One tick with its invariants; a failing tick must fail again and change nothing then.
    void tick()
    {
        if (budget <= 0 || failing)
            return;
        --budget;
        const PlotState before = plotter.state();
        const TracePhase phase = plotter.phase();
        const bool hadRaster = image.hasRaster();
        try {
            plotter.tick();
        } catch (const EInvalidOp &) {
            checkNoNaN(plotter.state());
            const PlotState failed = plotter.state();
            if (image.hasRaster())
                image.canvas().takeDirtyRect();
            bool again = false;
            try {
                plotter.tick();
            } catch (const EInvalidOp &) {
                again = true;
            }
            check(again, "a failed tick did not fail again");
            check(sameState(failed, plotter.state()), "a failing tick changed the state");
            check(!image.hasRaster() || image.canvas().dirtyRect().isEmpty(),
                  "a failing tick drew");
            failing = true;
            return;
        }
        const PlotState &after = plotter.state();
        checkNoNaN(after);
        switch (phase) {
        case TracePhase::Idle:
            check(sameState(before, after) && hadRaster == image.hasRaster(),
                  "an idle tick changed something");
            break;
        case TracePhase::Tracing:
            check(after.t == before.t + 1.0 && after.tMax == before.tMax,
                  "a tracing tick did not advance t by one");
            break;
        case TracePhase::Finished:
            check(sameState(before, after), "a finished tick changed the state");
            break;
        }
    }

    void ok()
    {
        failing = false;
        const int shownBefore = box.shown;
        try {
            plotter.ok();
        } catch (const EOverflow &) {
            check(box.shown == shownBefore, "a message after the overflow error");
            checkNoNaN(plotter.state());
            return;
        }
        checkNoNaN(plotter.state());
        if (box.shown != shownBefore)
            return;
        // Accepted: the picture is shown with both axes, end to end.
        const PlotState &s = plotter.state();
        check(s.b != 0 && s.t == -s.tMax, "an accepted OK left b zero or t off");
        check(image.isImageVisible(), "an accepted OK left the picture hidden");
        const RasterCanvas &raster = *image.raster();
        const int cx = raster.width() / 2, cy = raster.height() / 2;
        check(raster.pixel(10, cy) == clYellow &&
                  raster.pixel(raster.width() - 11, cy) == clYellow &&
                  raster.pixel(cx, 10) == clYellow &&
                  raster.pixel(cx, raster.height() - 1) == clYellow,
              "an accepted OK did not draw the axes");
    }

    void startOver()
    {
        failing = false;
        const double tMax = plotter.state().tMax;
        plotter.startOver();
        const PlotState &s = plotter.state();
        check(s.tMax == 0 && !std::signbit(s.tMax), "start over left tMax non-zero");
        check(s.t == -tMax, "start over did not set t to the negated upper bound");
        check(edit1.text().empty() && edit2.text().empty() && edit3.text().empty(),
              "start over left a field filled");
        check(!image.isImageVisible(), "start over left the picture shown");
        const RasterCanvas &raster = *image.raster();
        const std::uint32_t *bits = raster.bits();
        check(std::all_of(bits, bits + raster.width() * raster.height(),
                          [](std::uint32_t p) { return (p & 0xFFFFFF) == clWhite; }),
              "start over left a pixel that is not white");
    }

    void addGraph()
    {
        failing = false;
        const std::string first = edit1.text();
        const PlotState before = plotter.state();
        plotter.addGraph();
        const PlotState &s = plotter.state();
        check(s.tMax == 0 && s.t == -1000.0 && s.a == before.a &&
                  std::memcmp(&s.b, &before.b, sizeof s.b) == 0,
              "add another graph set the wrong state");
        check(edit1.text() == first && edit2.text().empty() && edit3.text().empty(),
              "add another graph emptied the wrong fields");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Session session;
    std::int64_t ticksInBox = 0;
    session.box.whileOpen = [&session, &ticksInBox] {
        for (std::int64_t k = 0; k < ticksInBox; ++k)
            session.tick();
    };

    std::string_view input(reinterpret_cast<const char *>(data), size);
    int lineNumber = 0;
    while (!input.empty()) {
        const std::size_t newline = input.find('\n');
        const std::string_view line = input.substr(0, newline);
        input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
        TextField *const fields[] = {&session.edit1, &session.edit2, &session.edit3};
        if (lineNumber < 3) {
            fields[lineNumber++]->setText(std::string(line));
            continue;
        }
        if (line.empty())
            continue;
        const std::string_view rest = line.substr(1);
        switch (line[0]) {
        case 'O':
            session.ok();
            break;
        case 'N':
            session.startOver();
            break;
        case 'P':
            session.addGraph();
            break;
        case 'T':
            for (std::int64_t k = countOf(rest, 1); k > 0 && session.budget > 0; --k)
                session.tick();
            break;
        case 'B':
            ticksInBox = countOf(rest, 1);
            break;
        case '1':
        case '2':
        case '3':
            fields[line[0] - '1']->setText(std::string(rest));
            break;
        default:
            break;
        }
    }
    return 0;
}
