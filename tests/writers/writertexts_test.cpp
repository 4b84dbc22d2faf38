// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "writertexts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace konchoida::texts {
namespace {

// Pins the exact Czech wording of a failed write and the way outside text is escaped before it is
// shown. Both tests are tables walked row by row, so a new case is one more row. The first runs
// whole messages through cannotWrite; the second feeds the same bytes to shown and quotedPath,
// which must agree on the escaping.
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
    // The path "-" stands for standard output and gets neither a file name nor quotation marks.
    for (const auto &row : rows)
        EXPECT_EQ(cannotWrite(row.path, systemErrorReason(ENOENT)), row.text) << row.path;
}

// Outside text that could drive a terminal or reorder the line is written out; text that is
// merely not ASCII stays as it is. Every result is printable, valid UTF-8.
TEST(WriterTexts, OutsideTextCannotDriveATerminal)
{
    const struct
    {
        const char *name;
        // A std::string, because the nul row needs its explicit length of 3. Literals such as
        // "\x9B" "1m" are split since a hex escape would otherwise take in the digits after it.
        std::string text;
        std::string shown;
    } rows[] = {
        {"plain", "c.png", "c.png"},
        {"czechAndAstral", "čára 𝑥.png", "čára 𝑥.png"},
        {"c0AndDel", "\x1B[31m\x7F", "\\x1B[31m\\x7F"},
        {"newlineAndTab", "a\nb\tc", "a\\nb\\tc"},
        {"c1Csi", "\xC2\x9B" "31m", "\\u{9B}31m"},
        {"c1FirstAndLast", "\xC2\x80\xC2\x9F", "\\u{80}\\u{9F}"},
        {"justAboveC1", "\xC2\xA0", "\xC2\xA0"},
        {"rawC1Byte", "\x9B" "1m", "\\x9B1m"},
        {"rightToLeftOverride", "\xE2\x80\xAEgnp.exe", "\\u{202E}gnp.exe"},
        {"embeddingsAndOverrides", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
         "\\u{202A}\\u{202B}\\u{202C}\\u{202D}"},
        {"isolates", "\xE2\x81\xA6\xE2\x81\xA9", "\\u{2066}\\u{2069}"},
        {"beyondIsolates", "\xE2\x81\xAA", "\xE2\x81\xAA"},
        {"lineSeparators", "\xE2\x80\xA8\xE2\x80\xA9", "\\u{2028}\\u{2029}"},
        {"invalidBytes", "\xFF\xFE", "\\xFF\\xFE"},
        {"truncatedSequence", "\xC4", "\\xC4"},
        {"truncatedBeforeAscii", "\xE2\x80z", "\\xE2\\x80z"},
        {"overlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
        {"overlongThreeBytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyondUnicode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"lastCharacter", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"nul", std::string("a\0b", 3), "a\\x00b"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shown(row.text), row.shown);
        EXPECT_EQ(quotedPath(row.text), "„" + row.shown + "“");
    }
}

} // namespace
} // namespace konchoida::texts
