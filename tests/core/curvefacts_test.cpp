// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "curvedescription.h"

#include "rowname.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace konchoida;

namespace {

// Far more precision than the extended arithmetic: GNU MPFR's exact answer, with no code of the
// program's arithmetic in it.
constexpr mpfr_prec_t kPrecision = 256;

// Owns one MPFR number, from initialisation to release, so that an early return leaks nothing.
class Real
{
public:
    Real() { mpfr_init2(m_value, kPrecision); }
    explicit Real(double value) : Real() { mpfr_set_d(m_value, value, MPFR_RNDN); }
    ~Real() { mpfr_clear(m_value); }
    // Copying needs storage of its own: a plain copy of mpfr_t would share the digits and both
    // destructors would release them.
    Real(const Real &other) : Real() { mpfr_set(m_value, other.m_value, MPFR_RNDN); }
    Real &operator=(const Real &) = delete;
    mpfr_ptr get() { return m_value; }
    mpfr_srcptr get() const { return m_value; }

private:
    mpfr_t m_value;
};

using Crossing = CurveFacts::Crossing;
using texts::PictureEdge;

// What the test works out of a curve on its own.
struct Expected
{
    CurveFacts::Pole pole = CurveFacts::Pole::None;
    std::string poleT; // √(a² − b²) to two decimals
    // Whether the traced t reaches the pole crossing at -√(a² − b²) and the one at +√(a² − b²).
    bool poleBelow = false, poleAbove = false;
    double vertexY = 0;
    std::int64_t points = 0, inside = 0;
    std::vector<Crossing> crossings;
};

// The pixel of the exact point for t, by the picture's rule: whole tenths toward zero.
std::optional<std::pair<std::int64_t, std::int64_t>> exactPixel(const Real &t, std::int32_t a,
                                                                double b)
{
    Real s, x, y, tmp;
    const Real bb(b);
    // Works out s = √(b² + t²), then x = t + a·t/s and y = b + a·b/s, step by step at 256 bits;
    // the division by 10 and the truncation come last, as in the picture's rule.
    mpfr_mul(s.get(), bb.get(), bb.get(), MPFR_RNDN);
    mpfr_mul(tmp.get(), t.get(), t.get(), MPFR_RNDN);
    mpfr_add(s.get(), s.get(), tmp.get(), MPFR_RNDN);
    mpfr_sqrt(s.get(), s.get(), MPFR_RNDN);
    mpfr_mul_si(x.get(), t.get(), a, MPFR_RNDN);
    mpfr_div(x.get(), x.get(), s.get(), MPFR_RNDN);
    mpfr_add(x.get(), x.get(), t.get(), MPFR_RNDN);
    mpfr_mul_si(y.get(), bb.get(), a, MPFR_RNDN);
    mpfr_div(y.get(), y.get(), s.get(), MPFR_RNDN);
    mpfr_add(y.get(), y.get(), bb.get(), MPFR_RNDN);
    mpfr_div_ui(x.get(), x.get(), 10, MPFR_RNDN);
    mpfr_div_ui(y.get(), y.get(), 10, MPFR_RNDN);
    mpfr_trunc(x.get(), x.get());
    mpfr_trunc(y.get(), y.get());
    // With b = 0 and t = 0 the division is 0/0 and leaves NaN, a point without a pixel.
    if (mpfr_nan_p(x.get()) || mpfr_nan_p(y.get()))
        return std::nullopt;
    // Whole numbers far beyond the picture are only held against its edges: a double, bounded,
    // keeps their side on every processor, a 32-bit long too.
    const auto whole = [](mpfr_srcptr v) {
        // The bound of 2^62 also leaves room to add half the picture's size without overflow.
        return static_cast<std::int64_t>(std::clamp(mpfr_get_d(v, MPFR_RNDZ), -0x1p62, 0x1p62));
    };
    return std::pair{kPictureWidth / 2 + whole(x.get()), kPictureHeight / 2 - whole(y.get())};
}

// Steps through the curve point by point, so its time grows with segments; the rows keep the range
// to some thousands.
Expected expectedFacts(std::int64_t segments, double tMax, std::int32_t a, double b)
{
    Expected e;
    // At t = 0 the distance s is |b|, so a positive a moves the vertex away from zero: 1000 and 50
    // give 1050, 7 and -40000 give -40007.
    e.vertexY = b > 0 ? b + a : b - a;
    if (a < 0) {
        // a² in MPFR too: it can pass a 32-bit long.
        Real aa(a), r(b);
        mpfr_mul(aa.get(), aa.get(), aa.get(), MPFR_RNDN);
        mpfr_mul(r.get(), r.get(), r.get(), MPFR_RNDN);
        mpfr_sub(r.get(), aa.get(), r.get(), MPFR_RNDN);
        // The curve meets the pole where √(t² + b²) = -a, so the sign of a² − b² decides: -1000
        // and 50 leave 997500, a loop; -40 and 40 leave 0, a cusp; -30 and -90 leave -7200, a
        // miss.
        const int sign = mpfr_sgn(r.get());
        e.pole = sign > 0 ? CurveFacts::Pole::Loop : sign == 0 ? CurveFacts::Pole::Cusp
                                                               : CurveFacts::Pole::Missed;
        if (sign >= 0) {
            mpfr_sqrt(r.get(), r.get(), MPFR_RNDN);
            char text[64];
            mpfr_snprintf(text, sizeof text, "%.2Rf", r.get());
            e.poleT = text;
            // Tracing starts at -tMax and ends at -tMax + segments, which can pass tMax: for 2.3
            // the five segments end at 2.7. The two crossings are held against those two ends
            // separately.
            e.poleBelow = mpfr_cmp_d(r.get(), tMax) <= 0;
            e.poleAbove = mpfr_cmp_d(r.get(), -tMax + static_cast<double>(segments)) <= 0;
        }
    }
    e.points = segments + 1;
    bool wasInside = false;
    std::optional<std::pair<std::int64_t, std::int64_t>> previous;
    // Takes a pixel that exists and lies outside. The sides are asked first, so a pixel past a
    // corner counts as left or right, not top or bottom.
    const auto edgeOf = [](const std::optional<std::pair<std::int64_t, std::int64_t>> &p) {
        if (p->first < 0)
            return PictureEdge::Left;
        if (p->first >= kPictureWidth)
            return PictureEdge::Right;
        return p->second < 0 ? PictureEdge::Top : PictureEdge::Bottom;
    };
    for (std::int64_t k = 0; k <= segments; ++k) {
        Real t(-tMax);
        mpfr_add_si(t.get(), t.get(), static_cast<long>(k), MPFR_RNDN);
        const auto pixel = exactPixel(t, a, b);
        const bool in = pixel && pixel->first >= 0 && pixel->first < kPictureWidth &&
                        pixel->second >= 0 && pixel->second < kPictureHeight;
        const double tk = mpfr_get_d(t.get(), MPFR_RNDN);
        // An entry is noted at the first point inside, with the edge of the point before it; a
        // curve that begins inside has none. For y = -25, t = -2730 maps to column -1 and t =
        // -2729 to column 0: entered from the left at -2729.
        if (in && !wasInside && k > 0)
            e.crossings.push_back({true, edgeOf(previous), tk});
        // An exit carries the last t inside, one step back, and the edge of the pixel just
        // outside.
        if (!in && wasInside)
            e.crossings.push_back({false, edgeOf(pixel), tk - 1});
        e.inside += in;
        wasInside = in;
        previous = pixel;
    }
    return e;
}

struct FactsRow
{
    std::string name;
    double tMax;
    std::int32_t a;
    double b;
    // The whole description, where the row holds its wording too.
    std::string text = {};
    friend void PrintTo(const FactsRow &row, std::ostream *os) { *os << row.name; }
};

class CurveFactsOf : public testing::TestWithParam<FactsRow>
{
};

TEST_P(CurveFactsOf, AgreeWithTheExactCurve)
{
    const FactsRow &row = GetParam();
    const CurveFacts facts = curveFacts(row.tMax, row.a, row.b);
    const auto segments = static_cast<std::int64_t>(std::ceil(2 * row.tMax));
    const Expected e = expectedFacts(segments, row.tMax, row.a, row.b);
    ASSERT_TRUE(facts.computable);
    EXPECT_EQ(facts.branch, row.a > 0   ? CurveFacts::Branch::Beyond
                            : row.a < 0 ? CurveFacts::Branch::TowardPole
                                        : CurveFacts::Branch::Line);
    EXPECT_EQ(facts.vertexY, e.vertexY);
    EXPECT_EQ(facts.pole, e.pole);
    if (e.pole == CurveFacts::Pole::Loop) {
        EXPECT_EQ(roundedNumber(facts.poleT), e.poleT);
    }
    // Without a pole on the curve there is no crossing for the flags to describe, so they are not
    // compared.
    if (e.pole == CurveFacts::Pole::Loop || e.pole == CurveFacts::Pole::Cusp) {
        EXPECT_EQ(facts.poleTracedBelow, e.poleBelow);
        EXPECT_EQ(facts.poleTracedAbove, e.poleAbove);
    }
    ASSERT_TRUE(facts.pictureKnown);
    EXPECT_EQ(facts.points, e.points);
    EXPECT_EQ(facts.inside, e.inside);
    EXPECT_EQ(facts.crossings, e.crossings);

    const std::string text = describeCurve(facts, row.b);
    // A curve with a = 0 is the line itself and is worded so; the others must name it as their
    // asymptote.
    EXPECT_NE(text.find(row.a == 0 ? "přímka y = " + descriptionNumber(row.b)
                                   : texts::asymptote(descriptionNumber(row.b))),
              std::string::npos)
        << text;
    if (e.pole == CurveFacts::Pole::Loop) {
        EXPECT_NE(text.find("t = ±" + e.poleT), std::string::npos) << text;
    }
    if (!row.text.empty()) {
        EXPECT_EQ(text, row.text);
    }
}

// Rows with a text pin the wording too. In TheLineAcross, 5459 of the 10001 points, t from -2729
// to 2729, are inside, which rounds to 55 %. LoopBeyondTheRange stops at 500, short of the
// crossing at 998.75, so both flags are false there.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveFactsOf,
    testing::Values(
        FactsRow{"Recommended", 1000, 1000, 50,
                 "vnější větev, za přímkou dál od pólu; asymptota y = 50; vrchol (0, 1050) při "
                 "t = 0; celá leží v obrázku"},
        FactsRow{"LoopThroughThePoleTraced", 1000, -1000, 50,
                 "vnitřní větev, od přímky k pólu; asymptota y = 50; vrchol (0, -950) při t = 0; "
                 "smyčka přes pól, kterým prochází při t = ±998.75 (obě místa leží ve "
                 "vykresleném rozsahu t); celá leží v obrázku"},
        FactsRow{"LoopBeyondTheRange", 500, -1000, 50},
        FactsRow{"LoopBelowTheAxis", 1000, -300, -100},
        FactsRow{"LoopLeavingThePicture", 3000, -2000, 500},
        FactsRow{"CuspAbove", 300, -40, 40},
        FactsRow{"CuspBelow", 300, -40, -40},
        FactsRow{"PoleMissed", 150, -30, -90},
        FactsRow{"TheLineInside", 400, 0, 25},
        FactsRow{"TheLineAcross", 5000, 0, -25,
                 "přímka y = -25 sama (a = 0); v obrázku leží 55 % jejích bodů, vstupuje do "
                 "obrázku levým okrajem při t = -2729, vychází z obrázku pravým okrajem při "
                 "t = 2729"},
        FactsRow{"BeyondTheTopEdge", 6000, -4000, 5000},
        FactsRow{"BeyondAndAcross", 4000, 2500, -300},
        FactsRow{"WhollyOutside", 200, 7, -40000,
                 "vnější větev, za přímkou dál od pólu; asymptota y = -40000; vrchol (0, "
                 "-40007) při t = 0; celá leží mimo obrázek"},
        FactsRow{"NotAWholeBound", 2.3, 900, 35}),
    RowName());

