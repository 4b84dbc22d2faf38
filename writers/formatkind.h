// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace konchoida {

// What a format holds: the picture's pixels, its drawing as vectors, or the frames of its
// growth.
enum class FormatKind { Raster, Vector, Animation };

} // namespace konchoida
