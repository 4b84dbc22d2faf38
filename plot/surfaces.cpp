// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "surfaces.h"

namespace konchoida {

// Builds the raster on demand and keeps the recorder attached to it, whichever of the two comes
// first.
void DrawingSurface::createRaster()
{
    m_canvas = std::make_unique<RasterCanvas>(m_clientWidth, m_clientHeight);
    m_canvas->setRecord(m_recorder);
}

void DrawingSurface::setRecorder(CanvasRecorder *recorder)
{
    // Stored even without a raster, because createRaster() passes it on later.
    m_recorder = recorder;
    if (m_canvas)
        m_canvas->setRecord(recorder);
}

} // namespace konchoida
