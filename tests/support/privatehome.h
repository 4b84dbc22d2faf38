// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Gives the test program, and every program it starts, a home and configuration folders of
// its own, so that no test reads the developer's settings or leaves anything in them (Qt's
// file dialog, for one, keeps its history in the configuration folder). The folder goes
// away when the program ends.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace konchoida::test {

class PrivateHome
{
public:
    PrivateHome()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/konchoida-test-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_home = pattern;
        ::setenv("HOME", m_home.c_str(), 1);
        for (const char *name :
             {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            const std::filesystem::path dir = m_home / name;
            std::filesystem::create_directories(dir);
            ::setenv(name, dir.c_str(), 1);
        }
    }
    ~PrivateHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
    PrivateHome(const PrivateHome &) = delete;
    PrivateHome &operator=(const PrivateHome &) = delete;

private:
    std::filesystem::path m_home;
};

// For QtTest's initMain(), which runs before the application object exists.
inline void usePrivateHome()
{
    static PrivateHome home;
}

} // namespace konchoida::test
