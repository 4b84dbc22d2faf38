// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "curvewording.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace konchoida {

namespace texts {

// Words the curve log's entries in Czech. A curve's values become a name, which goes either into
// an announcement or into one item of the picture's description. SpokenCurves passes the plotter's
// events to its log, whose listener queues each change with its words until they are taken. The
// description is brought up to the log only when it is asked for, so several changes between two
// requests cost one update.
std::string curveName(std::int32_t a, const std::string &b, const std::string &from,
                      const std::string &to)
{
    return "a = " + std::to_string(a) + ", b = " + b + ", t od " + from + " do " + to;
}

std::string spokenNumber(double value)
{
    if (std::isinf(value))
        return value < 0 ? "minus nekonečno" : "nekonečno";
    return shortestNumber(value);
}

} // namespace texts

namespace {

// The words around a curve's name, for the description and the announcements.
const std::string &curveProgress(CurveLog::Progress progress)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string tracing = "kreslí se";
    static const std::string finished = "dokončena";
    static const std::string stopped = "nedokončena";
    switch (progress) {
    case CurveLog::Progress::Tracing:
        return tracing;
    case CurveLog::Progress::Finished:
        return finished;
    case CurveLog::Progress::Stopped:
        break;
    }
    return stopped;
}

std::string curveDescription(const std::string &name, const std::string &progress)
{
    return name + ", " + progress;
}

const std::string &curvesHeading(std::size_t count)
{
    static const std::string one = "Nakreslená křivka: ";
    static const std::string more = "Nakreslené křivky: ";
    return count == 1 ? one : more;
}

std::string curveAnnouncement(const std::string &name, CurveLog::Progress progress)
{
    switch (progress) {
    case CurveLog::Progress::Tracing:
        return "Kreslí se křivka " + name + '.';
    case CurveLog::Progress::Finished:
        return "Křivka " + name + " je dokončena.";
    case CurveLog::Progress::Stopped:
        break;
    }
    return "Kreslení křivky " + name + " se zastavilo.";
}

// A curve's name as the description and the announcements say it.
std::string spokenCurveName(const CurveLog::Curve &curve)
{
    return texts::curveName(curve.a, texts::spokenNumber(curve.b),
                            texts::spokenNumber(-curve.tMax), texts::spokenNumber(curve.tMax));
}

} // namespace

std::string announcement(const CurveLog::Curve &curve)
{
    return curveAnnouncement(spokenCurveName(curve), curve.progress);
}

PictureDescription::PictureDescription() : m_text(texts::kNoCurveYet) {}

void PictureDescription::follow(const std::vector<CurveLog::Curve> &curves)
{
    // The curves worded before that still stand as they were.
    std::size_t kept = std::min(m_curves.size(), curves.size());
    // Searches from the end and stops at the first equal pair, which relies on everything before
    // it being equal too. With three curves worded and the third now finished, the third pair
    // differs in progress and the second matches, so two are kept and one is worded again.
    while (kept > 0 && !(m_curves[kept - 1] == curves[kept - 1]))
        --kept;
    // Also taken when both lists are empty, where the text is already the sentence for no curves.
    if (kept == m_curves.size() && kept == curves.size())
        return;
    if (curves.empty()) {
        m_curves.clear();
        m_ends.clear();
        m_text = texts::kNoCurveYet;
        return;
    }
    const std::string &heading = curvesHeading(curves.size());
    // Going from one curve to two changes the heading, so the first curve is worded again; from
    // two to three the heading matches and only the third is worded.
    if (kept == 0 || m_text.compare(0, m_headingSize, heading) != 0) {
        // The heading says one curve or more: with it changed, every curve's place moves.
        kept = 0;
        m_text = heading;
        m_headingSize = heading.size();
    } else {
        // Each end was noted before the closing full stop was added, so cutting here drops that
        // stop and the next item can follow.
        m_text.resize(m_ends[kept - 1]);
    }
    m_curves.resize(kept);
    m_ends.resize(kept);
    for (std::size_t i = kept; i < curves.size(); ++i) {
        if (i > 0)
            m_text += "; ";
        m_text += curveDescription(spokenCurveName(curves[i]), curveProgress(curves[i].progress));
        m_curves.push_back(curves[i]);
        m_ends.push_back(m_text.size());
        ++m_curvesWorded;
    }
    m_text += '.';
}

SpokenCurves::SpokenCurves()
    : m_log([this](const CurveLog::Change &change) {
          // A change that is not announced is queued as well, with empty text. Cleared is one of
          // these, so its empty curve is not worded.
          m_changes.push_back(
              {change.kind, change.announced ? announcement(change.curve) : std::string()});
      })
{
}

std::vector<SpokenCurves::Change> SpokenCurves::takeChanges()
{
    // Leaves the queue empty, so each change is handed out once.
    return std::exchange(m_changes, {});
}

const std::string &SpokenCurves::description()
{
    m_description.follow(m_log.curves());
    return m_description.text();
}

void SpokenCurves::commandFinished(Command command, const CommandOutcome &outcome,
                                   const PlotState &before, const PlotState &after)
{
    m_log.commandFinished(command, outcome, before, after);
}

void SpokenCurves::ticked(const TickOutcome &outcome, const PlotState &before,
                          const PlotState &after)
{
    m_log.ticked(outcome, before, after);
}

} // namespace konchoida
