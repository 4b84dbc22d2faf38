// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "matherror.h"
#include "messages.h"

#include <optional>
#include <string>

namespace konchoida {

struct PlotState;

// The plotter's three commands.
enum class Command { Ok, AddGraph, StartOver };

// The entry texts a command finds; OK reads them.
struct EntryTexts
{
    std::string edit1, edit2, edit3;
    bool operator==(const EntryTexts &) const = default;
};

// How a command ended: which entry OK rejected, if any, and the arithmetic error it raised,
// if any (it is raised again after the observers have heard of it).
struct CommandOutcome
{
    RejectedEntry rejected = RejectedEntry::None;
    std::optional<MathError> error;
    // The state is still where the last segment drawn ended: the curve being traced goes on.
    bool curveGoesOn = false;
};

// What a tick did.
struct TickOutcome
{
    enum Kind {
        Idle,            // nothing: the state does not trace
        Drew,            // drew a segment and advanced t
        AtFinishedPoint, // moved to the finished curve's last point
        Failed,          // raised the arithmetic error `error`
    };
    Kind kind = Idle;
    std::optional<MathError> error;
    // Drew: the segment starts where the last one drawn ended, so it goes on with that curve;
    // otherwise it begins a new one.
    bool curveGoesOn = false;
    bool operator==(const TickOutcome &) const = default;
};

// Hears what the plotter does, as it does it: the session's record, the window's screen-reader
// texts and the animation's frames follow the plotter this way instead of being told by hand.
// Every method does nothing unless overridden.
class PlotObserver
{
public:
    virtual ~PlotObserver() = default;

    // A command is about to run, with the entry texts as they stand. Anything that happens
    // while it runs (a message box runs the timer) comes after this.
    virtual void commandStarting(Command command, const EntryTexts &texts);
    // The command has run, or raised the error in `outcome`; `before` and `after` are the plot
    // states around it.
    virtual void commandFinished(Command command, const CommandOutcome &outcome,
                                 const PlotState &before, const PlotState &after);
    // A tick is about to run in this state.
    virtual void tickStarting(const PlotState &before);
    // A tick has run, or failed; the states around it.
    virtual void ticked(const TickOutcome &outcome, const PlotState &before,
                        const PlotState &after);
};

} // namespace konchoida
