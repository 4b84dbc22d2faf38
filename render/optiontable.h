// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "density.h"
#include "renderjob.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// The options of konchoida-render in one table: reading the command line, --help and the
// messages that name an option all go by it, so that an option is named and described once.
namespace konchoida {

enum class OptionId {
    Output,
    Format,
    Animate,
    Fps,
    Duration,
    Hold,
    Ticks,
    MaxSegments,
    Density,
    Construction,
    Describe,
    Force,
    Quiet,
    Help,
    Version,
};

// What an option's value is, and so how it is read and what a refusal of it says.
enum class OptionValue {
    None,     // a switch
    FileName, // any text but the empty one; "-" is standard output
    Format,   // a format of the writers' table, in any case
    Count,    // decimal digits only, within the range
    Seconds,  // digits with at most one point, within the range
};

// A value as read, for the option's setter.
struct OptionArgument
{
    std::string text;
    std::int64_t count = 0;
    double seconds = 0;
};

struct CommandLineOption
{
    OptionId id;
    char shortName;       // '\0': none
    const char *longName; // with its dashes
    OptionValue value;
    std::int64_t min = 0; // the range of a count or of seconds
    std::int64_t max = 0;
    // The default --help states, read from a job that nobody has changed; nullptr: the help
    // text says what happens without the option.
    std::string (*defaultShown)(const RenderJob &defaults) = nullptr;
    // What the option sets in the job; nullptr for the options that act at once (--help,
    // --version) or that the reading keeps to itself (--force, and --format until --animate
    // tells which kind of format it names).
    void (*set)(RenderJob &job, const OptionArgument &argument) = nullptr;
    // Only with --animate.
    bool animationOnly = false;
};

// A count or seconds as --help shows them: "25", "2", "0.5", "10000000".
inline std::string shownNumber(double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return std::string(digits, end.ptr);
}

// The highest count --ticks and --max-segments take: eighteen nines, as many digits as fit a
// signed 64-bit integer whatever they are.
inline constexpr std::int64_t kMaxCount = 999'999'999'999'999'999;
// Seconds of an animation's growth or hold, and its frame rate.
inline constexpr std::int64_t kMaxAnimationSeconds = 3600;
inline constexpr std::int64_t kMaxFramesPerSecond = 100;
static_assert(kMaxAnimationSeconds * kMaxFramesPerSecond == kMaxAnimationFrames,
              "every --duration at every --fps must fit the animation's frame limit");

// In the order --help lists them.
inline constexpr CommandLineOption kCommandLineOptions[] = {
    {OptionId::Output, 'o', "--output", OptionValue::FileName, 0, 0,
     [](const RenderJob &defaults) { return defaults.output; },
     [](RenderJob &job, const OptionArgument &argument) { job.output = argument.text; }},
    {OptionId::Format, '\0', "--format", OptionValue::Format},
    {OptionId::Animate, '\0', "--animate", OptionValue::FileName, 0, 0, nullptr,
     [](RenderJob &job, const OptionArgument &argument) { job.animation = argument.text; }},
    {OptionId::Fps, '\0', "--fps", OptionValue::Count, 1, kMaxFramesPerSecond,
     [](const RenderJob &defaults) { return shownNumber(defaults.timing.fps); },
     [](RenderJob &job, const OptionArgument &argument) {
         job.timing.fps = static_cast<int>(argument.count);
     },
     true},
    {OptionId::Duration, '\0', "--duration", OptionValue::Seconds, 0, kMaxAnimationSeconds, nullptr,
     [](RenderJob &job, const OptionArgument &argument) { job.timing.duration = argument.seconds; },
     true},
    {OptionId::Hold, '\0', "--hold", OptionValue::Seconds, 0, kMaxAnimationSeconds,
     [](const RenderJob &defaults) { return shownNumber(defaults.timing.hold); },
     [](RenderJob &job, const OptionArgument &argument) { job.timing.hold = argument.seconds; },
     true},
    {OptionId::Ticks, '\0', "--ticks", OptionValue::Count, 0, kMaxCount, nullptr,
     [](RenderJob &job, const OptionArgument &argument) { job.ticks = argument.count; }},
    {OptionId::MaxSegments, '\0', "--max-segments", OptionValue::Count, 0, kMaxCount,
     [](const RenderJob &defaults) {
         return shownNumber(static_cast<double>(defaults.maxSegments));
     },
     [](RenderJob &job, const OptionArgument &argument) { job.maxSegments = argument.count; }},
    {OptionId::Density, '\0', "--density", OptionValue::Count, kMinDensity, kMaxDensity,
     [](const RenderJob &defaults) { return shownNumber(defaults.density); },
     [](RenderJob &job, const OptionArgument &argument) {
         job.density = static_cast<int>(argument.count);
     }},
    {OptionId::Construction, '\0', "--construction", OptionValue::None, 0, 0, nullptr,
     [](RenderJob &job, const OptionArgument &) { job.construction = true; }},
    {OptionId::Describe, '\0', "--describe", OptionValue::None, 0, 0, nullptr,
     [](RenderJob &job, const OptionArgument &) { job.describe = true; }},
    {OptionId::Force, 'f', "--force", OptionValue::None},
    {OptionId::Quiet, 'q', "--quiet", OptionValue::None, 0, 0, nullptr,
     [](RenderJob &job, const OptionArgument &) { job.quiet = true; }},
    {OptionId::Help, 'h', "--help", OptionValue::None},
    {OptionId::Version, '\0', "--version", OptionValue::None},
};

constexpr const CommandLineOption &commandLineOption(OptionId id)
{
    for (const CommandLineOption &option : kCommandLineOptions)
        if (option.id == id)
            return option;
    throw "every option id has a row"; // not a constant expression: a compile-time error
}

// The option's long name, "--duration", as messages and --help name it, and its letter.
consteval const char *optionName(OptionId id)
{
    return commandLineOption(id).longName;
}
consteval char optionLetter(OptionId id)
{
    return commandLineOption(id).shortName;
}

// The option a long name ("--output", without any "=value") or a short letter names; nullptr
// when none does.
const CommandLineOption *findLongOption(std::string_view name);
const CommandLineOption *findShortOption(char letter);

// Whether no entry text can begin like this option: an argument after T that begins so is a
// misplaced option, never an entry. Entries begin with a sign, a digit, a point, an exponent
// or a hexadecimal prefix.
constexpr bool cannotStartAnEntry(char letter)
{
    constexpr std::string_view entryStarts = "+-.0123456789eEx$X ";
    return entryStarts.find(letter) == std::string_view::npos;
}
static_assert(
    [] {
        for (const CommandLineOption &option : kCommandLineOptions)
            if (option.shortName != '\0' && !cannotStartAnEntry(option.shortName))
                return false;
        return true;
    }(),
    "a short option letter that can follow an entry's minus sign makes that entry ambiguous");

// The lines of --help for the options: names and value, what the option does from column 25
// on, wrapped at 80 columns.
std::string optionHelpLines();
// The synopsis of an animation's options: "--animate SOUBOR [--fps N] [--duration S] …".
std::string animationSynopsis();
// The exit codes as --help lists them, from the ExitCode enum.
std::string exitCodeHelpLines();

} // namespace konchoida
