// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plotobserver.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace konchoida {

// The curves the picture holds, oldest first, and how far each got, followed from the
// plotter's events: what a screen reader is told about the picture, and when. The window and
// the web page both follow this one rule and only word it.
//
// - A segment that does not go on from the last one begins a new curve (the one being traced,
//   if any, stops quietly); its start is announced, unless that same segment finishes it: a
//   curve of one segment is announced once, as finished.
// - A segment that reaches the end finishes the curve, announced.
// - A failed tick stops the curve being traced, announced; a curve that fails at its first
//   segment is a curve of the picture all the same, with the values it was started with.
// - A segment that only goes on with its curve tells nothing: the description stays as it was.
// - A start over forgets every curve; what was announced of them no longer holds and is
//   withdrawn. Another command that moves the state away from where the last segment ended
//   stops the curve being traced, quietly.
// - The end of the program, where the picture stays on the screen, stops the curve being
//   traced, announced.
class CurveLog : public PlotObserver
{
public:
    // So many announcements stay for a screen reader to read; older ones go as new ones come.
    static constexpr int kAnnouncementsKept = 4;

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
    // or only finds it in the description; Cleared withdraws every announcement made.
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
    // The program ends where its picture stays on the screen (the web page): the curve being
    // traced will grow no more, and is stopped, announced.
    void programEnded();

private:
    void startCurve(const PlotState &state, bool announced);
    void stopCurve(bool announced);
    bool tracing() const;
    void tell(Change::Kind kind, bool announced);

    Listener m_listener;
    std::vector<Curve> m_curves;
};

} // namespace konchoida
