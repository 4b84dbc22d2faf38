// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keyboardscroller.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <limits>

namespace {

// A step is a quarter of what the window shows.
constexpr int kStepsPerPage = 4;
// Half the int range, so its negative fits too; as a number of steps it overshoots an ordinary
// scroll range, and the clamp in scrollBy() stops it at the minimum.
constexpr int kFar = std::numeric_limits<int>::max() / 2;

} // namespace

KeyboardScroller::KeyboardScroller(QScrollArea *area, QWidget *window, QWidget *picture)
    : QObject(window), m_area(area), m_picture(picture)
{
    const struct
    {
        QKeyCombination keys;
        int dx;
        int dy;
    } moves[] = {
        {Qt::ALT | Qt::Key_Left, -1, 0}, {Qt::ALT | Qt::Key_Right, 1, 0},
        {Qt::ALT | Qt::Key_Up, 0, -1},   {Qt::ALT | Qt::Key_Down, 0, 1},
        {Qt::ALT | Qt::Key_Home, -kFar, -kFar},
    };
    for (const auto &move : moves) {
        auto *shortcut = new QShortcut(QKeySequence(move.keys), window);
        shortcut->setContext(Qt::WindowShortcut);
        // Copied for the lambda to hold by value: the table is local and gone when the shortcut
        // fires.
        const int dx = move.dx;
        const int dy = move.dy;
        connect(shortcut, &QShortcut::activated, this, [this, dx, dy] { scrollBy(dx, dy); });
    }
    auto *toPicture = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_End), window);
    toPicture->setContext(Qt::WindowShortcut);
    connect(toPicture, &QShortcut::activated, this, &KeyboardScroller::showPicture);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { followFocus(now); });
}

void KeyboardScroller::scrollBy(int dx, int dy)
{
    const auto step = [](QScrollBar *bar, int steps) {
        // A page of 400 gives steps of 100; a page below 4 would divide to 0 and never move, hence
        // at least 1.
        const int stepSize = std::max(1, bar->pageStep() / kStepsPerPage);
        // Added up in 64 bits, since kFar times a step of 100 is about 107 billion; the result
        // fits an int again only after clamping.
        const long long target = static_cast<long long>(bar->value()) +
                                 static_cast<long long>(steps) * stepSize;
        bar->setValue(static_cast<int>(
            std::clamp<long long>(target, bar->minimum(), bar->maximum())));
    };
    step(m_area->horizontalScrollBar(), dx);
    step(m_area->verticalScrollBar(), dy);
}

void KeyboardScroller::showPicture()
{
    // mapTo() below needs the contents widget to be an ancestor of the picture.
    if (!m_area->widget() || !m_area->widget()->isAncestorOf(m_picture))
        return;
    const QRect picture(m_picture->mapTo(m_area->widget(), QPoint(0, 0)), m_picture->size());
    // The whole extent where it fits, with as little scrolling as can be; else its start.
    const auto show = [](QScrollBar *bar, int start, int length, int view) {
        int value = bar->value();
        // With a view of 300 and a picture 200 long at 500, a value of 0 becomes 400, its end just
        // in view, and a value of 600 goes back to 500.
        if (length > view || start < value)
            value = start;
        else if (start + length > value + view)
            value = start + length - view;
        bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    };
    show(m_area->horizontalScrollBar(), picture.x(), picture.width(), m_area->viewport()->width());
    show(m_area->verticalScrollBar(), picture.y(), picture.height(), m_area->viewport()->height());
}

void KeyboardScroller::followFocus(QWidget *now)
{
    // Null means that no widget of the program has the focus; a widget outside the scrolled
    // contents leaves the position alone.
    if (now && m_area->widget() && m_area->widget()->isAncestorOf(now))
        m_area->ensureWidgetVisible(now);
}
