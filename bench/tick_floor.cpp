// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the tracing tick, for bench/measure_tick.sh: for every tick of
// `konchoida-render T 1000 50` the same two curve points (the x87 arithmetic in the same order,
// truncated by the x87's truncating store, nothing checked), t + 1 stored as a double, and the
// same 2-pixel line drawn by plain Bresenham into a byte buffer of the picture's size. The
// line's end is kept as where the next line would start, as a canvas keeps its position: so
// both points are computed whole, also for a segment that misses the picture. Nothing more: no
// pen, no canvas, no record, no file.
//
// Two floors. The tight one, which the tick is held to, rejects a segment whose pen box misses
// the raster before setting anything up, as the canvas does, and clips only a segment that
// crosses the raster's edge. The loose one (`tick_floor T loose`, the floor before it) sets up
// Bresenham for every segment and clips every 2 x 2 block on its own.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The 2 x 2 block at (x, y), clipped to the raster.
inline void clippedBlock(std::uint8_t *pixels, std::int64_t x, std::int64_t y)
{
    if (static_cast<std::uint64_t>(x + 1) > kWidth || static_cast<std::uint64_t>(y + 1) > kHeight)
        return;
    for (std::int64_t row = y; row < y + 2; ++row)
        for (std::int64_t column = x; column < x + 2; ++column)
            if (row >= 0 && row < kHeight && column >= 0 && column < kWidth)
                pixels[row * kWidth + column] = 1;
}

// Plain Bresenham over the line's n + 1 pixels; `block` draws the 2 x 2 block at each.
template <class Block> inline void bresenham(Point from, Point to, Block block)
{
    std::int64_t x = from.x, y = from.y;
    const std::int64_t dx = std::llabs(std::int64_t{to.x} - x), sx = x < to.x ? 1 : -1;
    const std::int64_t dy = -std::llabs(std::int64_t{to.y} - y), sy = y < to.y ? 1 : -1;
    std::int64_t error = dx + dy;
    for (std::int64_t steps = dx > -dy ? dx : -dy; steps >= 0; --steps) {
        block(x, y);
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

inline void clippedLine(std::uint8_t *pixels, Point from, Point to)
{
    bresenham(from, to, [pixels](std::int64_t x, std::int64_t y) { clippedBlock(pixels, x, y); });
}

inline void tightLine(std::uint8_t *pixels, Point from, Point to)
{
    const std::int64_t left = from.x < to.x ? from.x : to.x;
    const std::int64_t right = from.x < to.x ? to.x : from.x;
    const std::int64_t top = from.y < to.y ? from.y : to.y;
    const std::int64_t bottom = from.y < to.y ? to.y : from.y;
    // The pen covers [p, p + 2) from each pixel: a box that misses the raster draws nothing.
    if (right + 2 <= 0 || left >= kWidth || bottom + 2 <= 0 || top >= kHeight)
        return;
    if (left >= 0 && right + 2 <= kWidth && top >= 0 && bottom + 2 <= kHeight) {
        bresenham(from, to, [pixels](std::int64_t x, std::int64_t y) {
            std::uint8_t *p = pixels + y * kWidth + x;
            const std::uint16_t two = 0x0101;
            std::memcpy(p, &two, 2);
            std::memcpy(p + kWidth, &two, 2);
        });
        return;
    }
    clippedLine(pixels, from, to);
}

struct Tracer
{
    double t;
    double tMax;
    std::int32_t a;
    double b;
    Point end; // where the last line ended
};

inline bool step(Tracer *tracer, Point &from, Point &to)
{
    from = floorPoint(tracer->t, tracer->a, tracer->b);
    if (!(tracer->t < tracer->tMax)) {
        tracer->end = from;
        return false;
    }
    tracer->t = static_cast<double>(static_cast<long double>(tracer->t) + 1);
    to = floorPoint(tracer->t, tracer->a, tracer->b);
    tracer->end = to;
    return true;
}

} // namespace

// One tick of each floor; each its own symbol, so that callgrind can count it alone.
extern "C" __attribute__((noinline)) void konchoidaFloorTick(Tracer *tracer, std::uint8_t *pixels)
{
    Point from, to;
    if (step(tracer, from, to))
        tightLine(pixels, from, to);
}

extern "C" __attribute__((noinline)) void konchoidaLooseFloorTick(Tracer *tracer,
                                                                  std::uint8_t *pixels)
{
    Point from, to;
    if (step(tracer, from, to))
        clippedLine(pixels, from, to);
}

int main(int argc, char **argv)
{
    const double tMax = argc > 1 ? std::atof(argv[1]) : 1e6;
    const bool loose = argc > 2 && std::strcmp(argv[2], "loose") == 0;
    Tracer tracer{-tMax, tMax, 1000, 50, {0, 0}};
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    long ticks = 0;
    while (tracer.t < tracer.tMax) {
        if (loose)
            konchoidaLooseFloorTick(&tracer, pixels.data());
        else
            konchoidaFloorTick(&tracer, pixels.data());
        ++ticks;
    }
    long set = 0;
    for (const std::uint8_t p : pixels)
        set += p;
    std::printf("%ld ticks, %ld pixels set\n", ticks, set);
    return 0;
}
