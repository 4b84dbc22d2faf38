// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The folder the save dialogs start in: the one last saved to, kept across runs, or else the
// user's pictures folder.
class SaveFolder
{
public:
    static QString start();
    // A file was written here: its folder is where the next save starts.
    static void remember(const QString &savedFile);
    // The one file the program keeps its settings in.
    static QString settingsFile();
};
