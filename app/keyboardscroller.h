// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

// Lets a keyboard bring every part of a window too small for its contents into view, without
// taking the focus: the area follows the focus to the control that has it, Alt with an arrow
// scrolls it a step that way, Alt+Home to the top left corner and Alt+End to the picture: all of
// it, or as much as fits from its top left corner.
class KeyboardScroller : public QObject
{
    Q_OBJECT

public:
    KeyboardScroller(QScrollArea *area, QWidget *window, QWidget *picture);

private:
    void scrollBy(int dx, int dy);
    void showPicture();
    void followFocus(QWidget *now);

    QScrollArea *m_area;
    QWidget *m_picture;
};
