// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotobserver.h"

namespace konchoida {

// Empty rather than pure virtual, so an observer overrides just the events it needs.
void PlotObserver::commandStarting(Command, const EntryTexts &) {}
void PlotObserver::commandFinished(Command, const CommandOutcome &, const PlotState &,
                                   const PlotState &)
{
}
void PlotObserver::tickStarting(const PlotState &) {}
// Also runs inside the plotter's catch block, where an exception from an override would replace
// the arithmetic error.
void PlotObserver::ticked(const TickOutcome &, const PlotState &, const PlotState &) {}

} // namespace konchoida
