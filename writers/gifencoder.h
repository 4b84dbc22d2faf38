// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "frameencoder.h"

#include <memory>

namespace konchoida {

// An animated GIF of the program's four colours, every frame exact, no delay under two
// hundredths of a second, repeating for ever.
std::unique_ptr<FrameEncoder> newGifEncoder(int width, int height);

} // namespace konchoida
