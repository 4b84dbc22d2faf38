// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savefilename.h"

#include "windowtexts.h"

#include <QFileInfo>

// Turns the path from a save dialog into a name and format that agree, or into an empty Accepted
// with the reason in refusal, which is written on every path and must not be null.
SaveFileName::Accepted SaveFileName::checked(const QString &path, const QString &chosenSuffix,
                                             const FormatOf &formatOf, const QString &offered,
                                             QString *refusal)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (name.isEmpty() || name.endsWith(QLatin1Char('.')) ||
        file.completeBaseName().endsWith(QLatin1Char('.'))) {
        *refusal = WindowTexts::extraDotRefusal(name);
        return {};
    }
    QString result = path;
    // With png chosen, "curve" becomes "curve.png"; "curve.v2" already has a suffix, so formatOf
    // judges it unchanged.
    if (file.suffix().isEmpty())
        result += QLatin1Char('.') + chosenSuffix;
    const konchoida::FileFormat *format = formatOf(result);
    if (!format) {
        *refusal = WindowTexts::unknownSuffixRefusal(QFileInfo(result).suffix(), offered);
        return {};
    }
    refusal->clear();
    return {result, format};
}
