// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "imagewidget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

// Draws a raster one pixel to one pixel and can lay a construction over it in a separate canvas,
// leaving the raster untouched. Both kinds of repaint get their area from takeChangedArea, which
// uses up the record of changes, so its result must reach a repaint or the change stays off the
// screen. paintEvent then draws the combined view if there is one, otherwise the raster.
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
    // Unlike isVisible(), this stays true while only the parent window is not shown.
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
    konchoida::Rect dirty = canvas().takeDirtyRect();
    // The view is brought up to date when it is new, the raster changed or the tracker's change
    // count moved on.
    if (m_construction &&
        (!m_view || !dirty.isEmpty() || m_construction->changes() != m_constructionShown)) {
        const bool fresh = !m_view;
        if (fresh)
            m_view.emplace(clientWidth(), clientHeight());
        m_constructionShown = m_construction->changes();
        dirty = m_view->update(canvas(), dirty,
                               m_construction->figure(clientWidth(), clientHeight()));
        if (fresh)
            dirty = {0, 0, clientWidth(), clientHeight()};
    }
    if (!m_rasterOnScreen) {
        // Until now the background showed here: the whole raster is new on the screen.
        m_rasterOnScreen = true;
        // Set only now, because paintEvent fills the widget only once a raster exists; before that
        // Qt must still paint the background.
        setAttribute(Qt::WA_OpaquePaintEvent);
        return rect();
    }
    if (dirty.isEmpty())
        return {};
    // The dirty rectangle excludes its right and bottom edges, while QRect's corners are
    // inclusive: left 10 and right 20 give columns 10 to 19.
    return QRect(QPoint(dirty.left, dirty.top), QPoint(dirty.right - 1, dirty.bottom - 1));
}

void ImageWidget::showConstruction(const konchoida::ConstructionTracker *tracker)
{
    if (tracker == m_construction)
        return;
    m_construction = tracker;
    m_view.reset();
    // With the view gone, only raster changes would be reported, and the old construction would
    // stay on the screen.
    if (m_rasterOnScreen)
        update();
    updateChangedArea();
}

QImage ImageWidget::shownPicture() const
{
    if (!m_view)
        return picture();
    const konchoida::RasterCanvas &shown = m_view->canvas();
    // The image only wraps the view's pixels, so the copy keeps it valid after the view is reset.
    return QImage(reinterpret_cast<const uchar *>(shown.bits()), shown.width(), shown.height(),
                  qsizetype(shown.width()) * 4, QImage::Format_RGB32)
        .copy();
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
    QImage image = rasterImage();
    if (m_view && !image.isNull()) {
        const konchoida::RasterCanvas &shown = m_view->canvas();
        image = QImage(reinterpret_cast<const uchar *>(shown.bits()), shown.width(),
                       shown.height(), qsizetype(shown.width()) * 4, QImage::Format_RGB32);
    }
    if (image.isNull())
        return;
    QPainter painter(this);
    // Whole raster pixels at any scale: nearest neighbour, and always the same mapping of the
    // whole raster, so that a repaint of a part lands on the same screen pixels as the whole.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), image);
}
