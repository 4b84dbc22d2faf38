// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

// The names an X11 desktop shows for a window. Qt gives a window whose title is empty the
// program's name instead; an empty application title must stay empty.
namespace WindowName {

// Sets the window's title bar caption (WM_NAME, _NET_WM_NAME) to the empty text, once its
// native window exists; nothing on a platform other than X11.
void setEmptyCaption(QWidget *window);
// Sets the name a task bar or an icon shows for the window (WM_ICON_NAME and
// _NET_WM_ICON_NAME), making its native window where there is none yet.
void setIconName(QWidget *window, const QString &name);

} // namespace WindowName
