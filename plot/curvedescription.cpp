// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "curvedescription.h"

#include "curvepoint.h"
#include "curvewording.h"
#include "extended.h"
#include "numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace konchoida {
namespace {

// Past 2^53 adding 1 no longer moves t, and a trace of that length is never stepped through.
constexpr double kLongestRange = 0x1p53;
// The most traced points looked at one by one; beyond it the picture's share is not told.
constexpr std::int64_t kMostPointsLookedAt = 50'000'000;

// The traced t after k steps from −tMax.
double tracedT(double tMax, std::int64_t k)
{
    return nearestDouble(Extended(-tMax) + Extended(static_cast<double>(k)));
}

struct Point
{
    bool known = false; // the pixel could be computed
    Pixel pixel;
};

class PictureSweep
{
public:
    PictureSweep(double tMax, std::int32_t a, double b, int width, int height, CurveFacts &facts)
        : m_tMax(tMax), m_a(a), m_b(b), m_width(width), m_height(height), m_facts(facts)
    {
    }

    Point at(std::int64_t k) const
    {
        Point point;
        point.known = curvePixelUncheckedAs<Extended>(tracedT(m_tMax, k), m_a, m_b, m_width / 2,
                                                      m_height / 2, point.pixel);
        return point;
    }
    bool inside(const Point &point) const
    {
        return point.known && point.pixel.x >= 0 && point.pixel.x < m_width &&
               point.pixel.y >= 0 && point.pixel.y < m_height;
    }
    texts::PictureEdge edgeOf(const Point &outside, std::int64_t k) const
    {
        using texts::PictureEdge;
        if (!outside.known) // off every range: beyond the side its t heads to
            return tracedT(m_tMax, k) < 0 ? PictureEdge::Left : PictureEdge::Right;
        if (outside.pixel.x < 0)
            return PictureEdge::Left;
        if (outside.pixel.x >= m_width)
            return PictureEdge::Right;
        return outside.pixel.y < 0 ? PictureEdge::Top : PictureEdge::Bottom;
    }

    // Looks at the traced points first..last (of 0..count-1), each neighbour of the range
    // too, so that the runs inside and their crossings are found.
    void look(std::int64_t first, std::int64_t last, std::int64_t count)
    {
        bool wasInside = first > 0 && inside(at(first - 1));
        for (std::int64_t k = first; k <= last; ++k) {
            const Point point = at(k);
            const bool in = inside(point);
            if (in) {
                ++m_facts.inside;
                if (!wasInside && k > 0)
                    m_facts.crossings.push_back({true, edgeOf(at(k - 1), k - 1), tracedT(m_tMax, k)});
            } else if (wasInside) {
                m_facts.crossings.push_back(
                    {false, edgeOf(point, k), tracedT(m_tMax, k - 1)});
            }
            wasInside = in;
        }
        if (wasInside && last + 1 < count) {
            // The neighbour after the range is outside: a point inside would lie in the range.
            m_facts.crossings.push_back({false, edgeOf(at(last + 1), last + 1), tracedT(m_tMax, last)});
        }
    }

private:
    double m_tMax;
    std::int32_t m_a;
    double m_b;
    int m_width;
    int m_height;
    CurveFacts &m_facts;
};

// The ranges of |t| where the curve point can lie in the picture: the point P = Q·(1 + a/|Q|)
// lies at |s + a| from the pole, s = |Q| = √(b² + t²), so only s within the picture's
// half-diagonal of −a can give a point inside. Returned as |t| from..to, or none.
std::optional<std::pair<double, double>> candidateAbsT(std::int32_t a, double b, int width,
                                                       int height)
{
    const auto reach = [](int size) {
        const int centre = size / 2;
        return 10.0 * (std::max(centre, size - 1 - centre) + 1);
    };
    // A little more than the half-diagonal, for the rounding of the bounds below.
    const double radius = std::hypot(reach(width), reach(height)) * 1.01 + 10;
    const double absB = std::fabs(b);
    const double sLow = std::max(absB, -static_cast<double>(a) - radius);
    const double sHigh = -static_cast<double>(a) + radius;
    if (!(sHigh > absB))
        return std::nullopt;
    // (s − |b|)(s + |b|) does not overflow for any finite b.
    const auto absT = [absB](double s) { return std::sqrt((s - absB) * (s + absB)); };
    return std::pair{std::max(absT(sLow) - 2, 0.0), absT(sHigh) + 2};
}

void sweepPicture(double tMax, std::int32_t a, double b, int width, int height, CurveFacts &facts)
{
    // 2·tMax is exact, and so is its ceiling below 2^54.
    const auto segments = static_cast<std::int64_t>(std::ceil(2 * tMax));
    facts.points = segments + 1;
    facts.pictureKnown = true;
    const std::optional<std::pair<double, double>> absT = candidateAbsT(a, b, width, height);
    if (!absT)
        return;
    // The traced points of t in [from, to], as steps k = t + tMax.
    const auto steps = [&](double from, double to) {
        const double first = std::max(std::floor(from + tMax) - 1, 0.0);
        const double last = std::min(std::ceil(to + tMax) + 1, static_cast<double>(segments));
        return std::pair{static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)};
    };
    auto below = steps(-absT->second, -absT->first);
    auto above = steps(absT->first, absT->second);
    if (below.second >= above.first - 1) { // one range through t = 0
        below.second = above.second;
        above = {1, 0};
    }
    std::int64_t looked = 0;
    for (const auto &[first, last] : {below, above})
        looked += first <= last ? last - first + 1 : 0;
    if (looked > kMostPointsLookedAt) {
        facts.pictureKnown = false;
        facts.inside = 0;
        return;
    }
    PictureSweep sweep(tMax, a, b, width, height, facts);
    for (const auto &[first, last] : {below, above})
        if (first <= last)
            sweep.look(first, last, facts.points);
}

