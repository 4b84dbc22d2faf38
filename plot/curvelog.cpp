// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "curvelog.h"

#include "plotter.h"

namespace konchoida {

void CurveLog::commandFinished(Command command, const CommandOutcome &outcome, const PlotState &,
                               const PlotState &)
{
    if (command == Command::StartOver) {
        if (m_curves.empty())
            return;
        m_curves.clear();
        tell(Change::Cleared, false);
    } else if (!m_curves.empty() && m_curves.back().progress == Progress::Tracing &&
               !outcome.curveGoesOn) {
        m_curves.back().progress = Progress::Stopped;
        tell(Change::Stopped, false);
    }
}

void CurveLog::ticked(const TickOutcome &outcome, const PlotState &, const PlotState &after)
{
    switch (outcome.kind) {
    case TickOutcome::Drew:
        break;
    case TickOutcome::Failed:
        if (!m_curves.empty() && m_curves.back().progress == Progress::Tracing) {
            m_curves.back().progress = Progress::Stopped;
            tell(Change::Stopped, true);
        }
        return;
    case TickOutcome::Idle:
    case TickOutcome::AtFinishedPoint:
        return;
    }
    if (m_curves.empty() || !outcome.curveGoesOn) {
        if (!m_curves.empty() && m_curves.back().progress == Progress::Tracing) {
            m_curves.back().progress = Progress::Stopped;
            tell(Change::Stopped, false);
        }
        m_curves.push_back({after.tMax, after.a, after.b, Progress::Tracing});
        tell(Change::Started, true);
    }
    if (tracePhase(after) == TracePhase::Finished) {
        m_curves.back().progress = Progress::Finished;
        tell(Change::Finished, true);
    }
}

void CurveLog::tell(Change::Kind kind, bool announced)
{
    if (!m_listener)
        return;
    Change change{kind, {}, announced};
    if (kind != Change::Cleared)
        change.curve = m_curves.back();
    m_listener(change);
}

} // namespace konchoida
