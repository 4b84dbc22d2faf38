// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading konchoida-render's command line into a job.
#include "commandline.h"

#include "entryfield.h"
#include "formats.h"
#include "infobox.h"
#include "matherror.h"
#include "optiontable.h"
#include "parse.h"
#include "plotter.h"
#include "surfaces.h"
#include "toolplotter.h"
#include "tooltexts.h"
#include "version.h"

#include <cmath>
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

// Whether the window would take the text in one of its fields: "-5", "-e5", "-.5", "-x10".
bool isEntryText(const std::string &text)
{
    try {
        return ParseReal(text).ok || ParseInteger(text).ok;
    } catch (const EMathError &) {
        return true; // digits beyond the extended range: an entry all the same
    }
}

// Whether an argument after T is an option rather than an entry: a long option, or a short
// one, which no entry begins like.
bool isMisplacedOption(const std::string &arg)
{
    if (arg.rfind("--", 0) == 0) // no entry begins with two signs
        return true;
    return arg.size() > 1 && arg[0] == '-' && findShortOption(arg[1]);
}

// A count: decimal digits only, at most 18 of them.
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

// Seconds: digits with at most one point.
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
    return std::strtod(text.c_str(), nullptr);
}

// Reads an option's value by its kind; the error names the option as it was written.
std::optional<std::string> readValue(const CommandLineOption &option, const std::string &name,
                                     const std::string &text, OptionArgument &argument)
{
    argument.text = text;
    switch (option.value) {
    case OptionValue::None:
        return std::nullopt;
    case OptionValue::FileName:
        if (text.empty())
            return texts::emptyFileName(name);
        return std::nullopt;
    case OptionValue::Format:
        for (char &c : argument.text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (!isFormat(FormatKind::Raster, argument.text) &&
            !isFormat(FormatKind::Vector, argument.text) &&
            !isFormat(FormatKind::Animation, argument.text))
            return texts::unknownFormat(text, formatList());
        return std::nullopt;
    case OptionValue::Count: {
        const std::optional<std::int64_t> count = parseCount(text);
        if (!count || *count < option.min || *count > option.max)
            return texts::countWanted(name, option.min, option.max, text);
        argument.count = *count;
        return std::nullopt;
    }
    case OptionValue::Seconds: {
        const std::optional<double> seconds = parseSeconds(text);
        if (!seconds || !(*seconds >= static_cast<double>(option.min) &&
                          *seconds <= static_cast<double>(option.max)))
            return texts::secondsWanted(name, option.min, option.max, text);
        argument.seconds = *seconds;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Reads every graph's entries as OK would, before any tracing; OK's outcome depends on the
// texts alone. When a graph's entries are refused, the job ends there without writing, so
// the tracing of the graphs before it is wasted unless it fails: a graph whose tracing can
// fail is still traced, because its error comes first, as the window would show it first.
void markNeedlessTracing(RenderJob &job)
{
    // A lone graph has no later one to be refused: whatever its entries, nothing can be
    // skipped, and the second plotter and its picture would cost as much as a short job.
    if (job.graphs.size() < 2)
        return;
    ToolPlotter tool(job.density, job.upperBound);
    std::vector<bool> cannotFail;
    try {
        for (const auto &[a, b] : job.graphs) {
            if (!cannotFail.empty())
                tool.plotter.addGraph();
            tool.edit2.setText(a);
            tool.edit3.setText(b);
            if (tool.plotter.ok() != RejectedEntry::None)
                break;
            cannotFail.push_back(tracingCannotFail(tool.plotter.state()));
        }
    } catch (const EMathError &) {
        // Refused as well: a value too large for a double.
    }
    if (cannotFail.size() < job.graphs.size())
        job.untraced = std::move(cannotFail);
}

// Finds the job's format in the table, once: the one --format names (`asked`, lower case), else
// the one the file's suffix names; an error text when it does not fit.
std::optional<std::string> settleFormat(RenderJob &job, const std::string &asked)
{
    using enum FormatKind;
    if (job.animation) {
        // WebP is a still format too; with --animate it means the animated kind.
        if (!asked.empty()) {
            job.format = findFormat(asked, Animation);
            if (!job.format)
                return texts::animationFormatOnly(asked);
        } else if (*job.animation != "-") {
            job.format = formatForPath(*job.animation, Animation);
            if (!job.format)
                return texts::unknownAnimationSuffix(*job.animation);
        } else {
            job.format = &defaultFormat(Animation);
        }
        return std::nullopt;
    }
    if (!asked.empty()) {
        job.format = findFormat(asked, Raster);
        if (!job.format)
            job.format = findFormat(asked, Vector);
        if (!job.format)
            return texts::stillFormatOnlyAnimated(asked);
        return std::nullopt;
    }
    // Without --format the suffix decides; a name without one gets PNG, but an unknown suffix
    // is more likely a slip than a wish for PNG under another name.
    if (job.output != "-") {
        job.format = formatForPath(job.output, Raster);
        if (!job.format)
            job.format = formatForPath(job.output, Vector);
        if (!job.format && !fileSuffix(job.output).empty())
            return texts::unknownFileSuffix(job.output, formatList("."));
    }
    if (!job.format)
        job.format = &defaultFormat(Raster);
    return std::nullopt;
}

// The options as they are read: the job they set and what the reading keeps to itself.
struct OptionReader
{
    RenderJob job;
    bool outputGiven = false;
    bool force = false;
    std::string animationOption; // the first option given that needs --animate
    std::string format;          // --format's name, found in the table once --animate is known

    // Takes one option, named as written; a result ends the reading: help, version or an
    // error.
    std::optional<ParsedCommandLine> take(const CommandLineOption &option, const std::string &name,
                                          const std::string &value)
    {
        OptionArgument argument;
        if (const std::optional<std::string> error = readValue(option, name, value, argument))
            return usageError(*error);
        if (option.animationOnly && animationOption.empty())
            animationOption = name;
        switch (option.id) {
        case OptionId::Help:
            return ParsedCommandLine{
                std::nullopt, ExitWritten,
                texts::usage(animationSynopsis(), optionHelpLines(), exitCodeHelpLines())};
        case OptionId::Version:
            return ParsedCommandLine{std::nullopt, ExitWritten,
                                     "konchoida-render " KONCHOIDA_VERSION "\n"};
        case OptionId::Force:
            force = true;
            break;
        case OptionId::Output:
            outputGiven = true;
            break;
        case OptionId::Format:
            format = argument.text;
            break;
        case OptionId::Animate:
        case OptionId::Fps:
        case OptionId::Duration:
        case OptionId::Hold:
        case OptionId::Ticks:
        case OptionId::MaxSegments:
        case OptionId::Density:
        case OptionId::Construction:
        case OptionId::Describe:
        case OptionId::Quiet:
            break;
        }
        if (option.set)
            option.set(job, argument);
        return std::nullopt;
    }
};

} // namespace

// A point's coordinates are at most |t| + |a| and |b| + |a| in magnitude, and t stays within
// tMax + 1 of zero; below 2^62 they are finite and truncate into 64 bits with room for
// rounding, and with b not zero, b² + t² is not either. Infinities and NaNs fail the test.
bool tracingCannotFail(const PlotState &state)
{
    constexpr double kSafe = 0x1p62;
    const double a = std::abs(static_cast<double>(state.a));
    return std::abs(state.tMax) + 1 + a < kSafe && std::abs(state.b) + a < kSafe;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string> &args,
                                   bool standardOutputIsTerminal)
{
    OptionReader reader;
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
        // Takes an option with its value: the one attached after "=" or after the letter,
        // else the next argument. A result ends the reading.
        const auto take =
            [&](const CommandLineOption &option, const std::string &name,
                std::optional<std::string> attached) -> std::optional<ParsedCommandLine> {
            if (option.value != OptionValue::None && !attached) {
                if (i + 1 >= args.size())
                    return usageError(texts::missingValue(name));
                attached = args[++i];
            }
            return reader.take(option, name, attached.value_or(std::string()));
        };
        if (arg.rfind("--", 0) == 0) {
            const std::size_t eq = arg.find('=');
            const std::string name = arg.substr(0, eq);
            const CommandLineOption *option = findLongOption(name);
            if (!option)
                return usageError(texts::unknownOption(arg, false));
            std::optional<std::string> attached;
            if (eq != std::string::npos) {
                if (option->value == OptionValue::None)
                    return usageError(texts::switchTakesNoValue(name));
                attached = arg.substr(eq + 1);
            }
            if (auto done = take(*option, name, attached))
                return *done;
            continue;
        }
        // Short options as getopt reads them: switches run together, and a value either
        // follows in the same argument or is the next one.
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const CommandLineOption *option = findShortOption(arg[k]);
            if (!option) {
                if (k == 1)
                    return usageError(texts::unknownOption(arg, isEntryText(arg)));
                return usageError(texts::unknownOption(std::string("-") + arg[k], false));
            }
            const std::string name = std::string("-") + arg[k];
            std::optional<std::string> attached;
            if (option->value != OptionValue::None && k + 1 < arg.size())
                attached = arg.substr(k + 1);
            if (auto done = take(*option, name, attached))
                return *done;
            if (option->value != OptionValue::None)
                break;
        }
    }
    RenderJob &job = reader.job;
    if (job.animation && reader.outputGiven)
        return usageError(texts::outputWithAnimation());
    if (!job.animation && !reader.animationOption.empty())
        return usageError(texts::animationOptionAlone(reader.animationOption));
    const std::vector<std::string> positional(args.begin() + static_cast<std::ptrdiff_t>(i),
                                              args.end());
    if (!optionsEnded)
        for (std::size_t k = 1; k < positional.size(); ++k)
            if (isMisplacedOption(positional[k]))
                return usageError(texts::optionAfterT(positional[k]));
    if (const std::optional<std::string> error = settleFormat(job, reader.format))
        return usageError(*error);
    if (positional.size() < 3 || positional.size() % 2 == 0)
        return usageError(texts::entriesWanted());
    // Like a compressor, the tool writes no binary data to a terminal unless told to.
    if (standardOutputIsTerminal && !reader.force && !job.describe &&
        (job.animation ? *job.animation : job.output) == "-")
        return usageError(texts::binaryToTerminal());

    job.upperBound = positional[0];
    for (std::size_t k = 1; k + 1 < positional.size(); k += 2)
        job.graphs.emplace_back(positional[k], positional[k + 1]);
    markNeedlessTracing(job);
    return {job, ExitWritten, {}};
}

} // namespace konchoida
