// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

// The two questions konchoida answers on its command line without opening its window, and the
// session client ID a session manager restarts it with; every other argument is ignored.
class WindowArguments
{
public:
    // The text to print for --help or --version (the first of them among the arguments, the
    // program's name not included); nothing when the window is to open.
    static std::optional<std::string> answer(const std::vector<std::string> &arguments);
    // The option the restart command carries the session client ID in.
    static constexpr const char *kClientIdOption = "--sm-client-id";
    // The ID of "--sm-client-id ID" or "--sm-client-id=ID" (the last one given), empty without.
    static std::string sessionClientId(const std::vector<std::string> &arguments);
};
