// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The inputs that trip a curve point's arithmetic: infinities, the edges of the 64-bit integer
// range that x and y are truncated into, the extremes of a, subnormals and the worked values of
// the curve. Each way of computing a point is held to another on every row.

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace konchoida::test {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double k2p63 = 0x1p63;
constexpr std::int32_t kMinA = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxA = std::numeric_limits<std::int32_t>::max();

struct PointRow
{
    const char *name;
    double t;
    std::int32_t a;
    double b;
};

inline const std::vector<PointRow> &adversarialPoints()
{
    static const std::vector<PointRow> rows = {
        {"recommended", -1000, 1000, 50},
        {"origin", 0, 1000, 50},
        {"recommendedNear", -999, 1000, 50},
        {"negativeA", -1, -1000, 50},
        {"negativeB", -100, 500, -20},
        {"negativeInfiniteT", -kInf, 1000, 50},
        {"infiniteTAZero", -kInf, 0, 50},
        {"infiniteB", 0, 1000, kInf},
        {"infiniteBAZero", 5, 0, -kInf},
        {"infiniteBoth", kInf, 7, kInf},
        {"tTenTimesTwoTo63", 10 * k2p63, 1000, 50},
        {"tMinusTenTimesTwoTo63", -10 * k2p63, -1000, 50},
        {"tJustBelowTwoTo63", std::nextafter(k2p63, 0), 0, 1},
        {"tTwoTo63", k2p63, 0, 1},
        {"tMinusTwoTo63Fits", -k2p63, 0, 1},
        {"tBelowMinusTwoTo63", std::nextafter(-k2p63, -kInf), 0, 1},
        {"aPushesXOverTwoTo63", std::nextafter(k2p63, 0), kMaxA, 1},
        {"aPullsXUnderMinusTwoTo63", -k2p63, kMaxA, 1},
        {"largestA", 3, kMaxA, 1e-300},
        {"smallestA", -3, kMinA, 1e-300},
        {"subnormalB", 0, 1000, kSubnormal},
        {"subnormalBSmallestA", 0, kMinA, -kSubnormal},
        {"subnormalT", kSubnormal, kMaxA, kSubnormal},
        {"hugeB", 0, 1000, 1e19},
        {"hugeT", 1e19, 1000, 50},
        {"largestDoubles", kMax, kMinA, -kMax},
        {"offsetWraps", 1e11, 0, 1},
        {"bandEdge", -10, 0, 1},
        {"justInsideBand", std::nextafter(10.0, 0), 0, 1},
        {"yJustBelowAWholeNumber", 0.1, 0, std::nextafter(20.0, 0)},
    };
    return rows;
}

} // namespace konchoida::test
