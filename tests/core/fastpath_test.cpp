// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The curve point and the tick take a fast way that watches no status flags and fall back on
// the checked way only when a result shows that an error may have arisen. These tests hold
// both ways against each other: the same pixel or the same error, for every input.

#include "curvepoint.h"
#include "extended.h"
#include "matherror.h"
#include "plotter.h"

#include "adversarialpoints.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>

using namespace konchoida;

namespace {

using namespace konchoida::test;

// A point's outcome: its pixel, or the text of the error it raised.
struct Outcome
{
    std::optional<Pixel> pixel;
    std::string error;
    bool operator==(const Outcome &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Outcome &o)
{
    if (o.pixel)
        return os << "(" << o.pixel->x << ", " << o.pixel->y << ")";
    return os << o.error;
}

template <class Point> Outcome outcomeOf(Point point)
{
    try {
        return {point(), {}};
    } catch (const EMathError &e) {
        return {std::nullopt, e.what()};
    }
}

// Checks one input on every way; returns false when they disagree.
::testing::AssertionResult waysAgree(double t, std::int32_t a, double b)
{
    const PlotState state{0, 1000, a, b};
    const Outcome checked = outcomeOf([&] { return curvePixelCheckedAs<Extended>(t, state.a, state.b, 272, 296); });
    const Outcome combined = outcomeOf([&] { return CurvePixel(t, state, 272, 296); });
    Pixel fast{-1, -1};
    const bool accepted = curvePixelUncheckedAs<Extended>(t, state.a, state.b, 272, 296, fast);
    const auto input = [&] {
        return std::string(" for t = ") + std::to_string(t) + " (" +
               std::to_string(std::bit_cast<std::uint64_t>(t)) + "), a = " + std::to_string(a) +
               ", b = " + std::to_string(b) + " (" +
               std::to_string(std::bit_cast<std::uint64_t>(b)) + ")";
    };
    if (combined != checked)
        return ::testing::AssertionFailure()
               << "CurvePixel gives " << combined << ", the checked way " << checked << input();
    // The fast way declines exactly the inputs that raise an error.
    if (accepted != checked.pixel.has_value())
        return ::testing::AssertionFailure() << "the fast way " << (accepted ? "accepts" : "declines")
                                             << ", the checked way gives " << checked << input();
    if (accepted && fast != *checked.pixel)
        return ::testing::AssertionFailure() << "the fast way gives " << Outcome{fast, {}}
                                             << ", the checked way " << checked << input();
    return ::testing::AssertionSuccess();
}

class BothWays : public testing::TestWithParam<PointRow>
{
};

TEST_P(BothWays, GiveTheSamePixelOrTheSameError)
{
    EXPECT_TRUE(waysAgree(GetParam().t, GetParam().a, GetParam().b));
}

INSTANTIATE_TEST_SUITE_P(Adversarial, BothWays, testing::ValuesIn(adversarialPoints()),
                         RowName());

// Doubles of every kind: ordinary values, whole numbers near the truncation limit, the
// extremes, subnormals and raw bit patterns; never a NaN, which no stored field can hold.
double randomDouble(std::mt19937_64 &random)
{
    std::uniform_real_distribution<double> unit(-1, 1);
    const double special[] = {0.0, -0.0, kInf, -kInf, kMax, -kMax, kSubnormal, -kSubnormal,
                              k2p63, -k2p63, 1e19, -1e19};
    switch (random() % 6) {
    case 0:
        return unit(random) * 1e4;
    case 1:
        return std::round(unit(random) * 1e6) + (random() % 2 ? 0.5 : 0);
    case 2:
        return unit(random) * k2p63 * (random() % 2 ? 10 : 1.0000001);
    case 3:
        return special[random() % std::size(special)];
    case 4:
        return std::ldexp(unit(random), static_cast<int>(random() % 2200) - 1100);
    default: {
        const double raw = std::bit_cast<double>(random());
        return std::isnan(raw) ? 1.0 : raw;
    }
    }
}

std::int32_t randomA(std::mt19937_64 &random)
{
    switch (random() % 3) {
    case 0:
        return static_cast<std::int32_t>(random() % 4001) - 2000;
    case 1:
        return random() % 2 ? kMaxA : kMinA;
    default:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
    }
}

TEST(BothWays, AgreeOnRandomInputs)
{
    std::mt19937_64 random(20261215);
    int disagreements = 0;
    for (int k = 0; k < 100000 && disagreements < 10; ++k) {
        const double t = randomDouble(random);
        const std::int32_t a = randomA(random);
        const double b = randomDouble(random);
        const ::testing::AssertionResult agree = waysAgree(t, a, b);
        EXPECT_TRUE(agree);
        disagreements += agree ? 0 : 1;
    }
}

// The tick built from the checked way alone, step for step, as a reference.
struct ReferenceTick
{
    PlotState state;
    std::optional<Pixel> moved;
    std::optional<Pixel> drawnTo;
    std::string error;

    void run()
    {
        try {
            if (tracePhase(state) == TracePhase::Idle)
                return;
            moved = curvePixelCheckedAs<Extended>(state.t, state.a, state.b, 272, 296);
            if (!(state.t < state.tMax))
                return;
            storeReal(state.t, Extended(state.t) + 1);
            drawnTo = curvePixelCheckedAs<Extended>(state.t, state.a, state.b, 272, 296);
        } catch (const EMathError &e) {
            error = e.what();
        }
    }
};

class NoField : public EntryField
{
public:
    std::string text() const override { return {}; }
    void setText(const std::string &) override {}
    void setFocus() override {}
};

TEST(BothWays, TicksAgreeWithTheCheckedTick)
{
    std::mt19937_64 random(1215);
    for (int k = 0; k < 10000; ++k) {
        const PlotState start{randomDouble(random), randomDouble(random), randomA(random),
                              randomDouble(random)};
        ReferenceTick reference{start, {}, {}, {}};
        reference.run();

        OffscreenSurface image;
        NoField field;
        NullInfoBox box;
        Plotter plotter(image, field, field, field, box);
        plotter.setState(start);
        std::string error;
        try {
            plotter.tick();
        } catch (const EMathError &e) {
            error = e.what();
        }
        const PlotState &after = plotter.state();
        ASSERT_EQ(error, reference.error) << "t = " << start.t << ", tMax = " << start.tMax;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(after.t), std::bit_cast<std::uint64_t>(reference.state.t))
            << "t = " << start.t;
        const Pixel last = reference.drawnTo ? *reference.drawnTo
                           : reference.moved ? *reference.moved
                                             : Pixel{0, 0};
        if (image.hasRaster()) {
            EXPECT_EQ(image.canvas().currentX(), last.x) << "t = " << start.t;
            EXPECT_EQ(image.canvas().currentY(), last.y) << "t = " << start.t;
        }
    }
}

} // namespace
