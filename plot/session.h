// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "commandscript.h"
#include "construction.h"
#include "curvedescription.h"
#include "curvelog.h"
#include "curvewording.h"
#include "drawlog.h"
#include "entryfield.h"
#include "infobox.h"
#include "matherror.h"
#include "plotter.h"
#include "surfaces.h"
#include "tickgate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace konchoida {

// What the user does and sees in one run of the program, whatever the front end: the plotter
// over the front end's picture, the three entry fields and the information box; the timer's
// gate; the record of the commands and ticks since the picture was last white; the curves for a
// screen reader, worded; and the catch that turns an error into a report. The window and the page only
// show what it reports and run their timer as timerRuns() says.
class Session
{
public:
    // What a command or a tick tells the user: the information box's message for a rejected
    // entry, the arithmetic error it raised, or the words of another C++ exception; each empty
    // when there is none. What the command or tick changed before an error stays.
    struct Report
    {
        std::string message;
        std::optional<MathError> error;
        std::optional<std::string> failure;
        bool failed() const { return error || failure; }
    };

    // Over the front end's fields and box; where it gives none, the session holds the field's
    // text itself and only reports the box's message.
    explicit Session(DrawingSurface &picture, std::array<EntryField *, 3> fields = {},
                     InfoBox *infoBox = nullptr);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The text of entry field 0 to 2 (Edit1 to Edit3); others are ignored.
    void setFieldText(int index, const std::string &text);
    std::string fieldText(int index) const;
    // The field a command last asked to focus, -1 for none; asking clears it. Only for the
    // fields the session holds itself.
    int takeFocusRequest();

    // Runs one of the window's commands.
    Report runCommand(Command command);
    // One timer tick, while the gate lets the timer run; nothing otherwise. A failing state is
    // reported once: the gate then holds the timer until a command changes the state.
    Report tick();
    // Runs anything else the front end does with the same catch.
    Report guarded(const std::function<void()> &body);

    // The program ends while its picture stays on the screen (the page): the curve being
    // traced stops, announced, and no tick runs any more.
    void end();
    // Whether the front end's timer should run now.
    bool timerRuns() const { return !m_ended && m_gate.mayTick(m_plotter.phase()); }
    bool tracing() const { return m_plotter.phase() == TracePhase::Tracing; }

    // What happened to the curves since the last call, oldest first, worded for a screen
    // reader; and the picture's description as they now stand.
    std::vector<SpokenCurves::Change> takeChanges() { return m_spoken.takeChanges(); }
    const std::string &pictureDescription() { return m_spoken.description(); }
    const std::vector<CurveLog::Curve> &curves() const { return m_spoken.curves(); }
    SpokenCurves &spokenCurves() { return m_spoken; }

    // Where Nicomedes' construction stands, for a front end that lays it over the picture.
    const ConstructionTracker &construction() const { return m_construction; }
    // Each curve of the picture named and described, oldest first: what "Popis křivek" lists.
    const std::vector<std::string> &curveDescriptions();

    // The commands and ticks since the picture was last white.
    const CommandScript &script() const { return m_recorder.script(); }
    // Keeps from now on a log of what the picture draws, of at most `limit` bytes, so that an
    // animation of the script need not trace the curve again. Asked for once the script has
    // begun, it starts at the next wipe, where the script starts anew.
    void keepDrawLog(std::size_t limit = DrawLog::kDefaultLimit);
    // The log as bytes naming the script as it stands; empty when none is kept or it was
    // dropped at its limit.
    std::vector<std::uint8_t> drawLogBytes() const;
    const DrawLog *drawLog() const { return m_drawLog.get(); }
    const PlotState &state() const { return m_plotter.state(); }
    Plotter &plotter() { return m_plotter; }
    const Plotter &plotter() const { return m_plotter; }

private:
    class Field : public EntryField
    {
    public:
        Field(Session &session, int index) : m_session(session), m_index(index) {}
        std::string text() const override { return m_text; }
        void setText(const std::string &text) override { m_text = text; }
        void setFocus() override { m_session.m_focusRequest = m_index; }

    private:
        Session &m_session;
        int m_index;
        std::string m_text;
    };

    // Shows the message on the front end's box, if any, and keeps it for the report.
    class ReportingBox : public InfoBox
    {
    public:
        explicit ReportingBox(InfoBox *shown) : m_shown(shown) {}
        void showMessage(const std::string &text) override;
        std::string take();

    private:
        InfoBox *m_shown;
        std::string m_text;
    };

    class GateKeeper : public PlotObserver
    {
    public:
        explicit GateKeeper(TickGate &gate) : m_gate(gate) {}
        void commandStarting(Command, const EntryTexts &) override;
        void ticked(const TickOutcome &outcome, const PlotState &,
                    const PlotState &after) override;

    private:
        TickGate &m_gate;
    };

    EntryField &field(int index) const;

    DrawingSurface &m_picture;

    std::array<Field, 3> m_ownFields;
    std::array<EntryField *, 3> m_fields;
    ReportingBox m_box;
    Plotter m_plotter;
    TickGate m_gate;
    GateKeeper m_gateKeeper{m_gate};
    ScriptRecorder m_recorder;
    SpokenCurves m_spoken;
    ConstructionTracker m_construction;
    int m_focusRequest = -1;
    CurveDescriptions m_descriptions;
    bool m_ended = false;
    std::unique_ptr<DrawLog> m_drawLog;
};

} // namespace konchoida
