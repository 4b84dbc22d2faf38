// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>

// The program's icon, a 32 x 32 picture in the 16 VGA colours (icons/konchoida.png), built
// from pixels compiled into the program: reading a file would load Qt's image-format plugins
// at every start.
class WindowIcon
{
public:
    // The icon's picture, 32 x 32 with a 16-colour palette.
    static QImage image();
    // The icon for windows.
    static QIcon icon();
};
