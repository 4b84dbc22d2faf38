// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "animationfile.h"
#include "commandscript.h"
#include "density.h"
#include "formats.h"

#include <QString>

#include <string>

class QWidget;

// Keeps what happened to the picture since it was last wiped or first shown, recorded as the
// window's plotter goes through it, and writes it as an animation of its growth or as vectors,
// replayed headlessly through the plotter: the core is deterministic, so the replay ends on the
// picture on the screen.
class PictureExporter : public konchoida::ScriptRecorder
{
public:
    // For the window's picture of this size, on a screen of this density, in pixels an inch,
    // which the vector files state.
    explicit PictureExporter(const konchoida::PictureSize &size = {},
                             int density = konchoida::kLayoutDensity)
        : m_size(size), m_density(density)
    {
    }

    // Writes the animation of everything since the last wipe to `path` in an animation format
    // (GIF or WebP), showing a cancellable progress dialog over `parent` while it takes long.
    // Nothing is written when it fails or is cancelled.
    // With `construction`, every frame shows Nicomedes' construction over the picture.
    konchoida::WriteResult saveAnimation(const QString &path, const konchoida::FileFormat &format,
                                         QWidget *parent,
                                         const konchoida::AnimationTiming &timing = {},
                                         bool construction = false);
    // Writes the picture to `path` in a vector format (SVG or PDF).
    konchoida::WriteResult saveVectors(const QString &path,
                                       const konchoida::FileFormat &format) const;

    // The dialogs of the window's menu: ask for a file, write it, report a failure.
    void askAndSaveAnimation(QWidget *parent, bool construction = false);

private:
    konchoida::PictureSize m_size;
    int m_density;
};
