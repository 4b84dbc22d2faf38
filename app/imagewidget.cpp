// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagewidget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

ImageWidget::ImageWidget(QWidget *parent, const QSize &size)
    : QWidget(parent), konchoida::DrawingSurface(size.width(), size.height())
{
    setFixedSize(clientWidth(), clientHeight());
}

void ImageWidget::setImageVisible(bool visible)
{
    setVisible(visible);
}

bool ImageWidget::isImageVisible() const
{
    return !isHidden();
}

void ImageWidget::repaintNow()
{
    const QRect area = takeChangedArea();
    if (!area.isEmpty())
        repaint(area);
}

void ImageWidget::updateChangedArea()
{
    const QRect area = takeChangedArea();
    if (!area.isEmpty())
        update(area);
}

QRect ImageWidget::takeChangedArea()
{
    if (!hasRaster())
        return {};
    const konchoida::Rect dirty = canvas().takeDirtyRect();
    if (!m_rasterOnScreen) {
        // Until now the background showed here: the whole raster is new on the screen.
        m_rasterOnScreen = true;
        setAttribute(Qt::WA_OpaquePaintEvent);
        return rect();
    }
    if (dirty.isEmpty())
        return {};
    return QRect(QPoint(dirty.left, dirty.top), QPoint(dirty.right - 1, dirty.bottom - 1));
}

bool ImageWidget::hasPicture() const
{
    return hasRaster() && isImageVisible();
}

QImage ImageWidget::picture() const
{
    return rasterImage().copy();
}

QImage ImageWidget::rasterImage() const
{
    const konchoida::RasterCanvas *canvas = raster();
    if (!canvas)
        return {};
    return QImage(reinterpret_cast<const uchar *>(canvas->bits()), canvas->width(),
                  canvas->height(), qsizetype(canvas->width()) * 4, QImage::Format_RGB32);
}

void ImageWidget::paintEvent(QPaintEvent *event)
{
    const QImage image = rasterImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    // Whole raster pixels at any scale: nearest neighbour, and always the same mapping of the
    // whole raster, so that a repaint of a part lands on the same screen pixels as the whole.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), image);
}
