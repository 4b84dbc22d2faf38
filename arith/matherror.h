// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mathtexts.h"

#include <stdexcept>
#include <string>

namespace konchoida {

// An arithmetic error of the extended-precision unit; what() is the text the user is shown.
class EMathError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Invalid operation: 0/0, inf/inf, 0*inf, or a real that does not fit a 64-bit integer.
class EInvalidOp : public EMathError
{
public:
    EInvalidOp() : EMathError(kInvalidOpText) {}
};

// Division of a finite non-zero value by zero.
class EZeroDivide : public EMathError
{
public:
    EZeroDivide() : EMathError(kZeroDivideText) {}
};

// A result too large for its destination format.
class EOverflow : public EMathError
{
public:
    EOverflow() : EMathError(kOverflowText) {}
};

// Returns the text of the default error report: the message with a full stop appended unless
// it is empty or its last byte already sorts at or below ".".
std::string errorReportText(const std::string &message);

} // namespace konchoida
