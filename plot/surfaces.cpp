#include "surfaces.h"

namespace konchoida {

RasterCanvas &DrawingSurface::canvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<RasterCanvas>(m_clientWidth, m_clientHeight);
    return *m_canvas;
}

} // namespace konchoida
