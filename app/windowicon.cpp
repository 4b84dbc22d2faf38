// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowicon.h"

#include <QPixmap>

namespace {

// Decodes the program's icon from rows of text into an indexed image and wraps that image for Qt's
// windows. The tables depend on each other: kSize rows of kSize digits, each digit a place in the
// palette. image() turns the rows into palette indices, and icon() calls it and converts the
// result; nothing is cached between calls.
constexpr int kSize = 32;

// The palette of icons/konchoida.png, in its order.
const QList<QRgb> kPalette = {
    qRgb(0, 0, 0),
    qRgb(128, 0, 0),
    qRgb(0, 128, 0),
    qRgb(128, 128, 0),
    qRgb(0, 0, 128),
    qRgb(128, 0, 128),
    qRgb(0, 128, 128),
    qRgb(192, 192, 192),
    qRgb(128, 128, 128),
    qRgb(255, 0, 0),
    qRgb(0, 255, 0),
    qRgb(255, 255, 0),
    qRgb(0, 0, 255),
    qRgb(255, 0, 255),
    qRgb(0, 255, 255),
    qRgb(255, 255, 255),
};

// One hexadecimal digit per pixel, an index into the palette; as icons/make_icon.py draws it.
const char *const kPixels[kSize] = {
    // clang-format off
    "77777777777777777777777777777777",
    "7ffffffffffffffffffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7fffffffff00000000000ffffffffff8",
    "7fffff00000ffffbffff00000ffffff8",
    "7fff000ffffffffbffffffff000ffff8",
    "7f000ffffffffffbffffffffff000ff8",
    "000ffffffffffffbffffffffffff0000",
    "7ffffffffffffffbfffffffffffffff0",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "4444fffffffffffbfffffffffff44444",
    "7ff44444444ffffbffff44444444fff8",
    "7fffffffff44444b44444ffffffffff8",
    "7fbbbbbbbbbbbb4c4bbbbbbbbbbbbbf8",
    "7ffffffffffff44b44fffffffffffff8",
    "7fffffffffff44fbf44ffffffffffff8",
    "7fffffffffff4ffbff4ffffffffffff8",
    "7ffffffffff44ffbff44fffffffffff8",
    "7fffffffffff4ffbff4ffffffffffff8",
    "7fffffffffff44fbf44ffffffffffff8",
    "7ffffffffffff44444fffffffffffff8",
    "7ffffffffffffffbfffffffffffffff8",
    "7ffffffffffffffffffffffffffffff8",
    "78888888888888888888888888888888",
    // clang-format on
};

} // namespace

QImage WindowIcon::image()
{
    QImage image(kSize, kSize, QImage::Format_Indexed8);
    image.setColorTable(kPalette);
    for (int y = 0; y < kSize; ++y) {
        // Qt aligns scan lines to four bytes, so the row's start is asked for; within it a pixel
        // is one byte in this format.
        uchar *line = image.scanLine(y);
        for (int x = 0; x < kSize; ++x) {
            const char digit = kPixels[y][x];
            // Letters do not directly follow the digits in ASCII, hence two cases: '7' gives 7,
            // and 'b' gives 98 - 97 + 10 = 11, yellow. An upper-case letter would give an index
            // outside the palette.
            line[x] = uchar(digit <= '9' ? digit - '0' : digit - 'a' + 10);
        }
    }
    return image;
}

QIcon WindowIcon::icon()
{
    // QPixmap needs the QGuiApplication to exist, so unlike image() this must wait for the
    // application object.
    return QIcon(QPixmap::fromImage(image()));
}
