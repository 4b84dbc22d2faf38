// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "frameencoder.h"

#include <memory>

namespace konchoida {

// A lossless animated WebP, repeating for ever, no frame under 20 ms.
std::unique_ptr<FrameEncoder> newWebpAnimationEncoder(int width, int height);

} // namespace konchoida
