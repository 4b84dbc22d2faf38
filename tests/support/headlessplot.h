// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's plotter without the window: its three entry fields, an offscreen picture and an
// information box of the test's choosing, wired as the window wires them.

#include "entryfield.h"
#include "infobox.h"
#include "plotter.h"
#include "surfaces.h"

#include <exception>
#include <string>

namespace konchoida::test {

// Types the values into the three fields, as the user does before OK.
inline void typeValues(EntryField &edit1, EntryField &edit2, EntryField &edit3,
                       const std::string &t, const std::string &a, const std::string &b)
{
    edit1.setText(t);
    edit2.setText(a);
    edit3.setText(b);
}

template <class Box = NullInfoBox> struct HeadlessPlot
{
    OffscreenSurface image;
    TextField edit1, edit2, edit3;
    Box box;
    Plotter plotter{image, edit1, edit2, edit3, box};

    void enter(const std::string &t, const std::string &a, const std::string &b)
    {
        typeValues(edit1, edit2, edit3, t, a, b);
    }
    // The values typed in and OK pressed.
    void ok(const std::string &t, const std::string &a, const std::string &b)
    {
        enter(t, a, b);
        plotter.ok();
    }
    // Up to `count` ticks, as the window's timer gives them: none after a failed one.
    void tick(int count)
    {
        for (int tick = 0; tick < count; ++tick) {
            try {
                plotter.tick();
            } catch (const std::exception &) {
                return;
            }
        }
    }
    // Ticks until the curve is traced, at most `limit` times: a far-off curve never ends.
    void traceToEnd(int limit = 1'000'000)
    {
        for (int tick = 0; tick < limit && plotter.phase() == TracePhase::Tracing; ++tick)
            plotter.tick();
    }
};

} // namespace konchoida::test
