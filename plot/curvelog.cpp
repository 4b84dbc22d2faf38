// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "curvelog.h"

#include "plotter.h"

namespace konchoida {

// Follows the plotter's events into a list of curves and passes each change of it to one listener.
// New entries go in at the end and progress is set on the last one alone, so only the last curve
// can be tracing; a start over empties the list. The list is updated before the listener is
// called, so a listener that reads it finds the change already made.
void CurveLog::commandFinished(Command command, const CommandOutcome &outcome, const PlotState &,
                               const PlotState &)
{
    if (command == Command::StartOver) {
        if (m_curves.empty())
            return;
        m_curves.clear();
        tell(Change::Cleared, false);
    } else if (tracing() && !outcome.curveGoesOn) {
        stopCurve(false);
    }
}

void CurveLog::ticked(const TickOutcome &outcome, const PlotState &before, const PlotState &after)
{
    switch (outcome.kind) {
    case TickOutcome::Drew:
        break;
    case TickOutcome::Failed:
        // A curve that fails at its first segment stopped before it drew anything.
        if (!tracing())
            m_curves.push_back({before.tMax, before.a, before.b, Progress::Tracing});
        // A curve added just above was not told as started, so the listener gets a single Stopped
        // for it, with the values from before the tick.
        stopCurve(true);
        return;
    case TickOutcome::Idle:
    case TickOutcome::AtFinishedPoint:
        return;
    }
    const bool finished = tracePhase(after) == TracePhase::Finished;
    if (m_curves.empty() || !outcome.curveGoesOn) {
        // The old curve has to be stopped before the new one is added, because stopCurve marks
        // whichever entry is last.
        if (tracing())
            stopCurve(false);
        // Only the end of a curve of one segment is told: its start would be stale at once.
        startCurve(after, !finished);
    }
    if (finished) {
        m_curves.back().progress = Progress::Finished;
        tell(Change::Finished, true);
    }
}

void CurveLog::programEnded()
{
    if (tracing())
        stopCurve(true);
}

void CurveLog::startCurve(const PlotState &state, bool announced)
{
    m_curves.push_back({state.tMax, state.a, state.b, Progress::Tracing});
    tell(Change::Started, announced);
}

void CurveLog::stopCurve(bool announced)
{
    m_curves.back().progress = Progress::Stopped;
    tell(Change::Stopped, announced);
}

bool CurveLog::tracing() const
{
    return !m_curves.empty() && m_curves.back().progress == Progress::Tracing;
}

void CurveLog::tell(Change::Kind kind, bool announced)
{
    if (!m_listener)
        return;
    Change change{kind, {}, announced};
    // Cleared is told when the list is already empty, so there is no last entry to copy.
    if (kind != Change::Cleared)
        change.curve = m_curves.back();
    m_listener(change);
}

} // namespace konchoida
