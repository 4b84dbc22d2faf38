// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tooltexts.h"

#include <gtest/gtest.h>

#include <string>

namespace konchoida::texts {
namespace {

TEST(ToolTexts, CommandLineMessagesSayWhatToChange)
{
    const struct
    {
        const char *name;
        std::string text;
        const char *expected;
    } rows[] = {
        {"negative T", unknownOption("-1000", true),
         "neznámá volba „-1000“; záporné T napište za --, např. konchoida-render -- -1000 A B"},
        {"a real unknown option", unknownOption("-x", false), "neznámá volba „-x“"},
        // An empty value shows as „“ rather than as nothing at all.
        {"empty fps", countWanted("--fps", 1, 100, ""),
         "volba --fps chce celé číslo od 1 do 100, ne „“"},
        {"count range", countWanted("--ticks", 0, 999999999999999999, "1e3"),
         "volba --ticks chce celé číslo od 0 do 999999999999999999, ne „1e3“"},
        {"value with a newline", secondsWanted("--hold", 0, 3600, "1\n2"),
         "volba --hold chce počet sekund od 0 do 3600, ne „1\\n2“"},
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
