// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "formats.h"

#include <QString>

#include <functional>

// Checks the name a save dialog returned, so that no file is written whose contents do not
// match its name: a name without a suffix takes the chosen type's, one whose suffix the dialog
// cannot write is refused, and so is one with a stray dot before the suffix ("noext." to which
// the dialog added ".png").
class SaveFileName
{
public:
    // The format the dialog writes a file of this name in, judged by its suffix once; nullptr
    // when it writes none.
    using FormatOf = std::function<const konchoida::FileFormat *(const QString &path)>;

    // The name to write and its format, which the save then takes as found here.
    struct Accepted
    {
        QString path; // empty: refused
        const konchoida::FileFormat *format = nullptr;
    };

    // The name to write with its format, or an empty path with the Czech reason in `refusal`,
    // to follow "… nelze uložit: ". `offered` names the dialog's types for it, e.g.
    // "PNG, BMP nebo PPM".
    static Accepted checked(const QString &path, const QString &chosenSuffix,
                            const FormatOf &formatOf, const QString &offered, QString *refusal);
};
