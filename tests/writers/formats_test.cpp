// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formats.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace konchoida;

// Every entry can be found and written: its name is its first suffix, it has the one encoder
// its kind calls, and no two entries of a kind share a suffix (a lookup would hide one).
TEST(FormatTable, EveryEntryIsWholeAndFoundByEachSuffix)
{
    // Keyed by kind and suffix together, since webp is both a raster and an animation format.
    std::set<std::pair<FormatKind, std::string>> seen;
    for (const FileFormat &format : fileFormats()) {
        // Stops here on an empty list, because front() on it would be undefined.
        ASSERT_FALSE(format.suffixes.empty()) << format.name;
        EXPECT_EQ(format.suffixes.front(), format.name);
        EXPECT_FALSE(format.title.empty()) << format.name;
        // Comparing two booleans checks both directions: a raster entry must have this encoder,
        // and an entry of another kind must not.
        EXPECT_EQ(format.writer.raster != nullptr, format.kind == FormatKind::Raster)
            << format.name;
        EXPECT_EQ(format.writer.vector != nullptr, format.kind == FormatKind::Vector)
            << format.name;
        EXPECT_EQ(format.writer.animation != nullptr, format.kind == FormatKind::Animation)
            << format.name;
        for (const std::string &suffix : format.suffixes) {
            EXPECT_TRUE(seen.insert({format.kind, suffix}).second) << suffix;
            // Addresses are compared, so the lookup must return the table's own entry, and a copy
            // would fail.
            EXPECT_EQ(findFormat(suffix, format.kind), &format) << suffix;
            // The dot in the folder name must not be taken for the start of the suffix.
            EXPECT_EQ(formatForPath("dir.x/Picture." + suffix, format.kind), &format) << suffix;
        }
    }
}

TEST(FormatTable, LooksUpByKindAndSuffix)
{
    // Case is ignored, the last suffix decides (a.png.pdf is a pdf), and a dot in a folder, a
    // trailing dot or a bare name gives no format.
    const struct
    {
        const char *path;
        FormatKind kind;
        const char *name; // nullptr: none
    } rows[] = {
        {"a.PNG", FormatKind::Raster, "png"},
        {"a.jpeg", FormatKind::Raster, "jpg"},
        {"a.webp", FormatKind::Raster, "webp"},
        {"a.webp", FormatKind::Animation, "webp"},
        {"a.gif", FormatKind::Raster, nullptr},
        {"a.svg", FormatKind::Vector, "svg"},
        {"a.svg", FormatKind::Raster, nullptr},
        {"a.png.pdf", FormatKind::Vector, "pdf"},
        {"dir.png/picture", FormatKind::Raster, nullptr},
        {"picture.", FormatKind::Raster, nullptr},
        {"png", FormatKind::Raster, nullptr},
    };
    for (const auto &row : rows) {
        const FileFormat *format = formatForPath(row.path, row.kind);
        // A missing format becomes "none" on both sides, so a null pointer is never dereferenced.
        EXPECT_EQ(format ? format->name : "none", row.name ? row.name : "none") << row.path;
    }
    EXPECT_EQ(defaultFormat(FormatKind::Raster).name, "png");
    EXPECT_EQ(defaultFormat(FormatKind::Animation).name, "gif");
}

TEST(FormatTable, ListsEachNameAndSuffixOnce)
{
    using V = std::vector<std::string>;
    // webp belongs to both kinds but is listed once, at its raster place; jpeg is only a suffix of
    // jpg, so it is absent here.
    EXPECT_EQ(formatNames({FormatKind::Raster, FormatKind::Animation}),
              (V{"png", "bmp", "ppm", "jpg", "webp", "gif"}));
    // The second argument is put before each suffix, and jpg gives both of its suffixes.
    EXPECT_EQ(formatSuffixes({FormatKind::Raster, FormatKind::Vector}, "."),
              (V{".png", ".bmp", ".ppm", ".jpg", ".jpeg", ".webp", ".svg", ".pdf"}));
}
