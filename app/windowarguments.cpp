// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowarguments.h"

#include "version.h"
#include "windowtexts.h"

// Both functions scan the list from the front: a question is answered at its first exact match,
// while the client ID is read to the end, so that a later one replaces an earlier.
std::optional<std::string> WindowArguments::answer(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        if (argument == "--help")
            return std::string(WindowTexts::kHelp);
        if (argument == "--version")
            return std::string("konchoida " KONCHOIDA_VERSION "\n");
    }
    return std::nullopt;
}

std::string WindowArguments::sessionClientId(const std::vector<std::string> &arguments)
{
    const std::string option = kClientIdOption;
    std::string id;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The option standing last has no value and is ignored; ++i steps over a value, so it is
        // not read as an option itself.
        if (arguments[i] == option && i + 1 < arguments.size())
            id = arguments[++i];
        else if (arguments[i].starts_with(option + "="))
            id = arguments[i].substr(option.size() + 1);
    }
    return id;
}
