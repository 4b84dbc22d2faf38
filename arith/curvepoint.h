// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extended.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace konchoida {

// A pixel position; coordinates wrap around in 32 bits.
struct Pixel
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Pixel &) const = default;
};

// The curve point for t under a and b, x = t + a·t/√(b² + t²) and y = b + a·b/√(b² + t²), as
// the pixel at 10 curve units per pixel around (centreX, centreY), in a given back end E of
// the extended arithmetic. Three ways to the same pixel:
//  - curvePixelCheckedAs watches every operation's flags and raises the first error
//    (EInvalidOp when a coordinate cannot be truncated);
//  - curvePixelUncheckedAs does the same arithmetic without watching the flags; it returns
//    false, leaving `pixel` alone, when a coordinate is not finite or its truncation would not
//    fit, and only then can an error have arisen, so the checked way must decide;
//  - curvePixelAs takes the unchecked way and falls back on the checked one; the tick inlines
//    it, so that the pixel stays in registers.
template <class E>
Pixel curvePixelCheckedAs(double t, std::int32_t a, double b, std::int32_t centreX,
                          std::int32_t centreY);

namespace curvepoint {

// The pixel for truncated coordinates: offsets are whole tenths, wrapped to 32 bits.
inline Pixel pixelFor(std::int64_t x, std::int64_t y, std::int32_t centreX, std::int32_t centreY)
{
    // Truncate first, then divide as integers: the band around zero is 20 units wide.
    const auto low32 = [](std::int64_t v) { return static_cast<std::uint32_t>(v / 10); };
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(centreX) + low32(x)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(centreY) - low32(y))};
}

} // namespace curvepoint

// The curve point before truncation, unchecked: the same operations in the same order as the
// checked path, so the same values.
template <class E> struct CurveCoordinates
{
    E x;
    E y;
};

template <class E>
[[gnu::always_inline]] inline CurveCoordinates<E> curveCoordinatesAs(double t, std::int32_t a,
                                                                    double b)
{
    using std::sqrt;
    const E te = t;
    const E ae = a;
    const E be = b;
    const E s = sqrt(be * be + te * te);
    const E y = (ae * be) / s + be;
    const E x = (ae * te) / s + te;
    return {x, y};
}

// The software model's common case for a whole point: every operand and every result normal,
// so that the operations run on one after the other without asking, and are asked once, at the
// truncations. The same operations in the same order, so the same values; false when anything
// lies outside the case, and the operations one by one must decide.
[[gnu::always_inline]] inline bool softCurveTruncated(double t, std::int32_t a, double b,
                                                      std::int64_t &ix, std::int64_t &iy)
{
    using namespace softdetail;
    bool fits = true;
    const Normal te = widenedNormal(t, fits);
    const Normal ae = widenedNormal(std::int64_t{a}, fits);
    const Normal be = widenedNormal(b, fits);
    const Normal s =
        normalRoot(normalSum(normalProduct(be, be, fits), normalProduct(te, te, fits), fits), fits);
    const Normal y = normalSum(normalQuotient(normalProduct(ae, be, fits), s, fits), be, fits);
    const Normal x = normalSum(normalQuotient(normalProduct(ae, te, fits), s, fits), te, fits);
    ix = truncatedNormal(x, fits);
    iy = truncatedNormal(y, fits);
    return fits;
}

template <class E>
[[gnu::always_inline]] inline bool curvePixelUncheckedAs(double t, std::int32_t a, double b,
                                                         std::int32_t centreX,
                                                         std::int32_t centreY, Pixel &pixel)
{
    if constexpr (std::is_same_v<E, SoftExtended>) {
        std::int64_t ix, iy;
        if (softCurveTruncated(t, a, b, ix, iy)) [[likely]] {
            pixel = curvepoint::pixelFor(ix, iy, centreX, centreY);
            return true;
        }
    }
    // With double and 32-bit inputs nothing here overflows the extended range, and an invalid
    // operation or a division by zero leaves a NaN or an infinity in x or y: a coordinate
    // whose truncation fits proves that no error arose.
    const CurveCoordinates<E> point = curveCoordinatesAs<E>(t, a, b);
    // The store itself tells a coordinate that does not fit: it gives the indefinite, which a
    // fitting one gives only at -2^63. Only then are comparisons needed.
    const std::int64_t ix = truncateOrIndefinite(point.x);
    const std::int64_t iy = truncateOrIndefinite(point.y);
    if ((ix == kIntegerIndefinite && !truncationFits(point.x)) ||
        (iy == kIntegerIndefinite && !truncationFits(point.y))) [[unlikely]]
        return false;
    pixel = curvepoint::pixelFor(ix, iy, centreX, centreY);
    return true;
}

template <class E>
[[gnu::noinline]] Pixel curvePixelCheckedAs(double t, std::int32_t a, double b,
                                            std::int32_t centreX, std::int32_t centreY)
{
    using std::sqrt;
    E te = t;
    E ae = a;
    E be = b;
    FloatFlagsOf<E> flags;
    floatFence(te);
    floatFence(ae);
    floatFence(be);
    // The order of operations is part of the result: (a*b)/s, not a*(b/s).
    E s = sqrt(be * be + te * te);
    E y = (ae * be) / s + be;
    E x = (ae * te) / s + te;
    floatFence(x);
    floatFence(y);
    flags.check(); // inf/inf and 0*inf for infinite t or b
    return curvepoint::pixelFor(truncToInt64(x), truncToInt64(y), centreX, centreY);
}

template <class E>
[[gnu::always_inline]] inline Pixel curvePixelAs(double t, const std::int32_t &a, const double &b,
                                                 std::int32_t centreX, std::int32_t centreY)
{
    Pixel pixel;
    if (curvePixelUncheckedAs<E>(t, a, b, centreX, centreY, pixel)) [[likely]]
        return pixel;
    return curvePixelCheckedAs<E>(t, a, b, centreX, centreY);
}

// The tick's step t := t + 1 in extended, stored as a double. The store cannot overflow:
// below 2^64 the sum is far inside the double range, and from there on one is less than half a
// unit of the extended sum, which therefore rounds back to t itself (an infinity stays).
template <class E> [[gnu::always_inline]] inline double nextTAs(double t)
{
    if constexpr (std::is_same_v<E, SoftExtended>) {
        using namespace softdetail;
        bool fits = true;
        const double next =
            storedNormal(normalSum(widenedNormal(t, fits), Normal{kTopBit, 0, false}, fits), fits);
        if (fits) [[likely]]
            return next;
    }
    return nearestDouble(E(t) + 1);
}

} // namespace konchoida
