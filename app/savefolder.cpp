// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savefolder.h"

#include "filewrite.h"
#include "windowtexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

const char *const kKey = "ukladani/posledniSlozka";

// A file of one setting has no business being larger.
constexpr qint64 kMaxSettingsBytes = 4096;

// The folder remembered in this run, for when the settings file is left alone.
QString g_rememberedHere;

enum class SettingsFile {
    Absent,
    Read,
    LeftAlone, // not a regular file, too large, unreadable: neither read nor written
};

// Reads the settings file without ever waiting: opened without blocking (a FIFO does not hold
// the window), and only a regular file of at most kMaxSettingsBytes is read. The program takes
// no lock on it: each save replaces the whole file at once.
SettingsFile readSettingsFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? SettingsFile::Absent
                                                   : SettingsFile::LeftAlone;
    struct stat status
    {
    };
    SettingsFile state = SettingsFile::LeftAlone;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size <= kMaxSettingsBytes) {
        char buffer[kMaxSettingsBytes + 1];
        qsizetype size = 0;
        ssize_t got = 0;
        while (size <= kMaxSettingsBytes &&
               (got = ::read(fd, buffer + size, sizeof buffer - static_cast<std::size_t>(size))) >
                   0)
            size += got;
        if (got >= 0 && size <= kMaxSettingsBytes) {
            bytes = QByteArray(buffer, size);
            state = SettingsFile::Read;
        }
    }
    ::close(fd);
    if (state == SettingsFile::LeftAlone) {
        // One warning for each such file, not one for each save.
        static std::tuple<dev_t, ino_t, off_t, mode_t> warnedAbout{};
        struct stat seen
        {
        };
        const bool known = ::stat(QFile::encodeName(path).constData(), &seen) == 0;
        const auto identity = known ? std::tuple(seen.st_dev, seen.st_ino, seen.st_size, seen.st_mode)
                                    : std::tuple<dev_t, ino_t, off_t, mode_t>{};
        if (identity != warnedAbout) {
            warnedAbout = identity;
            qWarning("%s", qUtf8Printable(WindowTexts::settingsFileLeftAlone(path)));
        }
    }
    return state;
}

// The settings in Qt's own format, read and written by QSettings on a private copy, so that
// QSettings never opens or locks the real file.
QString valueIn(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const QTemporaryDir dir;
    QFile copy(dir.filePath(QStringLiteral("konchoida.conf")));
    if (!dir.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        return {};
    copy.close();
    return QSettings(copy.fileName(), QSettings::IniFormat).value(QLatin1String(kKey)).toString();
}

QByteArray withValue(const QByteArray &bytes, const QString &value)
{
    const QTemporaryDir dir;
    QFile copy(dir.filePath(QStringLiteral("konchoida.conf")));
    if (!dir.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        return {};
    copy.close();
    {
        QSettings settings(copy.fileName(), QSettings::IniFormat);
        settings.setValue(QLatin1String(kKey), value);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return {};
    }
    if (!copy.open(QIODevice::ReadOnly))
        return {};
    return copy.readAll();
}

} // namespace

QString SaveFolder::start()
{
    QByteArray bytes;
    const SettingsFile state = readSettingsFile(settingsFile(), bytes);
    const QString last = state == SettingsFile::Read && !valueIn(bytes).isEmpty() ? valueIn(bytes)
                                                                                   : g_rememberedHere;
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

void SaveFolder::remember(const QString &savedFile)
{
    const QString folder = QFileInfo(savedFile).absolutePath();
    g_rememberedHere = folder;
    const QString path = settingsFile();
    QByteArray bytes;
    if (readSettingsFile(path, bytes) == SettingsFile::LeftAlone)
        return;
    const QByteArray updated = withValue(bytes, folder);
    if (updated.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // Whole or not at all, as every file the program writes; a failure costs only the setting.
    (void)konchoida::writeFileSafely(QFile::encodeName(path).toStdString(), updated.constData(),
                                     static_cast<std::size_t>(updated.size()));
}

QString SaveFolder::settingsFile()
{
    // Where QSettings keeps the program's settings on this platform.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/konchoida/konchoida.conf");
}
