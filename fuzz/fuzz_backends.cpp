// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two back ends of the extended arithmetic on arbitrary bytes: the x87 and its software
// model must give the same bits and the same error for every operation, every curve point, the
// tick's step and every real text.

#include "extended.h"
#include "invariant.h"
#include "matherror.h"
#include "parse.h"
#include "plotter.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

using namespace konchoida;

namespace {

using X87 = X87Extended;
using Soft = SoftExtended;

// A computation's outcome as text: its result, or the error it raised.
template <class F> std::string outcomeOf(F compute)
{
    try {
        return compute();
    } catch (const EMathError &e) {
        return e.what();
    }
}

std::string describe(X87Bits bits)
{
    return std::to_string(bits.signExponent) + ":" + std::to_string(bits.significand);
}

std::string describe(Pixel p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

template <class T> T take(const std::uint8_t *&data, std::size_t &size)
{
    T value{};
    const std::size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// An extended value from ten bytes, with the encodings the x87 no longer makes (and NaNs,
// whose payloads the model does not keep) turned into the nearest valid ones.
X87Bits extendedFrom(const std::uint8_t *&data, std::size_t &size)
{
    X87Bits bits;
    bits.significand = take<std::uint64_t>(data, size);
    bits.signExponent = take<std::uint16_t>(data, size);
    if ((bits.signExponent & 0x7FFF) == 0x7FFF)
        bits.significand = 0x8000000000000000u; // an infinity
    else if ((bits.signExponent & 0x7FFF) == 0)
        bits.significand &= 0x7FFFFFFFFFFFFFFFu; // a subnormal
    else
        bits.significand |= 0x8000000000000000u;
    return bits;
}

X87 x87From(X87Bits bits)
{
    X87 value = 0;
    std::memcpy(&value, &bits.significand, 8);
    std::memcpy(reinterpret_cast<char *>(&value) + 8, &bits.signExponent, 2);
    return value;
}

template <class E, class Op> std::string operate(Op op, E x, E y)
{
    return outcomeOf([&] {
        FloatFlagsOf<E> flags;
        floatFence(x);
        floatFence(y);
        E r = op(x, y);
        floatFence(r);
        flags.check();
        return describe(bitsOf(r));
    });
}

void checkOperations(const std::uint8_t *data, std::size_t size)
{
    const X87Bits xb = extendedFrom(data, size), yb = extendedFrom(data, size);
    const X87 hx = x87From(xb), hy = x87From(yb);
    const Soft sx = Soft::fromBits(xb), sy = Soft::fromBits(yb);
    const auto same = [](const std::string &hard, const std::string &soft) {
        // Only the error counts when there is one: the NaN it makes is never stored.
        check(hard == soft, "the back ends differ in an operation");
    };
    same(operate<X87>([](auto a, auto b) { return a + b; }, hx, hy),
         operate<Soft>([](auto a, auto b) { return a + b; }, sx, sy));
    same(operate<X87>([](auto a, auto b) { return a - b; }, hx, hy),
         operate<Soft>([](auto a, auto b) { return a - b; }, sx, sy));
    same(operate<X87>([](auto a, auto b) { return a * b; }, hx, hy),
         operate<Soft>([](auto a, auto b) { return a * b; }, sx, sy));
    same(operate<X87>([](auto a, auto b) { return a / b; }, hx, hy),
         operate<Soft>([](auto a, auto b) { return a / b; }, sx, sy));
    if (!(hx < 0)) // the program takes roots of sums of squares only
        same(operate<X87>([](auto a, auto) { return std::sqrt(a); }, hx, hy),
             operate<Soft>([](auto a, auto) { return sqrt(a); }, sx, sy));
    const auto stored = [](auto v) {
        return outcomeOf([&] {
            double d = 7;
            storeReal(d, v);
            return std::to_string(std::bit_cast<std::uint64_t>(d));
        });
    };
    same(stored(hx), stored(sx));
    const auto truncated = [](auto v) {
        return outcomeOf([&] { return std::to_string(truncToInt64(v)); });
    };
    same(truncated(hx), truncated(sx));
    check((hx < hy) == (sx < sy) && (hx == hy) == (sx == sy), "the back ends compare apart");
}

void checkTick(const std::uint8_t *data, std::size_t size)
{
    PlotState state;
    state.t = take<double>(data, size);
    state.tMax = take<double>(data, size);
    state.a = take<std::int32_t>(data, size);
    state.b = take<double>(data, size);
    if (std::isnan(state.t) || std::isnan(state.tMax) || std::isnan(state.b))
        return; // no field ever holds a NaN
    const auto tick = [&]<class E>(E) {
        return outcomeOf([&] {
            PlotState s = state;
            std::string out = describe(curvePixelAs<E>(s.t, s.a, s.b, 272, 296));
            s.t = nextTAs<E>(s.t);
            return out + " " + std::to_string(std::bit_cast<std::uint64_t>(s.t)) + " " +
                   describe(curvePixelAs<E>(s.t, s.a, s.b, 272, 296));
        });
    };
    check(tick(X87{}) == tick(Soft{}), "the back ends differ in a tick");
}

void checkText(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto reading = [&]<class E>(E) {
        return outcomeOf([&] {
            const ParseResult<E> r = parseRealAs<E>(text);
            double d = 7;
            std::string out = std::to_string(r.ok) + " " + describe(bitsOf(r.value));
            storeReal(d, r.value);
            return out + " " + std::to_string(std::bit_cast<std::uint64_t>(d));
        });
    };
    check(reading(X87{}) == reading(Soft{}), "the back ends read a text apart");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0)
        checkOperations(data, size);
    else if (mode == 1)
        checkTick(data, size);
    else
        checkText(data, size);
    return 0;
}
