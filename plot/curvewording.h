// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "curvelog.h"
#include "plotobserver.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a screen reader is told of the curves, in Czech, for the window and the page alike.
namespace konchoida {

namespace texts {

// The picture's name, the same whatever it shows.
inline const std::string kPictureName = "Obrázek konchoidy";
inline const std::string kNoCurveYet = "Zatím není nakreslena žádná křivka.";
// A curve's name: its a and b and its range of t, numbers written out.
std::string curveName(std::int32_t a, const std::string &b, const std::string &from,
                      const std::string &to);
// A bound of t as the screen reader says it: the number, or "nekonečno" / "minus nekonečno".
std::string spokenNumber(double value);

} // namespace texts

// What is announced of a curve as it now stands.
std::string announcement(const CurveLog::Curve &curve);

// The picture's description, kept with the curves it describes. Curves change only at the end
// of the list, as the curve log changes them (a start over empties it), so an update words only
// the curves that differ from the last ones worded: over a session of N curves the description
// costs O(N) in all, not O(N²).
class PictureDescription
{
public:
    PictureDescription();

    // Brings the text up to these curves, oldest first.
    void follow(const std::vector<CurveLog::Curve> &curves);
    const std::string &text() const { return m_text; }
    // How many curves have been worded so far, for the cost to be checked.
    std::size_t curvesWorded() const { return m_curvesWorded; }

private:
    std::vector<CurveLog::Curve> m_curves; // as worded
    std::vector<std::size_t> m_ends;       // where each curve's words end in m_text
    std::size_t m_headingSize = 0;
    std::string m_text;
    std::size_t m_curvesWorded = 0;
};

// What the curves tell a screen reader as the plotter works, worded: the announcements, their
// withdrawal at a start over, and the picture's description.
class SpokenCurves : public PlotObserver
{
public:
    struct Change
    {
        CurveLog::Change::Kind kind = CurveLog::Change::Started;
        std::string announcement; // empty when the change is only described
        bool operator==(const Change &) const = default;
    };

    SpokenCurves();

    // The changes since the last call, oldest first.
    std::vector<Change> takeChanges();
    // The picture's description as the curves now stand.
    const std::string &description();
    const std::vector<CurveLog::Curve> &curves() const { return m_log.curves(); }
    const PictureDescription &picture() const { return m_description; }

    void commandFinished(Command command, const CommandOutcome &outcome, const PlotState &before,
                         const PlotState &after) override;
    void ticked(const TickOutcome &outcome, const PlotState &before,
                const PlotState &after) override;
    // The program ends where its picture stays on the screen: see CurveLog::programEnded.
    void programEnded() { m_log.programEnded(); }

private:
    std::vector<Change> m_changes;
    CurveLog m_log;
    PictureDescription m_description;
};

} // namespace konchoida
