// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// Tells a screen reader something that happened away from the focus, such as a curve that
// has finished. It is a notification to the accessibility bus, which screen readers speak when
// it shows; on the screen it has no size and draws nothing, and it never takes the focus.
// Hidden until the first announcement, so that a screen reader hears nothing at the start.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    void announce(const QString &text);
};
