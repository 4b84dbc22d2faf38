// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenfit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The frame the desktop draws round a window: the window's own once it is framed, else that
// of the window it belongs to, which the desktop framed alike.
QMargins frameOf(const QWidget *window)
{
    const auto margins = [](const QWidget *framed) {
        const QRect outer = framed->frameGeometry();
        const QRect inner = framed->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    };
    const QMargins own = margins(window);
    if (!own.isNull() || !window->parentWidget())
        return own;
    return margins(window->parentWidget()->window());
}

} // namespace

ScreenFit::ScreenFit(QObject *owner) : QObject(owner)
{
    qApp->installEventFilter(this);
}

void ScreenFit::fit(QWidget *window, bool place)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = (area.size() - frameSize).expandedTo(QSize(1, 1));
    if (window->width() > room.width() || window->height() > room.height()) {
        // A minimum set here outweighs the layout's, which would keep the dialog too large.
        window->setMinimumSize(window->minimumSize().boundedTo(room));
        window->setMaximumSize(window->maximumSize().boundedTo(room));
        window->resize(window->size().boundedTo(room));
    }
    if (!place)
        return;
    const QSize outer = window->size() + frameSize;
    // pos() is the frame's top left corner.
    const QPoint at(
        std::max(area.left(), std::min(window->x(), area.right() + 1 - outer.width())),
        std::max(area.top(), std::min(window->y(), area.bottom() + 1 - outer.height())));
    if (at != window->pos())
        window->move(at);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    // Before the dialog places itself and appears: its size is settled here, and the dialog
    // then keeps its place on the screen by that size.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow())
            fit(dialog, false);
    }
    return QObject::eventFilter(watched, event);
}
