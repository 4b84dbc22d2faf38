// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "matherror.h"
#include "messages.h"
#include "writertexts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace konchoida {
enum ExitCode : int;
enum class OptionId;
} // namespace konchoida

// Every text konchoida-render shows a user, in one place, so that one failure has one phrasing
// and the wording can be read and mended together. What the file writers say, which the window
// says too, stands in writertexts.h.
namespace konchoida::texts {

// What every message of the tool starts with: its name.
inline constexpr const char *kMessagePrefix = "konchoida-render: ";

// An option's part of --help: the name of its value (empty: it takes none) and what it does.
// The option table gives the range ("1 až 100") and the default ("25"), empty where it has none.
struct OptionHelp
{
    std::string value;
    std::string text;
};
OptionHelp optionHelp(OptionId option, const std::string &range, const std::string &defaultValue);
// A range of values in the help and the messages: "1 až 100".
std::string valueRange(std::int64_t min, std::int64_t max);

// What an exit code means, for --help: "obrázek uložen"; nullptr for a number that is none.
const char *exitCodeMeaning(ExitCode code);

// The help of --help around the generated parts: the synopsis of the animation's options
// ("--animate SOUBOR [--fps N] …"), the options' lines and the exit codes' lines.
std::string usage(const std::string &animationSynopsis, const std::string &optionLines,
                  const std::string &exitCodeLines);
// The heading of the exit codes' paragraph, which the list follows on the same line.
std::string exitCodesHeading();

// --- The command line -------------------------------------------------------------------------

std::string usageError(const std::string &what); // the line and the pointer to --help
// `looksLikeAnEntry`: the argument is an entry text the parsers take, such as "-5" or "-e5".
std::string unknownOption(const std::string &arg, bool looksLikeAnEntry);
std::string missingValue(const std::string &option);
std::string switchTakesNoValue(const std::string &option);
std::string emptyFileName(const std::string &option);
std::string secondsWanted(const std::string &option, std::int64_t min, std::int64_t max,
                          const std::string &value);
std::string countWanted(const std::string &option, std::int64_t min, std::int64_t max,
                        const std::string &value);
std::string unknownFormat(const std::string &value, const std::string &offered);
// Binary data for standard output, which is a terminal, without --force.
std::string binaryToTerminal();
std::string outputWithAnimation();
std::string animationOptionAlone(const std::string &option);
std::string optionAfterT(const std::string &arg);
std::string unknownAnimationSuffix(const std::string &path);
std::string animationFormatOnly(const std::string &format);
std::string unknownFileSuffix(const std::string &path, const std::string &offered);
std::string stillFormatOnlyAnimated(const std::string &format);
std::string entriesWanted();
// An animation with more frames than the limit, at the window's pace: what to change.
std::string tooManyFrames(std::int64_t frames, std::int64_t limit, int fps, std::int64_t ticks);

// --- The job ----------------------------------------------------------------------------------

// The entry a rejection is about, as the command line calls it: "t", "a" or "b".
const char *entryName(RejectedEntry entry);
// What a message about one graph starts with, after the tool's name: "graf 2: ", or with the
// entry "graf 2, a: ".
std::string graphPrefix(std::size_t graph, const char *entry = nullptr);
// An arithmetic error as the default error report words it.
std::string mathError(MathError error);

std::string neverReachesBound(const std::string &bound);
std::string tooManySteps(const std::string &steps, std::int64_t maxSegments);
// The progress line: "45 %, zbývá asi 12 s".
std::string progress(int percent, double remainingSeconds);

} // namespace konchoida::texts
