// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session.h"

#include "curvedescription.h"

#include <exception>
#include <utility>

namespace konchoida {

namespace {

// Both arrays are passed by value, so the caller's stay as they were. The choice is made slot by
// slot: {edit, null, null} gives {edit, own[1], own[2]}.
std::array<EntryField *, 3> chosenFields(std::array<EntryField *, 3> given,
                                         std::array<EntryField *, 3> own)
{
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!given[i])
            given[i] = own[i];
    }
    return given;
}

} // namespace

// The initialisers run in the order the members are declared, and that order matters: m_fields
// points into m_ownFields, and m_plotter binds references to the chosen fields and to m_box. These
// pointers into the object itself would go wrong in a copy.
Session::Session(DrawingSurface &picture, std::array<EntryField *, 3> fields, InfoBox *infoBox)
    : m_picture(picture), m_ownFields{Field(*this, 0), Field(*this, 1), Field(*this, 2)},
      m_fields(chosenFields(fields, {&m_ownFields[0], &m_ownFields[1], &m_ownFields[2]})),
      m_box(infoBox), m_plotter(picture, *m_fields[0], *m_fields[1], *m_fields[2], m_box),
      m_descriptions(picture.clientWidth(), picture.clientHeight())
{
    // The gate first: a box that a failed tick or command opens runs the timer by it.
    m_plotter.addObserver(&m_gateKeeper);
    m_plotter.addObserver(&m_recorder);
    m_plotter.addObserver(&m_spoken);
    m_plotter.addObserver(&m_construction);
}

Session::~Session()
{
    // m_drawLog is freed after this body, so the picture, which the session does not own, must
    // drop its pointer first.
    if (m_drawLog)
        m_picture.setRecorder(nullptr);
    // The observers are declared after m_plotter and so are destroyed before it; they leave its
    // list while they still exist.
    m_plotter.removeObserver(&m_construction);
    m_plotter.removeObserver(&m_spoken);
    m_plotter.removeObserver(&m_recorder);
    m_plotter.removeObserver(&m_gateKeeper);
}

EntryField &Session::field(int index) const
{
    // There is no range check here: the callers keep index within 0 to 2, and a negative one would
    // turn into a huge size_t.
    return *m_fields[static_cast<std::size_t>(index)];
}

void Session::setFieldText(int index, const std::string &text)
{
    if (index >= 0 && index < 3)
        field(index).setText(text);
}

std::string Session::fieldText(int index) const
{
    if (index < 0 || index >= 3)
        return {};
    return field(index).text();
}

int Session::takeFocusRequest()
{
    return std::exchange(m_focusRequest, -1);
}

Session::Report Session::guarded(const std::function<void()> &body)
{
    Report report;
    try {
        body();
    } catch (const EMathError &error) {
        report.error = error.kind();
    } catch (const std::exception &error) {
        report.failure = error.what();
    }
    // Taken after the catch, so a message shown before an exception still goes into this report
    // and cannot turn up in the next one.
    report.message = m_box.take();
    return report;
}

Session::Report Session::runCommand(Command command)
{
    return guarded([this, command] {
        switch (command) {
        case Command::Ok:
            m_plotter.ok();
            break;
        case Command::StartOver:
            m_plotter.startOver();
            break;
        case Command::AddGraph:
            m_plotter.addGraph();
            break;
        }
    });
}

Session::Report Session::tick()
{
    if (!timerRuns())
        return {};
    return guarded([this] { m_plotter.tick(); });
}

void Session::end()
{
    if (m_ended)
        return;
    // Nothing sets this back, so timerRuns() stays false and a second call announces nothing.
    m_ended = true;
    m_spoken.programEnded();
}

void Session::ReportingBox::showMessage(const std::string &text)
{
    if (m_shown)
        m_shown->showMessage(text);
    // Kept once the box is closed: what runs while it is open reports its own messages.
    m_text = text;
}

std::string Session::ReportingBox::take()
{
    return std::exchange(m_text, {});
}

void Session::GateKeeper::commandStarting(Command, const EntryTexts &)
{
    // Before the command runs: a box it opens runs the timer by the gate.
    m_gate = TickGate::afterCommand();
}

void Session::GateKeeper::ticked(const TickOutcome &outcome, const PlotState &,
                                 const PlotState &after)
{
    // The phase comes from the state after the tick: one that brings t up to tMax already counts
    // as Finished here.
    m_gate = m_gate.afterTick(outcome, tracePhase(after));
}

void Session::keepDrawLog(std::size_t limit)
{
    // A second call keeps the existing log with its first limit.
    if (m_drawLog)
        return;
    m_drawLog = std::make_unique<DrawLog>(
        m_recorder, PictureSize{m_picture.clientWidth(), m_picture.clientHeight()}, limit);
    m_picture.setRecorder(m_drawLog.get());
}

std::vector<std::uint8_t> Session::drawLogBytes() const
{
    return m_drawLog ? m_drawLog->bytes() : std::vector<std::uint8_t>{};
}

const std::vector<std::string> &Session::curveDescriptions()
{
    return m_descriptions.follow(curves());
}

} // namespace konchoida
