// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tickgate.h"

#include "rowname.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using namespace konchoida;

namespace {

// One step from a gate: a command (no tick outcome) or a tick with its outcome and the phase it
// left; then whether the timer may tick in each phase.
struct GateCase
{
    std::string name;
    // Read for a tick only: a command's result comes from the static `afterCommand()`, which takes
    // no gate.
    TickGate from;
    std::optional<TickOutcome::Kind> tick; // none: a command
    // Also unread for a command, so the `{}` in those rows, which gives the enum's zero value and
    // not this default, has no effect.
    TracePhase left = TracePhase::Tracing;
    TickGate to;
    bool mayTrace = false;
    bool mayFinish = false;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in place
    // of the struct's raw bytes.
    friend void PrintTo(const GateCase &row, std::ostream *os) { *os << row.name; }
};

class TickGateCase : public testing::TestWithParam<GateCase>
{
};

TEST_P(TickGateCase, DecidesWhenTheTimerMayTick)
{
    const GateCase &c = GetParam();
    // The outcome's other two members are the same for each row, so the rows vary only the kind,
    // the phase left and the starting gate.
    const TickGate to =
        c.tick ? c.from.afterTick({*c.tick, {}, false}, c.left) : TickGate::afterCommand();
    EXPECT_EQ(to, c.to);
    // Holds for every row, so the table has no column for it.
    EXPECT_FALSE(to.mayTick(TracePhase::Idle)) << "an idle state never ticks";
    EXPECT_EQ(to.mayTick(TracePhase::Tracing), c.mayTrace);
    EXPECT_EQ(to.mayTick(TracePhase::Finished), c.mayFinish);
}

// As the rows expect, the first flag shuts the gate in both phases, the second in Finished alone:
// `{false, true}` may still trace.
constexpr TickGate kOpen{false, false};
constexpr TickGate kFailed{true, false};
constexpr TickGate kChecked{false, true};
constexpr TickGate kFailedChecked{true, true};

// A tick builds on the gate it starts from: Failed on `{false, true}` gives `{true, true}`, and
// Drew on `{true, false}` leaves the failure set. Drew that leaves Finished turns `{false, false}`
// into `{false, true}`, while an Idle tick clears the second flag again.
INSTANTIATE_TEST_SUITE_P(
    Gate, TickGateCase,
    testing::Values(
        GateCase{"CommandReopensAFailedGate", kFailedChecked, {}, {}, kOpen, true, true},
        GateCase{"StartsOpen", TickGate{}, {}, {}, kOpen, true, true},
        GateCase{"DrawingGoesOn", kOpen, TickOutcome::Drew, TracePhase::Tracing, kOpen, true, true},
        GateCase{"LastSegmentChecksTheFinishedPoint", kOpen, TickOutcome::Drew,
                 TracePhase::Finished, kChecked, true, false},
        GateCase{"FinishedPointOnceAfterACommand", kOpen, TickOutcome::AtFinishedPoint,
                 TracePhase::Finished, kChecked, true, false},
        GateCase{"IdleTickForgetsTheFinishedPoint", kChecked, TickOutcome::Idle, TracePhase::Idle,
                 kOpen, true, true},
        GateCase{"FailedTickStopsTracing", kOpen, TickOutcome::Failed, TracePhase::Tracing, kFailed,
                 false, false},
        GateCase{"FailedTickAtTheFinishedPoint", kOpen, TickOutcome::Failed, TracePhase::Finished,
                 kFailed, false, false},
        GateCase{"FailedTickKeepsTheCheckedPoint", kChecked, TickOutcome::Failed,
                 TracePhase::Finished, kFailedChecked, false, false},
        GateCase{"TickAfterAFailureStaysShut", kFailed, TickOutcome::Drew, TracePhase::Tracing,
                 kFailed, false, false}),
    RowName());

} // namespace
