// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every text the file writers give a user, in one place; the tool and the window show them in
// their own messages and boxes.
namespace konchoida::texts {

// --- Outside text in a message --------------------------------------------------------------

// Text from the command line or the file system as a message shows it: control characters as
// \n, \t or \xHH, so that a message stays on one line and shows what was typed.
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

// Why a write failed, for the system's error number: the program's own Czech text for the
// failures a user can meet, the system's text for any other; errnum 0: the write stopped short.
std::string writeFailureReason(int errnum);
// Whether the failure is one of writing data (disk full, quota, file too large, an I/O error)
// rather than of creating the file: the tool exits 74 for it, not 73.
bool isIoFailure(int errnum);
// "nelze zapsat soubor „path“: reason"; "-" is standard output.
std::string cannotWrite(const std::string &path, const std::string &reason);
// "nelze zapsat <what>: reason", for a device the caller names.
std::string cannotWriteTo(const std::string &what, const std::string &reason);

// --- Why a picture cannot be encoded, before any system call ----------------------------------

std::string unknownImageFormat(const std::string &format);
std::string unknownVectorFormat(const std::string &format);
std::string unknownAnimationFormat(const std::string &format);
// The suffixes a vector picture or an animation may have, by the format table.
std::string animationSuffixNeeded();
std::string vectorSuffixNeeded();
std::string emptyPicture();
std::string emptyOutput();
std::string cancelled();
std::string animationTooLong(std::int64_t frames, std::int64_t limit);
std::string cannotEncodePicture(const std::string &detail);
std::string cannotEncodeAnimation(const std::string &detail);
// "SVG nelze vytvořit"
std::string cannotCreate(const std::string &title);
std::string cannotEncodeJpeg(const std::string &detail);
std::string cannotEncodeWebp(int code);
std::string unexpectedWebpVersion();
std::string colourOutsideGifPalette();
std::string webpEncoderFailed(int code);
std::string cannotAssembleWebpFrames();
std::string cannotAddWebpFrame();

} // namespace konchoida::texts
