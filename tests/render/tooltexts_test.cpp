// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tooltexts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace konchoida::texts {
namespace {

TEST(ToolTexts, AFailedWriteHasOnePhrasingWithTheNameQuotedOnOneLine)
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
    for (const auto &row : rows)
        EXPECT_EQ(cannotWrite(row.path, systemErrorReason(ENOENT)), row.text) << row.path;
}

TEST(ToolTexts, CommandLineMessagesSayWhatToChange)
{
    const struct
    {
        const char *name;
        std::string text;
        const char *expected;
    } rows[] = {
        {"negative T", unknownOption("-1000"),
         "neznámá volba -1000; záporné T napište za --, např. konchoida-render -- -1000 A B"},
        {"negative fraction", unknownOption("-.5"),
         "neznámá volba -.5; záporné T napište za --, např. konchoida-render -- -.5 A B"},
        {"a real unknown option", unknownOption("-x"), "neznámá volba -x"},
        {"fps range", fpsWanted("-5"), "volba --fps chce celé číslo od 1 do 100, ne -5"},
        {"count range", countWanted("--ticks", "1e3"),
         "volba --ticks chce celé číslo od 0 do 999999999999999999, ne 1e3"},
        {"animation option alone", animationOptionAlone("--hold"),
         "volba --hold platí jen pro animaci; přidejte --animate SOUBOR"},
        // 5e7 at the window's pace: no frame rate is low enough, only a length helps.
        {"too many frames", tooManyFrames(25'000'000, 360'000, 25, 100'000'000),
         "animace by měla 25000000 snímků, víc než 360000; zvolte délku růstu volbou "
         "--duration (nejvýš 3600 s)"},
        {"a lower rate helps", tooManyFrames(500'000, 360'000, 100, 500'000),
         "animace by měla 500000 snímků, víc než 360000; zvolte délku růstu volbou "
         "--duration (nejvýš 3600 s) nebo snižte --fps nejvýš na 72"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.text, row.expected) << row.name;
}

} // namespace
} // namespace konchoida::texts
