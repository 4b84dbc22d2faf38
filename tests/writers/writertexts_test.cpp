// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "writertexts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace konchoida::texts {
namespace {

// Checks the message for a failed write: line breaks, tabs and control characters in the name
// appear as escapes, accented letters stay as they are, and "-" is worded as standard output
// without quotes.
TEST(WriterTexts, AFailedWriteHasOnePhrasingWithTheNameQuotedOnOneLine)
{
    const struct
    {
        const char *path;
        const char *text;
    } rows[] = {
        {"c.png", "nelze zapsat soubor „c.png“: složka neexistuje"},
        {"a\nb.png", "nelze zapsat soubor „a\\nb.png“: složka neexistuje"},
        {"tab\there\x7F\x01.gif",
         "nelze zapsat soubor „tab\\there\\x7F\\x01.gif“: složka neexistuje"},
        {"čára ü.png", "nelze zapsat soubor „čára ü.png“: složka neexistuje"},
        {"-", "nelze zapsat na standardní výstup: složka neexistuje"},
    };
    // All rows share one error reason, so they differ only by path.
    for (const auto &row : rows)
        EXPECT_EQ(cannotWrite(row.path, systemErrorReason(ENOENT)), row.text) << row.path;
}

} // namespace
} // namespace konchoida::texts
