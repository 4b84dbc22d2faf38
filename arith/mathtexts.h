// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every text the arithmetic gives a user, in one place: the platform's words for its errors.
namespace konchoida {

inline constexpr const char *kInvalidOpText = "Invalid floating point operation";
inline constexpr const char *kZeroDivideText = "Floating point division by zero";
inline constexpr const char *kOverflowText = "Floating point overflow";

} // namespace konchoida
