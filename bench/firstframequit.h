// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Ends a start-up bench program once its window's first frame is painted: prints the peak
// resident memory so far ("peak_kib N"), the window's size ("window_size WxH"), the shared
// libraries mapped ("library PATH", one a line) and, with FIRST_FRAME_RESIDENT set, the memory
// resident now by mapped file ("resident_kib N PATH"), then leaves at once, so that what is
// measured is the start and nothing of the tear-down.
class FirstFrameQuit : public QObject
{
public:
    explicit FirstFrameQuit(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_painted = false;
};
