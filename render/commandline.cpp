// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading konchoida-render's command line into a job.
#include "renderjob.h"

#include "animationfile.h"
#include "formats.h"
#include "imagefile.h"
#include "tooltexts.h"
#include "vectorfile.h"
#include "version.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace konchoida {
namespace {

ParsedCommandLine usageError(const std::string &what)
{
    return {std::nullopt, ExitUsage, texts::usageError(what)};
}

// The names of the still formats, as a list: "png, bmp nebo ppm"; with a prefix "." each.
std::string formatList(const std::string &prefix = {})
{
    return texts::alternatives(formatSuffixes({FormatKind::Raster, FormatKind::Vector}, prefix));
}

// The options the tool knows, in the order --help lists them: one list for reading them, for
// telling one written after T from an entry such as "-1000" or "-x10", and for the help.
struct OptionName
{
    texts::Option option;
    const char *shortName; // nullptr: none
    const char *longName;
    bool takesValue;
};
constexpr OptionName kOptions[] = {
    {texts::Option::Output, "-o", "--output", true},
    {texts::Option::Format, nullptr, "--format", true},
    {texts::Option::Animate, nullptr, "--animate", true},
    {texts::Option::Fps, nullptr, "--fps", true},
    {texts::Option::Duration, nullptr, "--duration", true},
    {texts::Option::Hold, nullptr, "--hold", true},
    {texts::Option::Ticks, nullptr, "--ticks", true},
    {texts::Option::MaxSegments, nullptr, "--max-segments", true},
    {texts::Option::Quiet, "-q", "--quiet", false},
    {texts::Option::Help, "-h", "--help", false},
    {texts::Option::Version, nullptr, "--version", false},
};

// The width of a text on a terminal: one column for each character of UTF-8.
std::size_t columns(const std::string &text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The options' lines of --help: the names and the value in the first columns, what the option
// does from column 25 on.
std::string optionLines()
{
    constexpr std::size_t kTextColumn = 25;
    std::string lines;
    for (const OptionName &option : kOptions) {
        const texts::OptionHelp help = texts::optionHelp(option.option);
        std::string head = std::string("  ") + (option.shortName ? option.shortName : "  ") +
                           (option.shortName ? ", " : "  ") + option.longName;
        if (!help.value.empty())
            head += " " + help.value;
        head.append(kTextColumn > columns(head) + 1 ? kTextColumn - columns(head) : 1, ' ');
        std::size_t from = 0;
        for (std::size_t end; (end = help.text.find('\n', from)) != std::string::npos;
             from = end + 1) {
            lines += head + help.text.substr(from, end - from) + "\n";
            head.assign(kTextColumn, ' ');
        }
        lines += head + help.text.substr(from) + "\n";
    }
    return lines;
}

const OptionName *findOption(const std::string &name)
{
    for (const OptionName &option : kOptions)
        if ((option.shortName && name == option.shortName) || name == option.longName)
            return &option;
    return nullptr;
}

bool isOptionName(const std::string &arg)
{
    if (findOption(arg.substr(0, arg.find('='))))
        return true;
    return arg.rfind("--", 0) == 0; // no entry begins with two signs
}

// A count for --ticks or --max-segments: decimal digits only, at most 18 of them.
std::optional<std::int64_t> parseCount(const std::string &text)
{
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Seconds for --duration and --hold: digits with at most one point, at most an hour.
std::optional<double> parseSeconds(const std::string &text)
{
    bool digit = false;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return std::nullopt;
    }
    if (!digit || points > 1 || text.size() > 20)
        return std::nullopt;
    const double value = std::strtod(text.c_str(), nullptr);
    if (!(value <= 3600))
        return std::nullopt;
    return value;
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string> &args)
{
    RenderJob job;
    bool outputGiven = false;
    std::string animationOption; // the first of --fps, --duration, --hold given
    std::vector<std::string> positional;
    std::size_t i = 0;
    bool optionsEnded = false;
    // Options end at "--" or at the first positional argument, so "-1000" can be an entry.
    for (; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--") {
            optionsEnded = true;
            ++i;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-')
            break;
        if (arg == "-h" || arg == "--help")
            return {std::nullopt, ExitWritten, texts::usage(optionLines())};
        if (arg == "-q" || arg == "--quiet") {
            job.quiet = true;
            continue;
        }
        if (arg == "--version")
            return {std::nullopt, ExitWritten, "konchoida-render " KONCHOIDA_VERSION "\n"};

        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (const OptionName *option = findOption(name); !option || !option->takesValue)
            return usageError(texts::unknownOption(arg));
        if (!value) {
            if (i + 1 >= args.size())
                return usageError(texts::missingValue(name));
            value = args[++i];
        }
        if ((name == "-o" || name == "--output" || name == "--animate") && value->empty())
            return usageError(texts::emptyFileName(name));
        if ((name == "--fps" || name == "--duration" || name == "--hold") &&
            animationOption.empty())
            animationOption = name;
        if (name == "-o" || name == "--output") {
            job.output = *value;
            outputGiven = true;
            continue;
        }
        if (name == "--animate") {
            job.animation = *value;
            continue;
        }
        if (name == "--duration" || name == "--hold") {
            const std::optional<double> seconds = parseSeconds(*value);
            if (!seconds)
                return usageError(texts::secondsWanted(name, *value));
            if (name == "--duration")
                job.timing.duration = *seconds;
            else
                job.timing.hold = *seconds;
            continue;
        }
        if (name == "--format") {
            std::string format = *value;
            for (char &c : format)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            if (!isFormat(FormatKind::Raster, format) && !isFormat(FormatKind::Vector, format) &&
                !isFormat(FormatKind::Animation, format))
                return usageError(texts::unknownFormat(*value, formatList()));
            job.format = format;
            continue;
        }
        const std::optional<std::int64_t> count = parseCount(*value);
        if (name == "--fps") {
            if (!count || *count < 1 || *count > 100)
                return usageError(texts::fpsWanted(*value));
            job.timing.fps = static_cast<int>(*count);
            continue;
        }
        if (!count)
            return usageError(texts::countWanted(name, *value));
        if (name == "--ticks")
            job.ticks = *count;
        else
            job.maxSegments = *count;
    }
    if (job.animation && outputGiven)
        return usageError(texts::outputWithAnimation());
    if (!job.animation && !animationOption.empty())
        return usageError(texts::animationOptionAlone(animationOption));
    positional.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (!optionsEnded)
        for (std::size_t k = 1; k < positional.size(); ++k)
            if (isOptionName(positional[k]))
                return usageError(texts::optionAfterT(positional[k]));
    if (job.animation) {
        // WebP is a still format too; with --animate it means the animated kind.
        if (job.format.empty() && *job.animation != "-") {
            const std::optional<std::string> format =
                formatSuffixForPath(FormatKind::Animation, *job.animation);
            if (!format)
                return usageError(texts::unknownAnimationSuffix(*job.animation));
            job.format = *format;
        }
        if (job.format.empty())
            job.format = defaultFormat(FormatKind::Animation).name;
        if (!isFormat(FormatKind::Animation, job.format))
            return usageError(texts::animationFormatOnly(job.format));
    } else {
        // Without --format the suffix decides; a name without one gets PNG, but an unknown
        // suffix is more likely a slip than a wish for PNG under another name.
        if (job.format.empty() && job.output != "-") {
            const std::string suffix = fileSuffix(job.output);
            std::optional<std::string> format = formatSuffixForPath(FormatKind::Raster, job.output);
            if (!format)
                format = formatSuffixForPath(FormatKind::Vector, job.output);
            if (!suffix.empty() && !format)
                return usageError(texts::unknownFileSuffix(job.output, formatList(".")));
            job.format = format.value_or(defaultFormat(FormatKind::Raster).name);
        }
        if (job.format.empty())
            job.format = defaultFormat(FormatKind::Raster).name;
        if (!isFormat(FormatKind::Raster, job.format) && !isFormat(FormatKind::Vector, job.format))
            return usageError(texts::stillFormatOnlyAnimated(job.format));
    }
    if (positional.size() < 3 || positional.size() % 2 == 0)
        return usageError(texts::entriesWanted());

    job.upperBound = positional[0];
    for (std::size_t k = 1; k + 1 < positional.size(); k += 2)
        job.graphs.emplace_back(positional[k], positional[k + 1]);
    return {job, ExitWritten, {}};
}

} // namespace konchoida
