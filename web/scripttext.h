// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "commandscript.h"

#include <optional>
#include <string>

// A session script as text, so that the page can hand it to the worker that encodes the
// animation: one step a line, every entry text with its length in bytes before it (a text may
// hold spaces or line breaks), every real in C's hexadecimal notation, so it comes back exact.
//
//   konchoida-session 1
//   start <t> <tMax> <a> <b>
//   ok <n>:<text> <n>:<text> <n>:<text>
//   addgraph
//   ticks <count>
std::string scriptToText(const konchoida::CommandScript &script);
// The script the text describes, or nothing when the text is not one.
std::optional<konchoida::CommandScript> scriptFromText(const std::string &text);
