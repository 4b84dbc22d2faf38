// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowname.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Writes a window's caption or icon name straight to the X server, each text under two property
// names. Both public functions go through one helper, which looks up the atoms it needs by name on
// the connection Qt holds. It returns without touching the window where there is no connection.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    // The reply is allocated by xcb and freed by the caller, so the atom is copied out first.
    std::free(reply);
    return found;
}

// Sets the ICCCM property and its EWMH twin to the text, in UTF-8 as the desktops read both.
void setNames(QWidget *window, xcb_atom_t icccm, const char *ewmh, const QString &text)
{
    // The offscreen platform answers as X11 too, without a connection.
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const QByteArray bytes = text.toUtf8();
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Format 8 makes the length a count of bytes, not characters: "é" counts as 2.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, icccm, utf8, 8, length,
                        bytes.constData());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, ewmh), utf8, 8,
                        length, bytes.constData());
    // xcb buffers requests; without the flush the new names could wait there unsent.
    xcb_flush(connection);
}

} // namespace

void WindowName::setEmptyCaption(QWidget *window)
{
    // Asking for winId() would create the native window, so a widget without one is left alone.
    if (window->windowHandle())
        setNames(window, XCB_ATOM_WM_NAME, "_NET_WM_NAME", QString());
}

void WindowName::setIconName(QWidget *window, const QString &name)
{
    setNames(window, XCB_ATOM_WM_ICON_NAME, "_NET_WM_ICON_NAME", name);
}
