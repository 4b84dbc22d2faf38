// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QWidget;

// Keeps the program's dialogs (the save dialogs, the progress of a save, the message boxes)
// within the area their screen leaves for windows, frame included. A dialog that would be
// larger is made smaller, its contents squeezed, so that no field or button lies off a small
// or scaled screen; one that fits keeps its size.
class ScreenFit : public QObject
{
    Q_OBJECT

public:
    // Fits every dialog of the application as it shows, for as long as `owner` lives.
    explicit ScreenFit(QObject *owner);

    // Makes the window no larger than its screen's free area and, when `place` is set, moves
    // it wholly into it.
    static void fit(QWidget *window, bool place);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
