// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "matherror.h"

namespace konchoida {

std::string errorReportText(const std::string &message)
{
    // A message that already ends in "." or in something sorting below it (a space, "!", ",")
    // is shown as it stands; bytes are compared unsigned so UTF-8 endings count as above.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}

} // namespace konchoida
