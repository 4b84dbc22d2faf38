// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "messages.h"
#include "writertexts.h"

#include <cstdint>
#include <string>

// Every text konchoida-render shows a user, in one place, so that one failure has one phrasing
// and the wording can be read and mended together. What the file writers say, which the window
// says too, stands in writertexts.h.
namespace konchoida::texts {

// What every message of the tool starts with: its name.
inline constexpr const char *kMessagePrefix = "konchoida-render: ";

// The options of the command line, as --help lists them.
enum class Option {
    Output,
    Format,
    Animate,
    Fps,
    Duration,
    Hold,
    Ticks,
    MaxSegments,
    Quiet,
    Help,
    Version,
};

// An option's part of --help: the name of its value (empty: it takes none) and what it does,
// on lines separated by "\n".
struct OptionHelp
{
    std::string value;
    std::string text;
};
OptionHelp optionHelp(Option option);

// The help of --help around the lines of the options.
std::string usage(const std::string &optionLines);

// --- The command line -------------------------------------------------------------------------

std::string usageError(const std::string &what); // the line and the pointer to --help
std::string unknownOption(const std::string &arg);
std::string missingValue(const std::string &option);
std::string emptyFileName(const std::string &option);
std::string secondsWanted(const std::string &option, const std::string &value);
std::string countWanted(const std::string &option, const std::string &value);
std::string fpsWanted(const std::string &value);
std::string unknownFormat(const std::string &value, const std::string &offered);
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

std::string neverReachesBound(const std::string &bound);
std::string tooManySteps(const std::string &steps, std::int64_t maxSegments);
// The progress line: "45 %, zbývá asi 12 s".
std::string progress(int percent, double remainingSeconds);

} // namespace konchoida::texts
