// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

// Checks the name a save dialog returned, so that no file is written whose contents do not
// match its name: a name without a suffix takes the chosen type's, one whose suffix the dialog
// cannot write is refused, and so is one with a stray dot before the suffix ("noext." to which
// the dialog added ".png").
class SaveFileName
{
public:
    // Whether the dialog writes files with this name (judged by its suffix).
    using Writable = std::function<bool(const QString &path)>;

    // The name to write, or an empty text with the Czech reason in `refusal`, to follow
    // "… nelze uložit: ". `offered` names the dialog's types for it, e.g. "PNG, BMP nebo PPM".
    static QString checked(const QString &path, const QString &chosenSuffix,
                           const Writable &writable, const QString &offered, QString *refusal);
};
