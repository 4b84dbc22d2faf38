// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char *const kKey = "ukladani/posledniSlozka";

// Each call makes a new object, whose destructor flushes its changes, so remember() needs no
// sync(). QSettings cannot be copied; returning it by value relies on C++17's guaranteed elision.
QSettings settings()
{
    return QSettings(QStringLiteral("konchoida"), QStringLiteral("konchoida"));
}

} // namespace

QString SaveFolder::start()
{
    // The remembered folder may have been deleted or unmounted since, so it is used only while it
    // still exists.
    const QString last = settings().value(QLatin1String(kKey)).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

void SaveFolder::remember(const QString &savedFile)
{
    settings().setValue(QLatin1String(kKey), QFileInfo(savedFile).absolutePath());
}

QString SaveFolder::settingsFile()
{
    return settings().fileName();
}
