// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// Every text the plotter gives a user, in one place: the messages for rejected entries (the
// arithmetic's own words stand in mathtexts.h).
namespace konchoida {

// The first entry OK rejected, or None when it accepted all three.
enum class RejectedEntry {
    None,
    Edit1, // the upper bound of t
    Edit2, // a
    Edit3, // b
};

// What is wrong with each entry, and the advice the window adds to it.
inline const std::string kEdit1Reason = "t musí být číslo.";
inline const std::string kEdit2Reason = "a musí být celé číslo.";
inline const std::string kEdit3Reason = "b musí být nenulové číslo.";
inline const std::string kRetryAdvice = "Stiskněte tlačítko Nové zadání a zadejte znovu.";

// The information box's messages for rejected entries.
inline const std::string kEdit1Message = kEdit1Reason + ' ' + kRetryAdvice;
inline const std::string kEdit2Message = kEdit2Reason + ' ' + kRetryAdvice;
inline const std::string kEdit3Message = kEdit3Reason + ' ' + kRetryAdvice;

// The error report for a failure that brings no words of its own (not a C++ standard exception).
inline const std::string kUnknownExceptionText = "Unknown exception";

// The reason alone and the whole message for a rejection; empty for None.
const std::string &rejectionReason(RejectedEntry entry);
const std::string &rejectionMessage(RejectedEntry entry);

} // namespace konchoida
