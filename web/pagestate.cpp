// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pagestate.h"

#include "matherror.h"

#include <utility>

using namespace konchoida;

// Runs a plotter for a page that collects results by asking: a command or tick returns a report,
// while curve changes, the focus request and the changed picture area wait here until taken. The
// three observers registered here follow the plotter's commands and ticks to hold the timer's
// gate, the script and the curves.
PageState::PageState()
    : m_fields{Field(*this, 0), Field(*this, 1), Field(*this, 2)},
      m_plotter(m_image, m_fields[0], m_fields[1], m_fields[2], m_box),
      m_curveLog([this](const CurveLog::Change &change) { m_changes.push_back(change); }),
      // The page's picture starts white, as the raster does when it is made.
      m_rgba(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4, 0xFF)
{
    m_plotter.addObserver(&m_gateKeeper);
    m_plotter.addObserver(&m_recorder);
    m_plotter.addObserver(&m_curveLog);
}

void PageState::setFieldText(int index, const std::string &text)
{
    // An index outside 0 to 2 is ignored here and reads as empty text in fieldText().
    if (index >= 0 && index < 3)
        m_fields[static_cast<std::size_t>(index)].setText(text);
}

std::string PageState::fieldText(int index) const
{
    if (index < 0 || index >= 3)
        return {};
    return m_fields[static_cast<std::size_t>(index)].text();
}

int PageState::takeFocusRequest()
{
    return std::exchange(m_focusRequest, -1);
}

template <class Body> PageState::Report PageState::run(Body body)
{
    Report report;
    try {
        body();
    } catch (const EMathError &error) {
        // What the command or tick changed before the error stays; the report only tells.
        report.error = error.kind();
    }
    // Taken after an error too, so a message cannot linger and turn up in the next report.
    report.message = m_box.take();
    return report;
}

PageState::Report PageState::ok()
{
    return run([this] { m_plotter.ok(); });
}

PageState::Report PageState::startOver()
{
    return run([this] { m_plotter.startOver(); });
}

PageState::Report PageState::addGraph()
{
    return run([this] { m_plotter.addGraph(); });
}

PageState::Report PageState::tick()
{
    // A tick that arrives while the gate is closed leaves the plotter alone and reports nothing.
    if (!timerRuns())
        return {};
    return run([this] { m_plotter.tick(); });
}

Rect PageState::takeDirtyRect()
{
    // Until there is a raster, m_rgba keeps its white start and there is nothing to copy.
    if (!m_image.hasRaster())
        return {};
    const Rect dirty = m_image.canvas().takeDirtyRect();
    const std::uint32_t *bits = m_image.raster()->bits();
    const int w = width();
    for (int y = dirty.top; y < dirty.bottom; ++y) {
        for (int x = dirty.left; x < dirty.right; ++x) {
            // 0xFFRRGGBB words to R, G, B, A bytes, whatever the byte order.
            const std::uint32_t word = bits[static_cast<std::size_t>(y) * w + x];
            std::uint8_t *out = &m_rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // The word 0xFF102030 becomes the bytes 10 20 30 FF.
            out[0] = static_cast<std::uint8_t>(word >> 16);
            out[1] = static_cast<std::uint8_t>(word >> 8);
            out[2] = static_cast<std::uint8_t>(word);
            out[3] = static_cast<std::uint8_t>(word >> 24);
        }
    }
    return dirty;
}

std::vector<CurveLog::Change> PageState::takeChanges()
{
    // Leaves an empty list behind, so each change is handed over once.
    return std::exchange(m_changes, {});
}

void PageState::GateKeeper::commandStarting(Command, const EntryTexts &)
{
    // A command replaces the gate, dropping whatever earlier ticks had led to.
    m_gate = TickGate::afterCommand();
}

void PageState::GateKeeper::ticked(const TickOutcome &outcome, const PlotState &,
                                   const PlotState &after)
{
    m_gate = m_gate.afterTick(outcome, tracePhase(after));
}
