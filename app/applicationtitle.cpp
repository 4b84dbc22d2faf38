// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "applicationtitle.h"

#include <QCoreApplication>

#include <algorithm>

QString applicationTitleFromPath(const QString &filePath)
{
    const qsizetype separator = std::max(filePath.lastIndexOf(u'/'), filePath.lastIndexOf(u'\\'));
    QString name = filePath.mid(separator + 1);
    const qsizetype period = name.indexOf(u'.');
    if (period >= 0)
        name.truncate(period);
    if (name.isEmpty())
        return name;

    // The first character keeps its case, even when it needs two UTF-16 units.
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

QString applicationTitle()
{
    static const QString title = applicationTitleFromPath(QCoreApplication::applicationFilePath());
    return title;
}
