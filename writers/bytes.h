// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

namespace konchoida {

// An encoded file, as the encoders make it and the writers write it.
using Bytes = std::vector<std::uint8_t>;

} // namespace konchoida
