// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "matherror.h"

#include "extended.h"

namespace konchoida {

void raiseMathError(unsigned status)
{
    if (status & kFlagInvalid)
        throw EInvalidOp();
    if (status & kFlagZeroDivide)
        throw EZeroDivide();
    throw EOverflow();
}

const char *mathErrorText(MathError error)
{
    switch (error) {
    case MathError::InvalidOp:
        return kInvalidOpText;
    case MathError::ZeroDivide:
        return kZeroDivideText;
    case MathError::Overflow:
        return kOverflowText;
    }
    return kInvalidOpText;
}

std::string errorReportText(const std::string &message)
{
    // A message that already ends in "." or in something sorting below it (a space, "!", ",")
    // is shown as it stands; bytes are compared unsigned so UTF-8 endings count as above.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}

std::string errorReportText(MathError error)
{
    return errorReportText(std::string(mathErrorText(error)));
}

} // namespace konchoida
