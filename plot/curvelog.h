// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plotobserver.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace konchoida {

// The curves the picture holds, oldest first, and how far each got, followed from the
// plotter's events: what a screen reader is told about the picture. A segment that does not go
// on from the last one begins a new curve, one that reaches the end finishes it, a failed tick
// stops it; a start over forgets every curve, and another command that moves the state away
// from where the last segment ended stops the curve being traced.
class CurveLog : public PlotObserver
{
public:
    enum class Progress { Tracing, Finished, Stopped };

    struct Curve
    {
        double tMax = 0.0;
        std::int32_t a = 0;
        double b = 0.0;
        Progress progress = Progress::Tracing;
        bool operator==(const Curve &) const = default;
    };

    // One change of the list. `announced` says whether the user is told of it as it happens
    // (a curve starts, finishes, or stops on an error) or only finds it in the description.
    struct Change
    {
        enum Kind { Started, Finished, Stopped, Cleared };
        Kind kind = Started;
        Curve curve; // the curve concerned; empty for Cleared
        bool announced = false;
        bool operator==(const Change &) const = default;
    };
    using Listener = std::function<void(const Change &)>;

    explicit CurveLog(Listener listener = {}) : m_listener(std::move(listener)) {}

    const std::vector<Curve> &curves() const { return m_curves; }

    void commandFinished(Command command, const CommandOutcome &outcome, const PlotState &before,
                         const PlotState &after) override;
    void ticked(const TickOutcome &outcome, const PlotState &before,
                const PlotState &after) override;

private:
    void tell(Change::Kind kind, bool announced);

    Listener m_listener;
    std::vector<Curve> m_curves;
};

} // namespace konchoida
