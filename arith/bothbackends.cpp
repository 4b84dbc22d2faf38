// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The parser in the back end that the programs do not use, so that the tests and fuzzers can
// hold the two against each other; the curve point needs nothing here, it is all inline.

#include "parsereal.h"

namespace konchoida {

#if defined(KONCHOIDA_SOFT_ARITHMETIC)
template ParseResult<X87Extended> parseRealAs<X87Extended>(std::string_view text);
#else
template ParseResult<SoftExtended> parseRealAs<SoftExtended>(std::string_view text);
#endif

} // namespace konchoida
