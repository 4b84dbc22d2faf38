// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "curvelog.h"
#include "messages.h"
#include "surfaces.h"

#include <cstdint>
#include <string>
#include <vector>

// What a traced curve is, in the program's own arithmetic: its branch, asymptote, vertex, how
// it meets the pole, and how much of it the picture shows. The window, the page and the tool
// give the same words of it.
namespace konchoida {

struct CurveFacts
{
    enum class Branch { Beyond, TowardPole, Line };
    // How a curve with a < 0 meets the pole; None for a >= 0.
    enum class Pole { None, Loop, Cusp, Missed };
    struct Crossing
    {
        bool entering = false;
        texts::PictureEdge edge = texts::PictureEdge::Left;
        double t = 0; // the traced point inside the picture next to the edge
        bool operator==(const Crossing &) const = default;
    };

    bool computable = false; // false for an infinite b: nothing else holds
    Branch branch = Branch::Line;
    double vertexY = 0;    // b + a·sgn b, at t = 0
    Pole pole = Pole::None;
    double poleT = 0;      // √(a² − b²): the loop meets the pole at t = ±poleT
    bool poleTracedBelow = false; // the traced range holds t = −poleT
    bool poleTracedAbove = false; // and t = +poleT
    double firstT = 0;     // the traced range of t: −tMax up to the first step not below tMax
    double lastT = 0;
    // Of the traced points t = firstT, firstT + 1, …: how many, how many the picture shows,
    // and where the curve crosses the picture's edge, in the order of t. Unknown (pictureKnown
    // false) for a range too long to step through.
    bool pictureKnown = false;
    std::int64_t points = 0;
    std::int64_t inside = 0;
    std::vector<Crossing> crossings;
};

// So many crossings are told; more are only said to be there.
inline constexpr std::size_t kCrossingsTold = 6;

// The facts of the curve traced with these values on a picture of width x height.
CurveFacts curveFacts(double tMax, std::int32_t a, double b, int width = kPictureWidth,
                      int height = kPictureHeight);

// The Czech description of the facts, without the curve's name (its a, b and range), and
// without a final full stop: "vnější větev, …; asymptota y = 50; …".
std::string describeCurve(const CurveFacts &facts, double b);

// The curve named by its values and described, as one sentence with its full stop: what the
// tool prints and the window's and the page's list of the curves shows.
std::string describedCurve(double tMax, std::int32_t a, double b, int width = kPictureWidth,
                           int height = kPictureHeight);

// The descriptions of a picture's curves, kept with the curves they describe: the curves change
// only at the end of the list (a start over empties it), so only the curves that differ from
// those described last are described again, and a session of N curves costs N descriptions.
class CurveDescriptions
{
public:
    CurveDescriptions(int width = kPictureWidth, int height = kPictureHeight)
        : m_width(width), m_height(height)
    {
    }
    // Each curve named and described (describedCurve), oldest first.
    const std::vector<std::string> &follow(const std::vector<CurveLog::Curve> &curves);
    // How many curves have been described so far, for the cost to be checked.
    std::size_t described() const { return m_described; }

private:
    int m_width;
    int m_height;
    std::vector<CurveLog::Curve> m_curves; // as described; their progress plays no part
    std::vector<std::string> m_texts;
    std::size_t m_described = 0;
};

// A number of the description as the user types one: the shortest exact form, decimal point.
std::string descriptionNumber(double value);
// A number that the description rounds: at most two decimals, without trailing zeros.
std::string roundedNumber(double value);

} // namespace konchoida
