// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "surfaces.h"

#include <QImage>
#include <QWidget>

// The picture: shows the plotter's raster, or nothing (the window's background) until the
// raster exists. Only what changed in the raster is repainted.
class ImageWidget : public QWidget, public konchoida::DrawingSurface
{
    Q_OBJECT

public:
    // A picture of this size: its raster's, one raster pixel to one pixel of the screen.
    explicit ImageWidget(QWidget *parent = nullptr,
                         const QSize &size = QSize(konchoida::kPictureWidth,
                                                   konchoida::kPictureHeight));

    void setImageVisible(bool visible) override;
    bool isImageVisible() const override;
    void repaintNow() override;

    // There is a picture to keep: the raster exists and is shown.
    bool hasPicture() const;
    // A copy of the raster as it stands; a null image while there is none.
    QImage picture() const;

    // Schedules a repaint of what changed since the last call; Qt merges the requests.
    void updateChangedArea();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect takeChangedArea();
    // The raster's own pixels as an image, nothing copied; null while there is no raster.
    QImage rasterImage() const;

    bool m_rasterOnScreen = false;
};
