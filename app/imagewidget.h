// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "surfaces.h"

#include <QWidget>

// The picture: shows the plotter's raster, or nothing (the window's background) until the
// raster exists. Only what changed in the raster is repainted.
class ImageWidget : public QWidget, public konchoida::DrawingSurface
{
    Q_OBJECT

public:
    explicit ImageWidget(QWidget *parent = nullptr);

    void setImageVisible(bool visible) override;
    bool isImageVisible() const override;
    void repaintNow() override;

    // Schedules a repaint of what changed since the last call; Qt merges the requests.
    void updateChangedArea();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect takeChangedArea();

    bool m_rasterOnScreen = false;
};
