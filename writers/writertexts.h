// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "writeresult.h"

#include <cstdint>
#include <string>
#include <vector>

// Every text the file writers give a user, in one place; the tool and the window show them in
// their own messages and boxes.
namespace konchoida::texts {

// --- Outside text in a message --------------------------------------------------------------

// Text from the command line or the file system as a message shows it: control characters as
// \n, \t or \xHH, the C1 controls, the bidirectional overrides and isolates and the line
// separators as \u{XXXX}, and every byte that is not UTF-8 as \xHH, so that a message stays
// one line of valid UTF-8 that no terminal acts on, and shows what was typed.
std::string shown(const std::string &text);

// The title an SVG or PDF file carries: the window's.
std::string documentTitle();
// A file name in a message: „name“, shown().
std::string quotedPath(const std::string &path);

// A choice in a message: "png, bmp nebo ppm".
std::string alternatives(const std::vector<std::string> &items);

// "12 s", "3 min 05 s", "2 h 07 min".
std::string duration(double seconds);

// --- Writing files ----------------------------------------------------------------------------

// Why a write failed, without the file's name: the format, the encoder or the system's error
// number in the program's own Czech words.
std::string writeFailureReason(const WriteResult &result);
// Why a system call failed, for its error number; 0: the write stopped short.
std::string systemErrorReason(int errnum);
// "nelze zapsat soubor „path“: reason"; "-" is standard output.
std::string cannotWrite(const std::string &path, const std::string &reason);
// "animace by měla 400000 snímků, víc než 360000"
std::string animationTooLong(std::int64_t frames, std::int64_t limit);
// The same for a failed write, naming the result's path.
std::string cannotWrite(const WriteResult &result);

} // namespace konchoida::texts
