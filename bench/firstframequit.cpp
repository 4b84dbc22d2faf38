// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "firstframequit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

namespace {

// VmHWM of this process in KiB, or -1 where the kernel does not say.
long peakResidentKib()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            std::sscanf(line + 6, "%ld", &kib);
    std::fclose(status);
    return kib;
}

// The shared libraries mapped into this process, each once.
std::set<std::string> mappedLibraries()
{
    std::set<std::string> libraries;
    std::FILE *maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return libraries;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        const char *path = std::strchr(line, '/');
        if (path && std::strstr(path, ".so")) {
            std::string name(path);
            if (!name.empty() && name.back() == '\n')
                name.pop_back();
            libraries.insert(name);
        }
    }
    std::fclose(maps);
    return libraries;
}

// The resident memory of each file mapped into this process, in KiB, summed over its mappings;
// "[shared memory]" sums the System V segments, "[anonymous]" the rest (heap, stacks).
std::map<std::string, long> residentByFile()
{
    std::map<std::string, long> resident;
    std::FILE *smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return resident;
    std::string mapping = "[anonymous]";
    char line[4096];
    while (std::fgets(line, sizeof line, smaps)) {
        long kib = 0;
        const auto first = static_cast<unsigned char>(line[0]);
        if (std::isxdigit(first) && !std::isupper(first)) {
            // A mapping's head, "START-END PERMS OFFSET DEVICE INODE [PATH]"; the fields that
            // follow it are capitalized. X's shared memory (the backing store) is named apart.
            const char *path = std::strchr(line, '/');
            if (!path)
                mapping = "[anonymous]";
            else if (std::strncmp(path, "/SYSV", 5) == 0)
                mapping = "[shared memory]";
            else
                mapping.assign(path, std::strcspn(path, "\n"));
        } else if (std::sscanf(line, "Rss: %ld kB", &kib) == 1) {
            resident[mapping] += kib;
        }
    }
    std::fclose(smaps);
    return resident;
}

} // namespace

FirstFrameQuit::FirstFrameQuit(QWidget *window) : QObject(window), m_window(window)
{
    // Every widget of the application: a window covered by opaque children gets no paint
    // event of its own.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameQuit::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::Paint && !m_painted && widget && widget->window() == m_window) {
        m_painted = true;
        // Queued: the children paint in the same pass and the frame is flushed to the screen
        // before the event loop gets to this.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [size = m_window->size()] {
                std::printf("peak_kib %ld\n", peakResidentKib());
                std::printf("window_size %dx%d\n", size.width(), size.height());
                for (const std::string &library : mappedLibraries())
                    std::printf("library %s\n", library.c_str());
                // Asked for apart: reading smaps costs more instructions than the start of
                // a small window, and those are counted too.
                if (std::getenv("FIRST_FRAME_RESIDENT"))
                    for (const auto &[file, kib] : residentByFile())
                        std::printf("resident_kib %ld %s\n", kib, file.c_str());
                std::fflush(stdout);
                _exit(0);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
