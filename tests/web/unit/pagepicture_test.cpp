// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pagepicture.h"

#include "session.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using namespace konchoida;

namespace {

std::array<std::uint8_t, 4> rgbaAt(const PagePicture &p, int x, int y)
{
    const std::uint8_t *pixel = p.rgba() + (static_cast<std::size_t>(y) * p.width() + x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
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
    EXPECT_EQ(rgbaAt(p, 272, 191), (std::array<std::uint8_t, 4>{0, 0, 0, 255})) << "curve at t=0";
    s.runCommand(Command::StartOver);
    const Rect wiped = p.takeDirtyRect();
    EXPECT_EQ(wiped, (Rect{0, 0, p.width(), p.height()}));
    EXPECT_EQ(rgbaAt(p, 272, 191), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

} // namespace
