// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The caption of the program's plain message boxes, made from the path of the program file: the
// name after the last "/" or "\", cut at its first ".", with every character after the first in
// lower case ("C:\Tools\PLOTTER.V2.EXE" gives "Plotter").
QString applicationTitleFromPath(const QString &filePath);

// The title of this program, derived once from its own file.
QString applicationTitle();
