// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mathtexts.h"

#include <stdexcept>
#include <string>

namespace konchoida {

// Which arithmetic error: what the plotter's observers, a replay and the front ends pass on.
enum class MathError { InvalidOp, ZeroDivide, Overflow };

// The platform's words for the error, as what() of its exception says them.
const char *mathErrorText(MathError error);

// An arithmetic error of the extended-precision unit; what() is the text the user is shown.
class EMathError : public std::runtime_error
{
public:
    explicit EMathError(MathError kind) : std::runtime_error(mathErrorText(kind)), m_kind(kind) {}
    MathError kind() const { return m_kind; }

private:
    MathError m_kind;
};

// Invalid operation: 0/0, inf/inf, 0*inf, or a real that does not fit a 64-bit integer.
class EInvalidOp : public EMathError
{
public:
    EInvalidOp() : EMathError(MathError::InvalidOp) {}
};

// Division of a finite non-zero value by zero.
class EZeroDivide : public EMathError
{
public:
    EZeroDivide() : EMathError(MathError::ZeroDivide) {}
};

// A result too large for its destination format.
class EOverflow : public EMathError
{
public:
    EOverflow() : EMathError(MathError::Overflow) {}
};

// Returns the text of the default error report: the message with a full stop appended unless
// it is empty or its last byte already sorts at or below ".".
std::string errorReportText(const std::string &message);
// The default error report of an arithmetic error: its text with the full stop.
std::string errorReportText(MathError error);

} // namespace konchoida
