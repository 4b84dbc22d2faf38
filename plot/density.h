// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "surfaces.h"

namespace konchoida {

// The window is laid out for 96 pixels per inch, where its font is 11 pixels high and the
// text "0" in it 13. At another density the font grows with the density, and when the text
// then has another height, every edge and every font of a control grows with that height:
// the window, the tool and the page all take their sizes from here, so that one density
// gives one picture everywhere.
inline constexpr int kLayoutDensity = 96;
inline constexpr int kLayoutFontHeight = 11;
inline constexpr int kLayoutTextHeight = 13;
// The densities a picture is made for: beyond these the raster grows past any screen.
inline constexpr int kMinDensity = 24;
inline constexpr int kMaxDensity = 480;

// value × numerator / denominator to the nearest whole number, halves away from zero; for
// non-negative values and a positive denominator.
constexpr int mulDivRounded(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((2 * product + denominator) / (2LL * denominator));
}

// The height of the text "0" in the window's font of this pixel height: the line of the font
// the layout was made for, whose 11 pixels give 13, in proportion.
constexpr int textHeightOfFont(int fontHeight)
{
    return mulDivRounded(fontHeight, kLayoutTextHeight, kLayoutFontHeight);
}

// A control's place and size in pixels.
struct LayoutRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const LayoutRect &) const = default;
};

// The layout at one density.
class DensityScale
{
public:
    // A density outside the range counts as the nearest one inside it.
    constexpr explicit DensityScale(int density = kLayoutDensity)
        : m_density(density < kMinDensity   ? kMinDensity
                    : density > kMaxDensity ? kMaxDensity
                                            : density),
          m_fontHeight(mulDivRounded(kLayoutFontHeight, m_density, kLayoutDensity)),
          m_textHeight(textHeightOfFont(m_fontHeight))
    {
    }

    constexpr int density() const { return m_density; }
    // The window's own font, in pixels.
    constexpr int fontHeight() const { return m_fontHeight; }
    // The height of "0" in it, which the controls scale by.
    constexpr int textHeight() const { return m_textHeight; }
    constexpr bool scalesControls() const { return m_textHeight != kLayoutTextHeight; }

    // An edge, or a font a control has of its own, at this density.
    constexpr int scaled(int pixels) const
    {
        return scalesControls() ? mulDivRounded(pixels, m_textHeight, kLayoutTextHeight)
                                : pixels;
    }
    // A rectangle by its scaled edges: the right and bottom edges are scaled, not the size.
    constexpr LayoutRect rect(int left, int top, int width, int height) const
    {
        const int scaledLeft = scaled(left);
        const int scaledTop = scaled(top);
        return {scaledLeft, scaledTop, scaled(left + width) - scaledLeft,
                scaled(top + height) - scaledTop};
    }

    // The picture's place in the window, and so its raster's size.
    constexpr LayoutRect picture() const
    {
        return rect(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);
    }

    static constexpr int kPictureLeft = 440;
    static constexpr int kPictureTop = 16;

private:
    int m_density;
    int m_fontHeight;
    int m_textHeight;
};

} // namespace konchoida
