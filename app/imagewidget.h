// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "construction.h"
#include "surfaces.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>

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

    // Lays the construction where the tracker stands over the picture on the screen, or takes
    // it away for null. The raster, and so what is saved and copied, stays as it is.
    void showConstruction(const konchoida::ConstructionTracker *tracker);
    bool showsConstruction() const { return m_construction != nullptr; }
    // The picture as the screen shows it, the construction included; a null image while there
    // is no raster.
    QImage shownPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect takeChangedArea();
    // The raster's own pixels as an image, nothing copied; null while there is no raster.
    QImage rasterImage() const;

    bool m_rasterOnScreen = false;
    const konchoida::ConstructionTracker *m_construction = nullptr;
    // The picture with the construction over it, while it is shown.
    std::optional<konchoida::ConstructionView> m_view;
    std::uint64_t m_constructionShown = 0; // the tracker's changes the view shows
};
