// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

// Lets a keyboard bring every part of a window too small for its contents into view, without
// taking the focus: the area follows the focus to the control that has it, Alt with an arrow
// scrolls it a step that way, Alt+Home to the top left corner and Alt+End to the bottom right,
// where the picture is.
class KeyboardScroller : public QObject
{
    Q_OBJECT

public:
    KeyboardScroller(QScrollArea *area, QWidget *window);

private:
    void scrollBy(int dx, int dy);
    void followFocus(QWidget *now);

    QScrollArea *m_area;
};