std::string joined(const std::vector<std::string> &parts, const char *separator)
{
    std::string text;
    for (const std::string &part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

std::string percentText(std::int64_t inside, std::int64_t points)
{
    const double percent = 100.0 * static_cast<double>(inside) / static_cast<double>(points);
    const long rounded = std::lround(percent);
    if (rounded == 0)
        return "méně než 1";
    if (rounded == 100)
        return "více než 99";
    return std::to_string(rounded);
}

} // namespace

std::string descriptionNumber(double value)
{
    if (std::isinf(value))
        return value < 0 ? "-nekonečno" : "nekonečno";
    return shortestNumber(value);
}

std::string roundedNumber(double value)
{
    if (!std::isfinite(value))
        return descriptionNumber(value);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    std::string text = digits;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string describedCurve(double tMax, std::int32_t a, double b, int width, int height)
{
    return texts::curveName(a, descriptionNumber(b), descriptionNumber(-tMax),
                            descriptionNumber(tMax)) +
           ": " + describeCurve(curveFacts(tMax, a, b, width, height), b) + ".";
}

const std::vector<std::string> &CurveDescriptions::follow(const std::vector<CurveLog::Curve> &curves)
{
    // Bitwise alike: -0 and 0 are different curves to the arithmetic.
    const auto same = [](const CurveLog::Curve &x, const CurveLog::Curve &y) {
        return std::memcmp(&x.tMax, &y.tMax, sizeof x.tMax) == 0 && x.a == y.a &&
               std::memcmp(&x.b, &y.b, sizeof x.b) == 0;
    };
    std::size_t kept = 0;
    while (kept < m_curves.size() && kept < curves.size() && same(m_curves[kept], curves[kept]))
        ++kept;
    m_curves.resize(kept);
    m_texts.resize(kept);
    for (std::size_t i = kept; i < curves.size(); ++i) {
        m_curves.push_back(curves[i]);
        m_texts.push_back(describedCurve(curves[i].tMax, curves[i].a, curves[i].b, m_width, m_height));
        ++m_described;
    }
    return m_texts;
}

CurveFacts curveFacts(double tMax, std::int32_t a, double b, int width, int height)
{
    CurveFacts facts;
    if (!std::isfinite(b) || b == 0)
        return facts;
    facts.computable = true;
    facts.branch = a > 0   ? CurveFacts::Branch::Beyond
                   : a < 0 ? CurveFacts::Branch::TowardPole
                           : CurveFacts::Branch::Line;
    const Extended ae = a;
    const Extended be = b;
    facts.vertexY = nearestDouble(b > 0 ? be + ae : be - ae);
    facts.firstT = -tMax;
    facts.lastT = tMax;
    if (tMax <= kLongestRange)
        facts.lastT = tracedT(tMax, static_cast<std::int64_t>(std::ceil(2 * tMax)));
    if (a < 0) {
        // |a| and |b| compared exactly; a·a is exact in the extended significand.
        const Extended absA = -ae;
        const Extended absB = b < 0 ? -be : be;
        if (absA > absB) {
            facts.pole = CurveFacts::Pole::Loop;
            using std::sqrt;
            facts.poleT = nearestDouble(sqrt(ae * ae - be * be));
            facts.poleTracedBelow = -facts.poleT >= facts.firstT;
            facts.poleTracedAbove = facts.poleT <= facts.lastT;
        } else if (absA == absB) {
            facts.pole = CurveFacts::Pole::Cusp;
            facts.poleTracedBelow = facts.poleTracedAbove = tMax > 0;
        } else {
            facts.pole = CurveFacts::Pole::Missed;
        }
    }
    if (tMax > 0 && tMax <= kLongestRange)
        sweepPicture(tMax, a, b, width, height, facts);
    return facts;
}

std::string describeCurve(const CurveFacts &facts, double b)
{
    if (!facts.computable)
        return texts::kNotComputable;
    std::vector<std::string> parts;
    const std::string bText = descriptionNumber(b);
    switch (facts.branch) {
    case CurveFacts::Branch::Line:
        parts.push_back(texts::lineItself(bText));
        break;
    case CurveFacts::Branch::Beyond:
    case CurveFacts::Branch::TowardPole:
        parts.push_back(facts.branch == CurveFacts::Branch::Beyond ? texts::kBranchBeyond
                                                                   : texts::kBranchTowardPole);
        parts.push_back(texts::asymptote(bText));
        parts.push_back(texts::vertex(descriptionNumber(facts.vertexY)));
        break;
    }
    switch (facts.pole) {
    case CurveFacts::Pole::None:
        break;
    case CurveFacts::Pole::Loop: {
        const std::string t = roundedNumber(facts.poleT);
        std::string traced = facts.poleTracedBelow && facts.poleTracedAbove ? texts::kBothTraced
                             : facts.poleTracedBelow                        ? texts::onlyTraced("-" + t)
                             : facts.poleTracedAbove                        ? texts::onlyTraced(t)
                                                                            : texts::kNoneTraced;
        parts.push_back(texts::poleLoop(t) + " (" + traced + ")");
        break;
    }
    case CurveFacts::Pole::Cusp:
        parts.push_back(texts::kPoleCusp);
        break;
    case CurveFacts::Pole::Missed:
        parts.push_back(texts::kPoleMissed);
        break;
    }
    if (!facts.pictureKnown) {
        parts.push_back(texts::kRangeTooLong);
    } else if (facts.inside == facts.points) {
        parts.push_back(texts::kWhollyInside);
    } else if (facts.inside == 0) {
        parts.push_back(texts::kWhollyOutside);
    } else {
        std::vector<std::string> crossings;
        for (std::size_t i = 0; i < facts.crossings.size() && i < kCrossingsTold; ++i) {
            const CurveFacts::Crossing &c = facts.crossings[i];
            const std::string t = descriptionNumber(c.t);
            crossings.push_back(c.entering ? texts::entersAt(c.edge, t) : texts::leavesAt(c.edge, t));
        }
        if (facts.crossings.size() > kCrossingsTold)
            crossings.push_back(texts::kMoreCrossings);
        std::string share = texts::shareInside(percentText(facts.inside, facts.points));
        if (!crossings.empty())
            share += ", " + joined(crossings, ", ");
        parts.push_back(share);
    }
    return joined(parts, "; ");
}

} // namespace konchoida
