// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the tracing tick, for bench/measure_tick.sh: for every tick of
// `konchoida-render 1e6 1000 50` the same two curve points (the x87 arithmetic in the same
// order, truncated by the x87's truncating store, nothing checked), t + 1 stored as a double,
// and the same 2-pixel line drawn by plain Bresenham into a byte buffer of the picture's size,
// each 2 x 2 block clipped on its own. Nothing more: no pen, no canvas, no record, no file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 545;
constexpr int kHeight = 593;

struct Point
{
    std::int32_t x;
    std::int32_t y;
};

inline Point floorPoint(double t, std::int32_t a, double b)
{
    const long double te = t;
    const long double ae = a;
    const long double be = b;
    const long double s = std::sqrt(be * be + te * te);
    const long double y = (ae * be) / s + be;
    const long double x = (ae * te) / s + te;
    std::int64_t ix;
    std::int64_t iy;
    asm("fisttpll %0" : "=m"(ix) : "t"(x) : "st");
    asm("fisttpll %0" : "=m"(iy) : "t"(y) : "st");
    return {static_cast<std::int32_t>(272u + static_cast<std::uint32_t>(ix / 10)),
            static_cast<std::int32_t>(296u - static_cast<std::uint32_t>(iy / 10))};
}

// The 2 x 2 block at (x, y); one unsigned test rejects a block wholly off the raster.
inline void block(std::uint8_t *pixels, std::int64_t x, std::int64_t y)
{
    if (static_cast<std::uint64_t>(x + 1) > kWidth || static_cast<std::uint64_t>(y + 1) > kHeight)
        return;
    for (std::int64_t row = y; row < y + 2; ++row)
        for (std::int64_t column = x; column < x + 2; ++column)
            if (row >= 0 && row < kHeight && column >= 0 && column < kWidth)
                pixels[row * kWidth + column] = 1;
}

inline void bresenham(std::uint8_t *pixels, Point from, Point to)
{
    std::int64_t x = from.x, y = from.y;
    const std::int64_t dx = std::llabs(std::int64_t{to.x} - x), sx = x < to.x ? 1 : -1;
    const std::int64_t dy = -std::llabs(std::int64_t{to.y} - y), sy = y < to.y ? 1 : -1;
    std::int64_t error = dx + dy;
    for (;;) {
        block(pixels, x, y);
        if (x == to.x && y == to.y)
            return;
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

struct Tracer
{
    double t;
    double tMax;
    std::int32_t a;
    double b;
};

} // namespace

// One tick; its own symbol, so that callgrind can count it alone.
extern "C" __attribute__((noinline)) void konchoidaFloorTick(Tracer *tracer, std::uint8_t *pixels)
{
    const Point from = floorPoint(tracer->t, tracer->a, tracer->b);
    if (!(tracer->t < tracer->tMax))
        return;
    tracer->t = static_cast<double>(static_cast<long double>(tracer->t) + 1);
    const Point to = floorPoint(tracer->t, tracer->a, tracer->b);
    bresenham(pixels, from, to);
}

int main(int argc, char **argv)
{
    const double tMax = argc > 1 ? std::atof(argv[1]) : 1e6;
    Tracer tracer{-tMax, tMax, 1000, 50};
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    long ticks = 0;
    while (tracer.t < tracer.tMax) {
        konchoidaFloorTick(&tracer, pixels.data());
        ++ticks;
    }
    long set = 0;
    for (const std::uint8_t p : pixels)
        set += p;
    std::printf("%ld ticks, %ld pixels set\n", ticks, set);
    return 0;
}
