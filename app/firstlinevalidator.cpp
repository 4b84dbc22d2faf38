// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "firstlinevalidator.h"

#include <QRegularExpression>

#include <algorithm>

QValidator::State FirstLineValidator::validate(QString &input, int &pos) const
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    const qsizetype first = input.indexOf(lineBreak);
    if (first < 0)
        return Acceptable;
    const qsizetype end = std::clamp<qsizetype>(pos, first + 1, input.size());
    input.remove(first, end - first);
    // What followed the inserted text had no break; a text set whole may hold more.
    const qsizetype further = input.indexOf(lineBreak, first);
    if (further >= 0)
        input.truncate(further);
    pos = static_cast<int>(first);
    return Acceptable;
}
