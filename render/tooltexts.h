// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "messages.h"

#include <cstdint>
#include <string>

// Every text konchoida-render shows a user, in one place, so that one failure has one phrasing
// and the wording can be read and mended together. The file writers share the write texts with
// the window.
namespace konchoida::texts {

// What every message of the tool starts with: its name.
inline constexpr const char *kMessagePrefix = "konchoida-render: ";

// The help of --help.
extern const char *const kUsage;

// --- Outside text in a message --------------------------------------------------------------

// Text from the command line or the file system as a message shows it: control characters as
// \n, \t or \xHH, so that a message stays on one line and shows what was typed.
std::string shown(const std::string &text);
// A file name in a message: „name“, shown().
std::string quotedPath(const std::string &path);

// --- Writing files ----------------------------------------------------------------------------

// Why a write failed, for the system's error number: the program's own Czech text for the
// failures a user can meet, the system's text for any other; errnum 0: the write stopped short.
std::string writeFailureReason(int errnum);
// Whether the failure is one of writing data (disk full, quota, file too large, an I/O error)
// rather than of creating the file: the tool exits 74 for it, not 73.
bool isIoFailure(int errnum);
// "nelze zapsat soubor „path“: reason"; "-" is standard output.
std::string cannotWrite(const std::string &path, const std::string &reason);
// The reasons a write fails before any system call.
std::string unknownImageFormat(const std::string &format);
std::string unknownAnimationFormat(const std::string &format);
std::string emptyPicture();
std::string cannotEncodePicture(const std::string &detail);
std::string cannotEncodeAnimation(const std::string &detail);
std::string animationSuffixNeeded();
std::string vectorSuffixNeeded();
std::string animationTooLong(std::int64_t frames, std::int64_t limit);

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
// "12 s", "3 min 05 s", "2 h 07 min".
std::string duration(double seconds);
// The progress line: "45 %, zbývá asi 12 s".
std::string progress(int percent, double remainingSeconds);

} // namespace konchoida::texts
