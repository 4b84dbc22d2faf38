// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "density.h"
#include "entryfield.h"
#include "infobox.h"
#include "plotter.h"
#include "surfaces.h"

#include <string>

namespace konchoida {

// The tool's plotter: a picture of the window's size at the job's density, the three entry
// fields with the upper bound typed into Edit1, and an information box that shows nothing.
// Tracing, checking and describing the graphs all start from it.
struct ToolPlotter
{
    ToolPlotter(int density, const std::string &upperBound)
        : image(DensityScale(density).picture().width, DensityScale(density).picture().height),
          plotter(image, edit1, edit2, edit3, infoBox)
    {
        edit1.setText(upperBound);
    }

    OffscreenSurface image;
    TextField edit1, edit2, edit3;
    NullInfoBox infoBox;
    Plotter plotter;
};

} // namespace konchoida