TEST(CurveFacts, CannotBeToldOfAnInfiniteCurve)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(curveFacts(10, 5, inf).computable);
    EXPECT_EQ(describeCurve(curveFacts(10, 5, inf), inf), texts::kNotComputable);
    // An endless range: the shape is told, what the picture shows of it is not.
    const CurveFacts endless = curveFacts(inf, -100, 50);
    EXPECT_TRUE(endless.computable);
    EXPECT_FALSE(endless.pictureKnown);
    EXPECT_EQ(endless.pole, CurveFacts::Pole::Loop);
    // The crossings at ±√(100² − 50²), about ±86.6, lie within an infinite range, so both flags
    // are true although no points can be counted.
    EXPECT_TRUE(endless.poleTracedBelow && endless.poleTracedAbove);
}

// A huge range is not stepped through: only the points near enough to the pole can show, and
// the answer comes at once.
TEST(CurveFacts, LooksOnlyWhereThePictureCanShowTheCurve)
{
    const CurveFacts facts = curveFacts(1e12, 100, 50);
    ASSERT_TRUE(facts.pictureKnown);
    // Twice 1e12 segments and the closing point.
    EXPECT_EQ(facts.points, 2'000'000'000'001);
    // Far out the curve runs about 100 ahead of t, so the picture's edge near x = 2730 is met near
    // t = 2630: some 5260 points, well between the bounds.
    EXPECT_GT(facts.inside, 5000);
    EXPECT_LT(facts.inside, 6000);
    ASSERT_EQ(facts.crossings.size(), 2u);
    EXPECT_TRUE(facts.crossings[0].entering);
    EXPECT_EQ(facts.crossings[0].edge, PictureEdge::Left);
    EXPECT_EQ(facts.crossings[1].edge, PictureEdge::Right);
}

TEST(DescriptionNumbers, AreShortestOrRoundedToTwoDecimals)
{
    const struct
    {
        double value;
        // The shortest text that reads back as the same double, with an exponent for 1e19.
        const char *shortest;
        // At most two decimals, with trailing zeros and a minus before zero dropped. 2.005 gives 2
        // because the nearest double lies just below it.
        const char *rounded;
    } rows[] = {{50, "50", "50"},         {-950, "-950", "-950"}, {998.7492177719, "998.7492177719", "998.75"},
                {0.1, "0.1", "0.1"},      {1e19, "1e+19", "10000000000000000000"},
                {-0.001, "-0.001", "0"},  {2.005, "2.005", "2"}};
    for (const auto &row : rows) {
        EXPECT_EQ(descriptionNumber(row.value), row.shortest);
        EXPECT_EQ(roundedNumber(row.value), row.rounded);
    }
}

} // namespace
