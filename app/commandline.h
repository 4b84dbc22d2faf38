// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

// The two questions konchoida answers on its command line without opening its window; every
// other argument is ignored.
class CommandLine
{
public:
    // The text to print for --help or --version (the first of them among the arguments, the
    // program's name not included); nothing when the window is to open.
    static std::optional<std::string> answer(const std::vector<std::string> &arguments);
};
