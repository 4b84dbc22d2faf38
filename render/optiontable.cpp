// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "optiontable.h"

#include "tooltexts.h"

#include <vector>

namespace konchoida {
namespace {

constexpr std::size_t kHelpWidth = 80; // columns of a terminal
constexpr std::size_t kHelpTextColumn = 25;

// The width of a text on a terminal: one column for each character of UTF-8.
std::size_t columns(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Lays `units` out on lines of at most kHelpWidth columns, a space between two units on a
// line; the first line goes on from `head`, each further one starts with `indent`. A unit
// never breaks, so a whole "2 odmítnutý údaj," stays together.
std::string wrapped(std::string head, const std::vector<std::string> &units,
                    const std::string &indent)
{
    std::string text;
    std::string line = std::move(head);
    bool lineHasUnit = false;
    for (const std::string &unit : units) {
        const bool space = !line.empty() && line.back() != ' ';
        if (lineHasUnit && columns(line) + space + columns(unit) > kHelpWidth) {
            text += line + "\n";
            line = indent;
        } else if (space) {
            line += ' ';
        }
        line += unit;
        lineHasUnit = true;
    }
    return text + line + "\n";
}

std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> list;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find(' ', from)) != std::string::npos; from = end + 1)
        if (end > from)
            list.push_back(text.substr(from, end - from));
    if (from < text.size())
        list.push_back(text.substr(from));
    return list;
}

texts::OptionHelp helpOf(const CommandLineOption &option)
{
    const bool ranged = option.value == OptionValue::Count || option.value == OptionValue::Seconds;
    return texts::optionHelp(option.id, ranged ? texts::valueRange(option.min, option.max) : "",
                             option.defaultShown ? option.defaultShown(RenderJob()) : "");
}

} // namespace

const CommandLineOption *findLongOption(std::string_view name)
{
    for (const CommandLineOption &option : kCommandLineOptions)
        if (name == option.longName)
            return &option;
    return nullptr;
}

const CommandLineOption *findShortOption(char letter)
{
    for (const CommandLineOption &option : kCommandLineOptions)
        if (letter != '\0' && letter == option.shortName)
            return &option;
    return nullptr;
}

std::string optionHelpLines()
{
    std::string lines;
    for (const CommandLineOption &option : kCommandLineOptions) {
        const texts::OptionHelp help = helpOf(option);
        std::string head =
            option.shortName ? std::string("  -") + option.shortName + ", " : std::string(6, ' ');
        head += option.longName;
        if (!help.value.empty())
            head += " " + help.value;
        head.append(kHelpTextColumn > columns(head) + 1 ? kHelpTextColumn - columns(head) : 1, ' ');
        lines += wrapped(head, words(help.text), std::string(kHelpTextColumn, ' '));
    }
    return lines;
}

std::string animationSynopsis()
{
    std::string synopsis = optionName(OptionId::Animate);
    synopsis += " " + helpOf(commandLineOption(OptionId::Animate)).value;
    for (const CommandLineOption &option : kCommandLineOptions)
        if (option.animationOnly)
            synopsis += std::string(" [") + option.longName + " " + helpOf(option).value + "]";
    return synopsis;
}

std::string exitCodeHelpLines()
{
    // Every code of the enum that has a meaning, in increasing order.
    std::vector<std::string> units;
    for (int code = 0; code < 256; ++code)
        if (const char *meaning = texts::exitCodeMeaning(static_cast<ExitCode>(code)))
            units.push_back(std::to_string(code) + " " + meaning + ",");
    if (!units.empty())
        units.back().back() = '.';
    return wrapped(texts::exitCodesHeading(), units, "");
}

} // namespace konchoida
