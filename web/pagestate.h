// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "curvelog.h"
#include "matherror.h"
#include "plotter.h"
#include "commandscript.h"
#include "surfaces.h"
#include "tickgate.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The program as a web page drives it: the plotter with its three entry fields, its picture
// and its information box, the timer's gate, the session's record and the curves for the
// screen reader. The page owns the controls and the boxes; everything the program decides,
// and every text of a message or an error, comes from here.
class PageState
{
public:
    // What a command or a tick tells the user: the information box's message for a rejected
    // entry, or the arithmetic error it raised; empty when nothing.
    struct Report
    {
        std::string message;
        std::optional<konchoida::MathError> error;
    };

    PageState();

    int width() const { return m_image.clientWidth(); }
    int height() const { return m_image.clientHeight(); }

    // The entry fields, 0 to 2 (Edit1 to Edit3); the page passes each edit on.
    void setFieldText(int index, const std::string &text);
    std::string fieldText(int index) const;
    // The field a command last asked to focus, -1 for none; asking clears it.
    int takeFocusRequest();

    Report ok();
    Report startOver();
    Report addGraph();
    // One timer tick, while the gate lets the timer run; its error, if any. A failing state is
    // reported once: the gate then holds the timer until a command changes the state.
    Report tick();
    // Whether the page's timer should run now.
    bool timerRuns() const { return m_gate.mayTick(m_plotter.phase()); }
    bool tracing() const { return m_plotter.phase() == konchoida::TracePhase::Tracing; }
    bool pictureVisible() const { return m_image.isImageVisible(); }

    // The picture as RGBA bytes, width() * height() * 4, top row first. Current inside the
    // rectangle the last takeDirtyRect() returned and everywhere before it.
    const std::uint8_t *rgba() const { return m_rgba.data(); }
    // The area changed since the last call, copied into rgba(); empty when nothing changed.
    konchoida::Rect takeDirtyRect();

    // What happened to the curves since the last call, oldest first.
    std::vector<konchoida::CurveLog::Change> takeChanges();
    const std::vector<konchoida::CurveLog::Curve> &curves() const { return m_curveLog.curves(); }

    // The raster, or null before the picture's canvas was first used.
    const konchoida::RasterCanvas *raster() const { return m_image.raster(); }

    const konchoida::CommandScript &script() const { return m_recorder.script(); }
    const konchoida::PlotState &state() const { return m_plotter.state(); }

private:
    class Field : public konchoida::EntryField
    {
    public:
        Field(PageState &session, int index) : m_session(session), m_index(index) {}
        std::string text() const override { return m_text; }
        void setText(const std::string &text) override { m_text = text; }
        void setFocus() override { m_session.m_focusRequest = m_index; }

    private:
        PageState &m_session;
        int m_index;
        std::string m_text;
    };

    class Picture : public konchoida::DrawingSurface
    {
    public:
        Picture() : DrawingSurface(konchoida::kPictureWidth, konchoida::kPictureHeight) {}
        // Hidden until the first accepted OK shows it.
        void setImageVisible(bool visible) override { m_visible = visible; }
        bool isImageVisible() const override { return m_visible; }
        // The page paints the changed area after every command and tick.
        void repaintNow() override {}

    private:
        bool m_visible = false;
    };

    class Box : public konchoida::InfoBox
    {
    public:
        void showMessage(const std::string &text) override { m_text = text; }
        std::string take() { return std::exchange(m_text, {}); }

    private:
        std::string m_text;
    };

    class GateKeeper : public konchoida::PlotObserver
    {
    public:
        explicit GateKeeper(konchoida::TickGate &gate) : m_gate(gate) {}
        void commandStarting(konchoida::Command, const konchoida::EntryTexts &) override;
        void ticked(const konchoida::TickOutcome &outcome, const konchoida::PlotState &,
                    const konchoida::PlotState &after) override;

    private:
        konchoida::TickGate &m_gate;
    };

    template <class Body> Report run(Body body);

    Picture m_image;
    std::array<Field, 3> m_fields;
    Box m_box;
    konchoida::Plotter m_plotter;
    konchoida::TickGate m_gate;
    GateKeeper m_gateKeeper{m_gate};
    konchoida::ScriptRecorder m_recorder;
    std::vector<konchoida::CurveLog::Change> m_changes;
    konchoida::CurveLog m_curveLog;
    int m_focusRequest = -1;
    std::vector<std::uint8_t> m_rgba;
};
