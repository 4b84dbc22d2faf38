// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plotobserver.h"
#include "plotter.h"

namespace konchoida {

// When the timer may tick: the window runs it exactly while another tick can change something.
// A failed tick leaves the state as it was, so every further one would fail alike; a tick at
// the finished point only moves there, so one that succeeded once would succeed for ever. A
// command may change the state, so after it every tick gets its chance again, and a command
// that leaves the state finished straight away still gets one tick, for its error.
struct TickGate
{
    bool tickFailed = false;
    bool finishedPointChecked = false;
    bool operator==(const TickGate &) const = default;

    // The gate after a command, before anything else happens.
    static TickGate afterCommand() { return {}; }

    // The gate after a tick with this outcome, which left the state in `phase`.
    TickGate afterTick(const TickOutcome &outcome, TracePhase phase) const
    {
        if (outcome.kind == TickOutcome::Failed)
            return {true, finishedPointChecked};
        return {tickFailed, phase == TracePhase::Finished};
    }

    // Whether the timer may tick in `phase`.
    bool mayTick(TracePhase phase) const
    {
        return !tickFailed && (phase == TracePhase::Tracing ||
                               (phase == TracePhase::Finished && !finishedPointChecked));
    }
};

} // namespace konchoida
