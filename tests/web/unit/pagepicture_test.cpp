// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pagepicture.h"

#include "session.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using namespace konchoida;

namespace {

// Plays a Session into a PagePicture and checks the two things a reader gets back: the RGBA bytes
// and the rectangle changed since it was last taken. Both tests type three fields, run Ok to draw
// the axes, take the rectangle and then look at single pixels. The second goes on through ticks
// and StartOver, so its steps depend on their order.
std::array<std::uint8_t, 4> rgbaAt(const PagePicture &p, int x, int y)
{
    const std::uint8_t *pixel = p.rgba() + (static_cast<std::size_t>(y) * p.width() + x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// The page at 96 x the device's pixel ratio: the window's picture there, its bytes all of it,
// the axes through its centre; a density out of range counts as the nearest in it.
TEST(PagePicture, IsTheWindowsPictureAtTheDensity)
{
    const struct
    {
        // Whole multiples of 96 scale exactly (192 gives 2 × 545 = 1090), but densities between
        // them need not: 120 gives 713, where 545 × 1.25 would be 681.25.
        int density, width, height;
    } rows[] = {{96, 545, 593}, {120, 713, 775}, {144, 838, 912}, {192, 1090, 1186},
                {288, 1635, 1779}, {1, 168, 182}, {100000, 2725, 2965}};
    for (const auto &row : rows) {
        PagePicture p(row.density);
        // A wrong size has to stop the test here, since rgbaAt computes its offset from the width
        // and checks no bounds.
        ASSERT_EQ(p.width(), row.width) << row.density;
        ASSERT_EQ(p.height(), row.height) << row.density;
        Session s(p);
        s.setFieldText(0, "5");
        s.setFieldText(1, "10");
        s.setFieldText(2, "50");
        s.runCommand(Command::Ok);
        // The last two numbers are the right and bottom edges, not a size: at 96 they are 535 and
        // 593. The margin stays 10 pixels at all these densities.
        EXPECT_EQ(p.takeDirtyRect(), (Rect{10, 10, row.width - 10, row.height}));
        EXPECT_EQ(rgbaAt(p, row.width / 2, row.height - 1),
                  (std::array<std::uint8_t, 4>{255, 255, 0, 255}))
            << row.density;
        EXPECT_EQ(rgbaAt(p, 10, row.height / 2), (std::array<std::uint8_t, 4>{255, 255, 0, 255}))
            << row.density;
    }
}

TEST(PagePicture, RgbaFollowsTheRasterInTheDirtyArea)
{
    PagePicture p;
    Session s(p);
    EXPECT_TRUE(p.takeDirtyRect().isEmpty()) << "no raster yet";
    EXPECT_EQ(rgbaAt(p, 0, 0), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    s.setFieldText(0, "1000");
    s.setFieldText(1, "1000");
    s.setFieldText(2, "50");
    s.runCommand(Command::Ok);
    const Rect axes = p.takeDirtyRect();
    EXPECT_EQ(axes, (Rect{10, 10, 535, 593}));
    EXPECT_EQ(rgbaAt(p, 272, 100), (std::array<std::uint8_t, 4>{255, 255, 0, 255})) << "yellow axis";
    EXPECT_TRUE(p.takeDirtyRect().isEmpty()) << "taken and cleared";
    for (int i = 0; i < 1000; ++i)
        s.tick();
    p.takeDirtyRect();
    // Column 272 (545 / 2) also carries the yellow axis, so black here means the curve was drawn
    // over it, 105 rows above the centre row 296.
    EXPECT_EQ(rgbaAt(p, 272, 191), (std::array<std::uint8_t, 4>{0, 0, 0, 255})) << "curve at t=0";
    s.runCommand(Command::StartOver);
    const Rect wiped = p.takeDirtyRect();
    // The wipe reaches the 10-pixel margins too, which the axes left out.
    EXPECT_EQ(wiped, (Rect{0, 0, p.width(), p.height()}));
    EXPECT_EQ(rgbaAt(p, 272, 191), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

} // namespace
